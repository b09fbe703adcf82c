#include "MZRBooksellerHooks.h"

#include "MZRPlaceholderViewController.h"
#include "MZRReviewer.h"

#include "ui/NavigationController.h"

namespace {

MZRBooksellerHooks standInHooks()
{
    MZRBooksellerHooks hooks;
    hooks.showBooksellerProfile = [](const std::shared_ptr<MZRReviewer>& bookseller, platform::ui::ViewController& screen) {
        // The screen may itself be the navigation controller, which is tried second.
        platform::ui::NavigationController* navigation = screen.navigationController();
        if (!navigation)
            navigation = qobject_cast<platform::ui::NavigationController*>(&screen);
        // The title comes from the bookseller, so a null one pushes nothing.
        if (!navigation || !bookseller)
            return;
        navigation->pushViewController(
            new MZRPlaceholderViewController(QStringLiteral("MZRBooksellerProfileViewController"), bookseller->name()), true);
    };
    return hooks;
}

} // namespace

MZRBooksellerHooks& MZRBooksellerHooks::shared()
{
    static MZRBooksellerHooks hooks = standInHooks();
    return hooks;
}
