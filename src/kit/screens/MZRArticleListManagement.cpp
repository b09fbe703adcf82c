/*
 * Runs the flow behind the cart and wish list buttons. Both entry points meet in addArticle, which
 * blocks the button, wraps the caller's completion in endBlock and then either calls the backend
 * or opens the options sheet. The wrapped completion travels down whichever branch is taken, so
 * each outcome has to call it, or the button stays disabled. The sheet's go-to action uses
 * moveToList to find a tab bar and change the tab.
 */
#include "MZRArticleListManagement.h"

#include "MZRActionSheetController.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRNavigationBarItems.h"
#include "MZRViewActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

#include <QPointer>

using platform::ui::Button;
using platform::ui::ViewController;

namespace {

using Completion = MZRArticleListManagementCompletion;

// The end of every road through the flow: the button usable again, then the caller told.
// Runs once; a button that went meanwhile is left alone.
Completion endBlock(Button* button, Completion completion)
{
    QPointer<Button> pressed(button);
    // Held by shared pointer because copies of a std::function copy their captures: the sheet's
    // actions each hold a copy, and all of them must see the same flag.
    auto ended = std::make_shared<bool>(false);
    return [pressed, ended, completion = std::move(completion)](bool success, const platform::Error& error) {
        if (*ended)
            return;
        *ended = true;
        // The flag is already set here, so a completion that triggers another call can't end the
        // flow twice. The button is restored before the caller hears of it, which lets the
        // completion change its state again.
        if (pressed) {
            mzr_hideActivityIndicator(*pressed);
            pressed->setEnabled(true);
        }
        if (completion)
            completion(success, error);
    };
}

void addArticle(ViewController& controller, const std::shared_ptr<MZRShopArticle>& article, Button* button,
                Completion completion, bool forWishlist)
{
    // A null button skips the spinner, and endBlock then has nothing to restore; the completion
    // still runs.
    if (button) {
        mzr_showActivityIndicator(*button);
        button->setEnabled(false);
    }
    Completion end = endBlock(button, std::move(completion));
    MZRArticleList& list = forWishlist ? MZRArticleList::defaultWishlist() : MZRArticleList::defaultShoppingCart();
    // A null article is not looked up in the list and goes on to the backend call. The return is
    // needed because end has been moved from by then.
    if (article && list.containsArticle(article)) {
        showCartOptionsActionSheetWithArticle(controller, article, forWishlist, button, std::move(end));
        return;
    }
    if (forWishlist)
        MZRBackendService::addArticleToWishlist(article, std::move(end));
    else
        MZRBackendService::addArticleToShoppingCart(article, std::move(end));
}

// The app's root tab bar takes the screen to the list's tab; false when none is in reach.
// A screen shown over the tab bar is dismissed, without animation, once the tab changed.
bool moveToList(ViewController& controller, const QString& identifier, const QVariantMap& values)
{
    // Stays null when the screen has a tab bar of its own, and then nothing is dismissed below.
    // Otherwise the search goes to whoever presented the screen or, failing that, its navigation
    // controller, and takes the presenter itself if it is a tab bar, else the tab bar the
    // presenter sits in.
    ViewController* presenter = nullptr;
    platform::ui::TabBarController* tabBar = controller.tabBarController();
    if (!tabBar) {
        presenter = controller.presentingViewController();
        if (!presenter && controller.navigationController())
            presenter = controller.navigationController()->presentingViewController();
        tabBar = qobject_cast<platform::ui::TabBarController*>(presenter);
        if (!tabBar && presenter)
            tabBar = presenter->tabBarController();
    }
    const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
    // The order of the tests matters: the move runs only with a tab bar and a function set, and
    // when it fails the presented screen stays open.
    if (!tabBar || !move || !move(*tabBar, identifier, values))
        return false;
    if (presenter)
        presenter->dismissViewController();
    return true;
}

} // namespace

void mzr_addArticleToWishlistFromButton(ViewController& controller, const std::shared_ptr<MZRShopArticle>& article,
                                        Button* button, MZRArticleListManagementCompletion completion)
{
    addArticle(controller, article, button, std::move(completion), true);
}

void mzr_addArticleToShoppingCartFromButton(ViewController& controller, const std::shared_ptr<MZRShopArticle>& article,
                                            Button* button, MZRArticleListManagementCompletion completion)
{
    addArticle(controller, article, button, std::move(completion), false);
}

void showCartOptionsActionSheetWithArticle(ViewController& controller, const std::shared_ptr<MZRShopArticle>& article,
                                           bool forWishlist, Button* button,
                                           MZRArticleListManagementCompletion completion)
{
    const QString goToTitle = platform::localizedString(
        forWishlist ? QStringLiteral("article_option_move_to_wishlist") : QStringLiteral("article_option_move_to_shoppingcart"));
    const QString identifier = forWishlist ? kMZRMyListsViewControllerIdentifier : kMZRShoppingCartViewControllerIdentifier;
    // Only the wish list passes a value, the tab to open on its screen; the cart passes an empty
    // map.
    const QVariantMap values =
        forWishlist ? QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("wishlist")}} : QVariantMap();

    // Whatever closes the sheet, an action or its going, ends the flow once: a sheet
    // that could not be shown or went without a choice counts as cancelled.
    const Completion shared = [completion = std::move(completion)](bool success, const platform::Error& error) {
        if (completion)
            completion(success, error);
    };
    // Tells the destroyed handler that an action has taken over the completion. Without it, a
    // sheet that goes away before the backend answers a removal would report a cancel, and
    // endBlock would then drop the real result.
    auto chosen = std::make_shared<bool>(false);
    // Guarded because the action runs later, when the screen may already be gone; the completion
    // is called even then.
    QPointer<ViewController> screen(&controller);

    auto sheet = MZRActionSheetController::controllerWithTitle(QString(), QString());
    sheet->addActionWithTitleWithSyle(
        [article, forWishlist, shared, chosen](const QString&) {
            *chosen = true;
            if (forWishlist)
                MZRBackendService::removeArticleFromWishlist(article, shared);
            else
                MZRBackendService::removeArticleFromShoppingCart(article, shared);
        },
        platform::localizedString(QStringLiteral("article_button_remove_from_cart")), 2);
    sheet->addActionWithTitleWithSyle(
        [screen, identifier, values, shared, chosen](const QString&) {
            *chosen = true;
            if (screen)
                moveToList(*screen, identifier, values);
            // Reports false whether or not a tab bar was found, since the list itself did not
            // change.
            shared(false, {});
        },
        goToTitle, 0);
    sheet->addActionWithTitleWithSyle(
        [shared, chosen](const QString&) {
            *chosen = true;
            shared(false, {});
        },
        platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);

    platform::ui::AlertController* alert = sheet->alertController();
    // Connected before the sheet is shown, so one that never appears still ends the flow when it
    // is deleted. The handler uses only its captured copies, so it doesn't depend on the screen or
    // the button being alive.
    QObject::connect(alert, &QObject::destroyed, [shared, chosen] {
        if (!*chosen)
            shared(false, {});
    });
    sheet->showOnViewControllerAsPopoverFromView(&controller, button);
    // Not shown (the screen presents another already): the wrapper deletes it as it goes.
}
