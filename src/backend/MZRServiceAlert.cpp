/*
 * Passes service alerts to one replaceable presenter, which logs them until another is installed.
 */
#include "MZRServiceAlert.h"

#include "foundation/Log.h"

namespace {

void logAlert(const MZRServiceAlert& alert)
{
    MZR_LOG(QStringLiteral("Alert: %1 %2 [%3]").arg(alert.title, alert.message, alert.cancelButtonTitle));
}

MZRServiceAlert::Presenter& presenterSlot()
{
    static MZRServiceAlert::Presenter presenter = logAlert;
    return presenter;
}

} // namespace

void MZRServiceAlert::show(const MZRServiceAlert& alert) { presenterSlot()(alert); }

MZRServiceAlert::Presenter MZRServiceAlert::setPresenter(Presenter presenter)
{
    auto previous = presenterSlot();
    // An empty presenter becomes the logger, so the slot always holds something show() can call
    // without a check.
    presenterSlot() = presenter ? std::move(presenter) : Presenter(logAlert);
    return previous;
}
