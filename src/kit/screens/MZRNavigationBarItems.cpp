/*
 * Builds the right-hand bar buttons of a screen from a bit mask and carries out their taps. Setup
 * and refresh read the mask, fetch the buttons from a state object that hangs on the screen, and
 * hand the resulting list to its navigation item. A tap reaches an action function, which first
 * closes the sheet an earlier tap left open, then switches tab, calls the backend or opens a new
 * sheet kept in that same state. Backend answers and sheet choices can arrive after the screen has
 * gone, so callbacks that need the screen or its button hold it by QPointer.
 */
#include "MZRNavigationBarItems.h"

#include "MZRActionSheetController.h"
#include "MZRBackendService.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRLocalizedFormat.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticle.h"
#include "MZRShoppingCartBarButtonItem.h"
#include "MZRToastView.h"
#include "MZRUserProfile.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

#include <QPointer>

#include <optional>

using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::ViewController;

namespace {

// Lookup keys that moveToTab passes on to pick a tab, not text for display.
const QString kShoppingCartIdentifier = QStringLiteral("MZRShoppingCartViewController");
const QString kInspirationIdentifier = QStringLiteral("MZRInspirationViewController");

// One per screen, a child of it: the mask, the items and the open sheet.
class NavigationBarItemsState : public QObject {
public:
    // The object name is the key under which find() recognises the holder among the screen's
    // children.
    static inline const QString kName = QStringLiteral("MZRNavigationBarItemsState");

    explicit NavigationBarItemsState(ViewController& controller) : QObject(&controller) { setObjectName(kName); }

