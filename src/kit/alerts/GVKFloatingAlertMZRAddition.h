#pragma once

#include "GVKFloatingAlert.h"

#include "foundation/Error.h"

#include <QString>

#include <memory>

// The prefix of every error alert's identifier; the title follows it.
inline const QString kMZRFAGenericError = QStringLiteral("kMZRFAGenericError");

// The app's offline and error alerts: warning look, no close button, one retry button
// (or the given one). An alert's identifier is the prefix and its title, so a screen
// shows one alert per title. Retry blocks are action blocks: the work calls its
// completion when done.

// Titled for the current tenant, with the standard offline message.
GVKFloatingAlert mzr_offlineFloatingAlertWithRetryActionBlock(GVKFloatingAlertAction::ActionBlock retryActionBlock);
GVKFloatingAlert mzr_offlineFloatingAlertWithMessage(const QString& message,
                                                     GVKFloatingAlertAction::ActionBlock retryActionBlock);
// A server or data fault: the server answered, but not with what was asked for.
GVKFloatingAlert mzr_loadErrorFloatingAlertWithRetryActionBlock(GVKFloatingAlertAction::ActionBlock retryActionBlock);
// The alert for a failed load: the offline alert for a lost connection
// (mzr_isConnectionFailure), the load-error alert for anything else.
GVKFloatingAlert mzr_floatingAlertForLoadError(const platform::Error& error,
                                               GVKFloatingAlertAction::ActionBlock retryActionBlock);
// The same, with the offline alert's message of the screen.
GVKFloatingAlert mzr_floatingAlertForLoadError(const platform::Error& error, const QString& offlineMessage,
                                               GVKFloatingAlertAction::ActionBlock retryActionBlock);
// The retry button is there even without a retry block; then it does nothing.
GVKFloatingAlert mzr_errorFloatingAlertWithTitle(const QString& title, const QString& message,
                                                 GVKFloatingAlertAction::ActionBlock retryActionBlock);
// No button when the action is null.
GVKFloatingAlert mzr_errorFloatingAlertWithTitle(const QString& title, const QString& message,
                                                 const std::shared_ptr<GVKFloatingAlertAction>& action);
