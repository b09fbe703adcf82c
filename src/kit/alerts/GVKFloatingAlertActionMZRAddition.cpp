/*
 * Builds a ready-made settings action.
 */
#include "GVKFloatingAlertActionMZRAddition.h"

#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"

std::shared_ptr<GVKFloatingAlertAction> mzr_appSettingsAction()
{
    return GVKFloatingAlertAction::create(
        platform::localizedString(QStringLiteral("generic_button_title_open_settings")),
        [](GVKFloatingAlertAction::Completion completion) {
            MZRUtils::openAppSettings();
            // The completion may be empty, and calling an empty one would throw; it runs as soon
            // as openAppSettings returns.
            if (completion)
                completion();
        });
}