    static NavigationBarItemsState* find(const ViewController& controller)
    {
        // The class has no Q_OBJECT, so findChild cannot filter by this type; it searches by name
        // and the dynamic_cast confirms the type. Only direct children count, so the holder of a
        // contained screen is not picked up by mistake.
        return dynamic_cast<NavigationBarItemsState*>(controller.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }
    static NavigationBarItemsState& of(ViewController& controller)
    {
        NavigationBarItemsState* state = find(controller);
        // The constructor makes the screen the parent, so the screen deletes the holder and nobody
        // else may.
        return state ? *state : *new NavigationBarItemsState(controller);
    }

    // Optional, because a stored 0 means "no items" while an unset mask lets the device default
    // apply.
    std::optional<quint32> mask;
    // Children of this holder: they go with the screen.
    QPointer<MZRShoppingCartBarButtonItem> shoppingCart;
    QPointer<BarButtonItem> favorite;
    QPointer<BarButtonItem> bookseller;
    // Keeps the sheet reachable until mzr_dismissAllPopovers drops it, a newer sheet replaces it
    // or the screen goes.
    std::shared_ptr<MZRActionSheetController> actionSheet;
};

// Asks for the profile on each call instead of caching the answer, so a changed account shows at
// the next refresh. Having no profile counts as not being a bookseller.
bool isBookseller()
{
    const auto profile = MZRBackendService::userProfile();
    return profile && profile->isBookseller();
}

// Does nothing for a screen outside a tab bar or while no move handler is installed. The handler's
// answer is ignored.
void moveToTab(ViewController& controller, const QString& identifier)
{
    platform::ui::TabBarController* tabBarController = controller.tabBarController();
    const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
    if (tabBarController && move)
        move(*tabBarController, identifier, {});
}

// A button of the image's size whose image shows as it is.
Button* imageButton(const QString& imageName)
{
    const platform::ui::Image image = platform::ui::Image::imageNamed(imageName);
    auto* button = new Button(Button::ButtonType::Custom, QRectF(QPointF(), image.size()));
    button->setBackgroundImage(image);
    return button;
}

void presentToastWithFormat(const QString& key, const QString& title)
{
    MZRToastView::presentToastWithTitle(mzr_localizedStringWithFormat(key, title));
}

// The favourite of a screen that promises one; none (with the log line) otherwise.
std::shared_ptr<MZRFavorite> favoriteOf(const ViewController& controller, const QString& missingLine)
{
    // A screen without the interface and one that returns null end alike: the given line is logged
    // and the caller gets null.
    const auto* support = dynamic_cast<const MZRNavigationBarItemsFavoriteSupport*>(&controller);
    std::shared_ptr<MZRFavorite> favorite = support ? support->favoriteItem() : nullptr;
    if (!favorite)
        MZR_LOG_ERROR(missingLine);
    return favorite;
}

// The counterpart of favoriteOf for articles, with the same null result and log line.
std::shared_ptr<MZRShopArticle> booksellerArticleOf(const ViewController& controller, const QString& missingLine)
{
    const auto* support = dynamic_cast<const MZRNavigationBarItemsBooksellerSupport*>(&controller);
    std::shared_ptr<MZRShopArticle> article = support ? support->booksellerArticle() : nullptr;
    if (!article)
        MZR_LOG_ERROR(missingLine);
    return article;
}

// Only the edit page gets a default. The tab move stays an empty function, which would throw if
// called, hence the test in moveToTab.
MZRNavigationBarItemTargets defaultTargets()
{
    MZRNavigationBarItemTargets targets;
    targets.presentBooksellerEditBookViewControllerWithArticle =
        [](const std::shared_ptr<MZRShopArticle>& article, platform::ui::NavigationController* navigationController) {
            // The navigation controller is null when the screen vanished before its sheet option
            // was chosen; then there is nowhere to push.
            if (!navigationController || !article)
                return;
            navigationController->pushViewController(
                new MZRPlaceholderViewController(QStringLiteral("MZRBooksellerEditBookViewController"), article->titel()),
                true);
        };
    return targets;
}

} // namespace

MZRNavigationBarItemTargets& MZRNavigationBarItemTargets::shared()
{
    // Built on first use and shared by all screens. Callers get a reference, so a handler
    // installed later takes effect at the next tap without rebuilding any button.
    static MZRNavigationBarItemTargets targets = defaultTargets();
    return targets;
}

quint32 mzr_navigationBarItems(const ViewController& controller)
{
    // The screen's own answer comes first: for a screen with this interface, a mask stored through
    // mzr_setNavigationBarItems is not consulted.
    if (const auto* own = dynamic_cast<const MZRNavigationBarItemsMask*>(&controller))
        return own->mzr_navigationBarItems();
    if (const NavigationBarItemsState* state = NavigationBarItemsState::find(controller); state && state->mask)
        return *state->mask;
    return MZRUtils::isDeviceiPad() ? 0u : quint32(MZRNavigationRightBarItemShoppingCart);
}

void mzr_setNavigationBarItems(ViewController& controller, quint32 items)
{
    // Stores the value only; the bar stays as it is until setup or refresh next reads the mask.
    NavigationBarItemsState::of(controller).mask = items;
}

MZRShoppingCartBarButtonItem* shoppingCartBarButtonItem(ViewController& controller)
{
    NavigationBarItemsState& state = NavigationBarItemsState::of(controller);
    if (!state.shoppingCart) {
        state.shoppingCart = MZRShoppingCartBarButtonItem::shoppingCartBarButtonItemWithTarget(
            [screen = QPointer<ViewController>(&controller)] {
                // The item belongs to the screen's holder, yet the closure still checks a weak
                // pointer rather than relying on the order of destruction.
                if (screen)
                    shoppingCartAction(*screen);
            },
            &state);
    }
    return state.shoppingCart;
}

BarButtonItem* favBarButtonItem(ViewController& controller)
{
    NavigationBarItemsState& state = NavigationBarItemsState::of(controller);
    if (!state.favorite) {
        Button* button = imageButton(QStringLiteral("favicon"));
        // One image serves both states, so pressing the heart already shows the look it has when
        // selected.
        const platform::ui::Image selected = platform::ui::Image::imageNamed(QStringLiteral("favicon_select"));
        button->setBackgroundImage(selected, Button::Highlighted);
        button->setBackgroundImage(selected, Button::Selected);
        // The button is also the connection's context: the connection ends with it, which keeps
        // the raw pointer in the closure valid whenever the closure runs.
        QObject::connect(button, &Button::tapped, button, [screen = QPointer<ViewController>(&controller), button] {
            if (screen)
                favoriteButtonAction(*screen, button);
        });
        state.favorite = new BarButtonItem(button, &state);
    }
    return state.favorite;
}

BarButtonItem* booksellerBarItem(ViewController& controller)
{
    NavigationBarItemsState& state = NavigationBarItemsState::of(controller);
    if (!state.bookseller) {
        Button* button = imageButton(QStringLiteral("bt_bhoption"));
        // Reacts to the press itself, while the heart waits for a completed tap.
        QObject::connect(button, &Button::touchDown, button, [screen = QPointer<ViewController>(&controller)] {
            if (screen)
                booksellerAction(*screen);
        });
        state.bookseller = new BarButtonItem(button, &state);
    }
    return state.bookseller;
}

std::shared_ptr<MZRActionSheetController> mzr_actionSheetController(const ViewController& controller)
{
    // Uses find() so that merely asking for the sheet does not create a holder.
    const NavigationBarItemsState* state = NavigationBarItemsState::find(controller);
    return state ? state->actionSheet : nullptr;
}

// Call this once per navigation item: it starts from the items already there and does not check
// whether the cart or the heart is among them.
void mzr_setupNavigationBarItems(ViewController& controller)
{
    const quint32 mask = mzr_navigationBarItems(controller);
    if (mask == 0)
        return;
    platform::ui::NavigationItem* navigationItem = controller.navigationItem();
    QList<BarButtonItem*> items = navigationItem->rightBarButtonItems();
    const double spaceWidth = MZRUtils::isDeviceiPad() ? 30.0 : 0.0;
    NavigationBarItemsState& state = NavigationBarItemsState::of(controller);
    // With mask 3 on a tablet, an empty bar becomes cart, space of 30, heart; a bar that already
    // has one item becomes that item, space, cart, space, heart. On the phone the spaces are still
    // inserted, with width 0.
    const auto appendSpaceIfNeeded = [&] {
        if (!items.isEmpty())
            items.append(BarButtonItem::fixedSpace(spaceWidth, &state));
    };
    // The order of these two blocks, not the bit values, puts the cart ahead of the heart.
    if (mask & MZRNavigationRightBarItemShoppingCart) {
        appendSpaceIfNeeded();
        items.append(shoppingCartBarButtonItem(controller));
    }
    if (mask & MZRNavigationRightBarItemFavorite) {
        // The bit alone is not enough, since the heart needs a favourite to act on. Without the
        // interface it is left out and logged, and the cart still goes in.
        if (dynamic_cast<MZRNavigationBarItemsFavoriteSupport*>(&controller)) {
            appendSpaceIfNeeded();
            items.append(favBarButtonItem(controller));
        } else {
            MZR_LOG_ERROR(QStringLiteral("%1 Controller does not implement favoriteItem getter method")
                              .arg(QStringLiteral("mzr_setupNavigationBarItems")));
        }
    }
    navigationItem->setRightBarButtonItems(items);
}

void mzr_updateNavigationItemStates(ViewController& controller)
{
    const quint32 mask = mzr_navigationBarItems(controller);
    if ((mask & MZRNavigationRightBarItemFavorite) && dynamic_cast<MZRNavigationBarItemsFavoriteSupport*>(&controller)) {
        const auto favorite = favoriteOf(controller, QStringLiteral("%1 Controller does not implement favoriteItem getter method")
                                                         .arg(QStringLiteral("mzr_updateNavigationItemStates")));
        // Fetching the item creates it if setup has not run yet; it is then prepared but not
        // placed in the bar here.
        if (auto* button = qobject_cast<Button*>(favBarButtonItem(controller)->customView())) {
            // Nothing to store yet: the heart waits for it.
            button->setEnabled(bool(favorite));
            // Without a favourite the selected look is left as it was; only the enabled state
            // changes.
            if (favorite)
                button->setSelected(MZRFavorites().mzr_containsFavorite(*favorite));
        }
    }
    if (!(mask & MZRNavigationRightBarItemBookseller))
        return;
    if (!dynamic_cast<MZRNavigationBarItemsBooksellerSupport*>(&controller)) {
        MZR_LOG_ERROR(QStringLiteral("%1 Controller does not implement booksellerArticle getter method but requests to set "
                                     "up MZRNavigationRightBarItemBookseller")
                          .arg(QStringLiteral("mzr_updateNavigationItemStates")));
        return;
    }
    platform::ui::NavigationItem* navigationItem = controller.navigationItem();
    // The untouched copy is compared with the edited list at the end. For a bookseller, cart,
    // space, heart gains the option item as a fourth entry; at the next refresh it is already
    // contained, both lists are equal and the bar is left alone.
    const QList<BarButtonItem*> current = navigationItem->rightBarButtonItems();
    QList<BarButtonItem*> items = current;
    if (isBookseller()) {
        BarButtonItem* bookseller = booksellerBarItem(controller);
        if (!items.contains(bookseller))
            items.append(bookseller);
    } else if (const NavigationBarItemsState* state = NavigationBarItemsState::find(controller); state && state->bookseller) {
        // Reached only if the item was ever made. Calling booksellerBarItem here would create it
        // just to remove it.
        items.removeAll(state->bookseller.data());
    }
    if (items != current)
        navigationItem->setRightBarButtonItems(items);
}

// The common first step of the three tap actions. A screen that has no holder or no stored sheet
// is left untouched.
void mzr_dismissAllPopovers(ViewController& controller)
{
    NavigationBarItemsState* state = NavigationBarItemsState::find(controller);
    if (!state || !state->actionSheet)
        return;
    state->actionSheet->dismiss();
    state->actionSheet.reset();
}

bool mzr_shouldUseShortInputFieldInNavigationBar(const ViewController& controller)
{
    // Short whenever an item is actually shown, whatever else the mask asks for.
    const quint32 mask = mzr_navigationBarItems(controller);
    // The cart depends on no interface, so its bit settles the answer. Mask 1 counts only with the
    // favourite interface, and mask 4 only with the article interface and a bookseller's profile.
    if (mask & MZRNavigationRightBarItemShoppingCart)
        return true;
    if ((mask & MZRNavigationRightBarItemFavorite) && dynamic_cast<const MZRNavigationBarItemsFavoriteSupport*>(&controller))
        return true;
    return (mask & MZRNavigationRightBarItemBookseller)
           && dynamic_cast<const MZRNavigationBarItemsBooksellerSupport*>(&controller) && isBookseller();
}

// The sheet is closed before the tab changes, so it does not stay open on the screen being left.
void shoppingCartAction(ViewController& controller)
{
    mzr_dismissAllPopovers(controller);
    moveToTab(controller, kShoppingCartIdentifier);
}

// The button's selected state chooses the path: an unselected heart adds at once, a selected one
// opens a sheet that offers removal or a move to another tab. The look changes only after the
// backend reports success.
void favoriteButtonAction(ViewController& controller, Button* sender)
{
    mzr_dismissAllPopovers(controller);
    if (!dynamic_cast<MZRNavigationBarItemsFavoriteSupport*>(&controller)) {
        MZR_LOG_ERROR(QStringLiteral("%1 View Controller does not support selection as favorite!")
                          .arg(QStringLiteral("favoriteButtonAction")));
        return;
    }
    const auto favorite = favoriteOf(controller, QStringLiteral("%1 View Controller does not support selection as favorite!")
                                                     .arg(QStringLiteral("favoriteButtonAction")));
    if (!favorite || !sender)
        return;
    // The answer may arrive when the button no longer exists. The toast does not need it and
    // appears anyway, with the title from the favourite that the closure keeps alive.
    QPointer<Button> button(sender);
    if (!sender->isSelected()) {
        MZRBackendService::addFavorite(favorite, [button, favorite](bool success, const platform::Error&) {
            // A failure leaves the heart unselected and shows no toast, so the next tap tries to
            // add again.
            if (!success)
                return;
            if (button)
                button->setSelected(true);
            presentToastWithFormat(QStringLiteral("favorite_added_toast_text"), favorite->title());
        });
        return;
    }

    auto sheet = MZRActionSheetController::controllerWithTitle(QString(), QString());
    sheet->addActionWithTitleWithSyle(
        [button, favorite](const QString&) {
            MZRBackendService::removeFavorite(favorite, [button, favorite](bool success, const platform::Error&) {
                if (!success)
                    return;
                if (button)
                    button->setSelected(false);
                presentToastWithFormat(QStringLiteral("favorite_removed_toast_text"), favorite->title());
            });
        },
        platform::localizedString(QStringLiteral("favorite_remove_option"), QString(QLatin1String(""))), 2);
    sheet->addActionWithTitleWithSyle(
        [screen = QPointer<ViewController>(&controller)](const QString&) {
            if (screen)
                moveToTab(*screen, kInspirationIdentifier);
        },
        platform::localizedString(QStringLiteral("favorite_move_to_favorites_option"), QString(QLatin1String(""))), 0);
    sheet->addCancelAction();
    // Stored before it is shown, so the next tap on an item can find and close it.
    NavigationBarItemsState::of(controller).actionSheet = sheet;
    sheet->showOnViewControllerAsPopoverFromBarButtonItem(&controller, sender);
}

// Works in two stages: the tap only asks the backend about the article, and the sheet is built in
// the answer. The article is captured, so the answer can be matched with what the screen shows by
// then.
void booksellerAction(ViewController& controller)
{
    mzr_dismissAllPopovers(controller);
    const auto article = booksellerArticleOf(controller, QStringLiteral("%1 View Controller does not provide a shop article")
                                                             .arg(QStringLiteral("booksellerAction")));
    if (!article)
        return;
    // The stored flag only decided that the item shows; the backend decides what the
    // account may do.
    MZRBackendService::checkIfIsEligibleForReadingCopyForArticle(
        article, [screen = QPointer<ViewController>(&controller), article](bool eligible, const QString&, const platform::Error&) {
            // A screen left meanwhile gets no sheet: it would wait there, hidden. Nor does one
            // that shows another article now (a swipe in the pager): the sheet would act on
            // the article left.
            if (!screen || !screen->isAppearing())
                return;
            const auto* support = dynamic_cast<const MZRNavigationBarItemsBooksellerSupport*>(screen.data());
            // Compares the pointers, not the contents: an equal article held in a different object
            // counts as another one and brings no sheet.
            if (!support || support->booksellerArticle() != article)
                return;
            auto sheet = MZRActionSheetController::controllerWithTitle(QString(), QString());
            sheet->addActionWithTitleWithSyle(
                [screen, article](const QString&) {
                    // Looked up when the option is chosen, not when the sheet is built, so it uses
                    // the handler installed at that moment.
                    const auto& present = MZRNavigationBarItemTargets::shared().presentBooksellerEditBookViewControllerWithArticle;
                    if (present)
                        present(article, screen ? screen->navigationController() : nullptr);
                },
                platform::localizedString(QStringLiteral("bookseller_option_edit_book"), QString(QLatin1String(""))), 0);
            // Eligibility adds only the free-copy option; the edit option is offered either way.
            if (eligible) {
                sheet->addActionWithTitleWithSyle(
                    [article](const QString&) {
                        // Needs only the article, so the result is announced even if the screen
                        // has closed. Unlike the favourite calls, it reports failure too.
                        MZRBackendService::deliverReadingCopyForArticle(article, [article](bool success, const platform::Error&) {
                            presentToastWithFormat(success ? QStringLiteral("bookseller_copy_delivery_success")
                                                           : QStringLiteral("bookseller_copy_delivery_failure"),
                                                   article->titel());
                        });
                    },
                    platform::localizedString(QStringLiteral("bookseller_option_free_copy"), QString(QLatin1String(""))), 0);
            }
            sheet->addCancelAction();
            NavigationBarItemsState::of(*screen).actionSheet = sheet;
            // The action receives no sender, so the sheet is anchored to the button of the kept
            // bookseller item.
            sheet->showOnViewControllerAsPopoverFromBarButtonItem(screen.data(), booksellerBarItem(*screen)->customView());
        });
}
