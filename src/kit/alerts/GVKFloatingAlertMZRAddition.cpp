/*
 * Builds the offline and load-error alerts through a chain of ever more general functions. A load
 * error is first sorted into connection failure or anything else, which picks the title and
 * message. Both paths then wrap the retry block in an action and end in the last function, the
 * only one that creates an alert and sets its identifier, style and buttons. The retry block is
 * moved along the whole chain, so no step may use it after passing it on.
 */
#include "GVKFloatingAlertMZRAddition.h"

#include "MZRErrorTypes.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"

#include "foundation/LocalizedStrings.h"

GVKFloatingAlert mzr_offlineFloatingAlertWithRetryActionBlock(GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    return mzr_offlineFloatingAlertWithMessage(platform::localizedString(QStringLiteral("offline_no_connection_message")),
                                               std::move(retryActionBlock));
}

GVKFloatingAlert mzr_offlineFloatingAlertWithMessage(const QString& message,
                                                     GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    // This plain title stays when there is no current tenant. Since the title becomes part of the
    // identifier, alerts titled for two differently named tenants can be shown as separate alerts.
    QString title = platform::localizedString(QStringLiteral("offline_no_connection_title"));
    // The tenant's name comes from the backend: it fills the format, it is never one.
    if (const auto mandant = MZRMandant::applicationMandant())
        title = mzr_localizedStringWithFormat(QStringLiteral("offline_no_connection_title_mandant"), mandant->name());
    return mzr_errorFloatingAlertWithTitle(title, message, std::move(retryActionBlock));
}

GVKFloatingAlert mzr_loadErrorFloatingAlertWithRetryActionBlock(GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    return mzr_errorFloatingAlertWithTitle(platform::localizedString(QStringLiteral("offline_no_service_title")),
                                           platform::localizedString(QStringLiteral("offline_no_service_message")),
                                           std::move(retryActionBlock));
}

GVKFloatingAlert mzr_floatingAlertForLoadError(const platform::Error& error,
                                               GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    return mzr_floatingAlertForLoadError(error, platform::localizedString(QStringLiteral("offline_no_connection_message")),
                                         std::move(retryActionBlock));
}

GVKFloatingAlert mzr_floatingAlertForLoadError(const platform::Error& error, const QString& offlineMessage,
                                               GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    // Both branches move the same block, but only the chosen one is evaluated, so the block is
    // moved once.
    return mzr_isConnectionFailure(error) ? mzr_offlineFloatingAlertWithMessage(offlineMessage, std::move(retryActionBlock))
                                          : mzr_loadErrorFloatingAlertWithRetryActionBlock(std::move(retryActionBlock));
}

GVKFloatingAlert mzr_errorFloatingAlertWithTitle(const QString& title, const QString& message,
                                                 GVKFloatingAlertAction::ActionBlock retryActionBlock)
{
    // Passing a shared action instead of a block selects the other overload. create never returns
    // null, so the button appears even when the block is empty.
    return mzr_errorFloatingAlertWithTitle(
        title, message,
        GVKFloatingAlertAction::create(platform::localizedString(QStringLiteral("offline_retry_button")),
                                       std::move(retryActionBlock)));
}

GVKFloatingAlert mzr_errorFloatingAlertWithTitle(const QString& title, const QString& message,
                                                 const std::shared_ptr<GVKFloatingAlertAction>& action)
{
    // The message is not part of the identity: two alerts titled "Offline" with different messages
    // both get "kMZRFAGenericErrorOffline" and compare equal.
    GVKFloatingAlert alert(kMZRFAGenericError + title);
    alert.setTitle(title);
    alert.setMessage(message);
    // A null action must stay out of the list, which would otherwise hold one null entry instead
    // of being empty.
    if (action)
        alert.setActions({action});
    alert.setStyle(GVKFloatingAlert::kWarningStyle);
    alert.setClosable(false);
    return alert;
}
