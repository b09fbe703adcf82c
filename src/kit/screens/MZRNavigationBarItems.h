#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>

class MZRActionSheetController;
class MZRFavorite;
class MZRShopArticle;
class MZRShoppingCartBarButtonItem;

namespace platform::ui {
class BarButtonItem;
class Button;
class NavigationController;
class TabBarController;
class ViewController;
} // namespace platform::ui

// The standard buttons on the right of a screen's navigation bar: the cart with its
// badge, the favourite heart and the bookseller options. A screen names the ones it
// wants with a mask; the base screens set them up when their view loads, and the plain
// base screen refreshes them before each appearance and closes their sheet when it goes.
enum MZRNavigationRightBarItem : quint32 {
    MZRNavigationRightBarItemFavorite = 1,
    MZRNavigationRightBarItemShoppingCart = 2,
    MZRNavigationRightBarItemBookseller = 4,
};

// A screen that shows a bookseller or category the user can keep as a favourite (mask
// bit 1). None breaks the screen's promise: the heart then does nothing but log.
class MZRNavigationBarItemsFavoriteSupport {
public:
    virtual ~MZRNavigationBarItemsFavoriteSupport() = default;
    virtual std::shared_ptr<MZRFavorite> favoriteItem() const = 0;
};

// A screen that shows an article a bookseller may act on (mask bit 4).
class MZRNavigationBarItemsBooksellerSupport {
public:
    virtual ~MZRNavigationBarItemsBooksellerSupport() = default;
    virtual std::shared_ptr<MZRShopArticle> booksellerArticle() const = 0;
};

// A screen whose mask is a constant of its own or that of a screen it contains.
class MZRNavigationBarItemsMask {
public:
    virtual ~MZRNavigationBarItemsMask() = default;
    virtual quint32 mzr_navigationBarItems() const = 0;
};

// Where the items lead outside the kit; the app and the bookseller feature install them.
struct MZRNavigationBarItemTargets {
    // Pops the tab with the identifier to its root, sets the values on that root screen
    // by key and selects the tab, if the tab bar controller is the app's root one;
    // answers whether it was. Nothing until the app installs it.
    std::function<bool(platform::ui::TabBarController& tabBarController, const QString& identifier,
                       const QVariantMap& values)>
        moveToViewControllerWithIdentifier;
    // The bookseller's edit page for the article; by default a titled stand-in is pushed.
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::NavigationController* navigationController)>
        presentBooksellerEditBookViewControllerWithArticle;

    static MZRNavigationBarItemTargets& shared();
};

// Stored mask, else the screen's own (MZRNavigationBarItemsMask), else 2 on the phone
// and 0 on the tablet.
quint32 mzr_navigationBarItems(const platform::ui::ViewController& controller);
void mzr_setNavigationBarItems(platform::ui::ViewController& controller, quint32 items);

// Appends to the screen's right items (after those it has): the cart, then the heart,
// with a fixed space (30 on the tablet, 0 on the phone) before each that follows
// another item. The bookseller item comes with the state refresh.
void mzr_setupNavigationBarItems(platform::ui::ViewController& controller);
// The heart shows whether its favourite is stored; the bookseller item is shown, at the
// left end, while the stored profile is a bookseller's. Only a real change touches the bar.
void mzr_updateNavigationItemStates(platform::ui::ViewController& controller);
// Closes the sheet an item opened, if any, and forgets it.
void mzr_dismissAllPopovers(platform::ui::ViewController& controller);
// Whether right items are actually shown, leaving a search field in the bar less room.
bool mzr_shouldUseShortInputFieldInNavigationBar(const platform::ui::ViewController& controller);

void shoppingCartAction(platform::ui::ViewController& controller);
void favoriteButtonAction(platform::ui::ViewController& controller, platform::ui::Button* sender);
void booksellerAction(platform::ui::ViewController& controller);

// The screen's items, made on first use and kept for the screen's life.
MZRShoppingCartBarButtonItem* shoppingCartBarButtonItem(platform::ui::ViewController& controller);
platform::ui::BarButtonItem* favBarButtonItem(platform::ui::ViewController& controller);
platform::ui::BarButtonItem* booksellerBarItem(platform::ui::ViewController& controller);
// The sheet opened from one of the items and not dismissed through them since.
std::shared_ptr<MZRActionSheetController> mzr_actionSheetController(const platform::ui::ViewController& controller);
