#pragma once

#include "GVKFloatingAlertMZRAddition.h"

#include "foundation/LocalizedStrings.h"

#include <functional>

// The store locator's notice of a failed load (the offline alert with the locator's own
// message for a lost connection, else the load error), whose action runs `retry`.
inline GVKFloatingAlert mzr_storeLocatorLoadErrorAlert(const platform::Error& error, std::function<void()> retry)
{
    return mzr_floatingAlertForLoadError(
        error, platform::localizedString(QStringLiteral("offline_no_connection_message_store_locator")),
        [retry = std::move(retry)](GVKFloatingAlertAction::Completion completion) {
            if (retry)
                retry();
            if (completion)
                completion();
        });
}
