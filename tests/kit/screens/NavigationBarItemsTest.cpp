/*
 * Checks the items that the navigation bar functions put at the right of a screen's bar: which
 * appear for a given mask, device and stored profile, and what tapping them does. Small screens
 * implement or leave out the favourite and bookseller interfaces, and a helper places them in a
 * tab bar inside a window, so that sheets, toasts and tab changes really happen and can be read
 * back. Most tests set a mask, run the setup, refresh the states and then tap or compare; the
 * plain base screens do setup and refresh themselves once shown. The last group runs against a
 * local backend, where the sheet opens only after an answer arrives. Cart, idiom and the go-to-tab
 * hook are shared by the whole process, so they are put back after use.
 */
#include "BackendServiceFixture.h"
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "MZRActionSheetController.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBaseViewController.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRNavigationBarItems.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticle.h"
#include "MZRShoppingCartBarButtonItem.h"
#include "MZRToastView.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRWebService.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::Device;
using platform::ui::AlertController;
using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::ViewController;

namespace {

// Implements neither support interface, so a heart asked for on it cannot be filled.
class Screen : public ViewController {};

// The favourite is a public field so that a test can retitle it or set it to null before the bar
// functions ask for it.
class FavoriteScreen : public Screen, public MZRNavigationBarItemsFavoriteSupport {
public:
    std::shared_ptr<MZRFavorite> favoriteItem() const override { return favorite; }
    std::shared_ptr<MZRFavorite> favorite = MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, QStringLiteral("Krimis"), 1,
                                                                          QStringLiteral("42"));
};

// Supports all three items. The article starts as null, so a test that needs a sheet has to set
// one first.
class ArticleScreen : public FavoriteScreen, public MZRNavigationBarItemsBooksellerSupport {
public:
    std::shared_ptr<MZRShopArticle> booksellerArticle() const override { return article; }
    std::shared_ptr<MZRShopArticle> article;
};

// A plain base screen with a heart.
class FavoriteBaseScreen : public MZRBaseViewController, public MZRNavigationBarItemsFavoriteSupport {
public:
    std::shared_ptr<MZRFavorite> favoriteItem() const override { return favorite; }
    std::shared_ptr<MZRFavorite> favorite = MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, QStringLiteral("Bea"), 1,
                                                                          QStringLiteral("7"));
};

// A plain base screen with the bookseller's item.
class BooksellerBaseScreen : public MZRBaseViewController, public MZRNavigationBarItemsBooksellerSupport {
public:
    // Null is enough here, because whether the item shows depends on the stored profile and not on
    // the article.
    std::shared_ptr<MZRShopArticle> booksellerArticle() const override { return nullptr; }
};

// The work id is what the backend tests vary: with 500 the sheet offers a reading copy, with 610
// it does not. Left out, it is an invalid QVariant.
std::shared_ptr<MZRShopArticle> article(qint64 id, const QVariant& werkId = {}, const QString& titel = {})
{
    auto shopArticle = MZRShopArticle::createWithArticleId(id, {}, {}, {});
    shopArticle->setWerkId(werkId);
    shopArticle->setTitel(titel);
    return shopArticle;
}

// The right items, outermost first, by what they are.
QStringList describe(ViewController& screen)
{
    QStringList names;
    // Spaces and the cart are told by their own properties, but heart and bookseller only by being
    // the very object the screen hands out for that role. What remains is the screen's own item,
    // named by its title. A phone with mask 3 gives cart, space0, heart.
    for (BarButtonItem* item : screen.navigationItem()->rightBarButtonItems()) {
        if (item->isFixedSpace())
            names << QStringLiteral("space%1").arg(item->width());
        else if (qobject_cast<MZRShoppingCartBarButtonItem*>(item))
            names << QStringLiteral("cart");
        else if (item == favBarButtonItem(screen))
            names << QStringLiteral("heart");
        else if (item == booksellerBarItem(screen))
            names << QStringLiteral("bookseller");
        else
            names << item->title();
    }
    return names;
}

// Gives null when the item's custom view is not a Button.
Button* buttonOf(BarButtonItem* item) { return qobject_cast<Button*>(item->customView()); }

// Three states: true or false stores a profile with that flag, while an empty optional stores a
// null profile, which stands for being logged out.
void storeProfile(std::optional<bool> bookseller)
{
    std::shared_ptr<MZRUserProfile> profile;
    if (bookseller) {
        profile = std::make_shared<MZRUserProfile>();
        profile->setLoginName(QStringLiteral("kunde"));
        profile->setIsBookseller(*bookseller);
    }
    MZRArchivedUserSettings().setUserProfile(profile);
}

// A null sheet gives an empty list, so comparing titles fails cleanly instead of crashing.
QStringList titlesOf(const std::shared_ptr<MZRActionSheetController>& sheet)
{
    QStringList titles;
    if (sheet && sheet->alertController()) {
        for (const AlertController::Action& action : sheet->alertController()->actions())
            titles << action.title;
    }
    return titles;
}

// A closed sheet may still be held by a test's shared pointer, so existence proves nothing; having
// a presenting controller is what counts as shown.
bool isShown(const std::shared_ptr<MZRActionSheetController>& sheet)
{
    return sheet && sheet->alertController() && sheet->alertController()->presentingViewController();
}

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }
// Uses replace and not arg(), because titles in these tests contain "%1" themselves and must come
// through unchanged.
QString filled(const char* key, const QString& title) { return text(key).replace(QStringLiteral("%@"), title); }

// A screen at the top of a tab of a tab bar in a key window, with the go-to-tab hook
// writing down where it leads.
class ScreenInATab {
public:
    // The screen becomes the root of a navigation controller, which is the only tab. Tests pass a
    // screen made with new and never delete it themselves.
    explicit ScreenInATab(ViewController* screen) : screen(screen)
    {
        tabs = new platform::ui::TabBarController;
        tabs->setViewControllers({new platform::ui::NavigationController(screen)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // A copy by value, taken before the next statement overwrites the shared hook; the other
        // way round the destructor would restore the test's own hook.
        previousTargets = MZRNavigationBarItemTargets::shared();
        // The lambda captures this, so it must not stay in the shared targets beyond this object's
        // life.
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
            [this](platform::ui::TabBarController& tabBarController, const QString& identifier, const QVariantMap&) {
                EXPECT_EQ(&tabBarController, tabs);
                movedTo << identifier;
                return true;
            };
    }
    // Runs before the members are destroyed, so the hook is already gone when the window is torn
    // down.
    ~ScreenInATab() { MZRNavigationBarItemTargets::shared() = previousTargets; }

    QList<MZRToastView*> toasts() const { return window.findChildren<MZRToastView*>(); }
    // The shown toast's text, taking the toast away so the next one shows.
    QString takeToast()
    {
        // The toast is deleted directly and not with deleteLater(), so it has left the window's
        // children on return. A following wait for a non-empty toasts() can then only be met by a
        // new toast.
        const QList<MZRToastView*> shown = toasts();
        if (shown.isEmpty())
            return {};
        const QString title = shown.first()->title();
        delete shown.first();
        return title;
    }

    platform::ui::Window window{QRectF(0, 0, 320, 568)};
    platform::ui::TabBarController* tabs = nullptr;
    ViewController* screen;
    QStringList movedTo;
    MZRNavigationBarItemTargets previousTargets;
};

class BarItemsKit : public ::testing::Test {
protected:
    // Objects given to deleteLater() are deleted here, since no event loop is sure to do it
    // between tests. The default lists are reset because the cart is shared and would carry its
    // articles into the next test.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MZRArticleList::resetDefaultLists();
        Device::setIdiom(idiom);
    }

    // Read when the fixture is constructed, before a test body can change the idiom.
    Device::Idiom idiom = Device::idiom();
    InstalledTheme theme;
    testsupport::TemporaryHome home;
};

TEST_F(BarItemsKit, TheMaskAddsTheItemsAfterTheScreensOwn)
{
    // Mask bit 1 is the heart and bit 2 the cart. Each added item gets a fixed space before it if
    // something already stands there, 0 wide on a phone and 30 on a tablet. So mask 3 on a tablet
    // after an own item gives Teilen, space30, cart, space30, heart.
    const struct {
        const char* name;
        Device::Idiom idiom;
        std::optional<quint32> mask;
        bool favoriteSupport;
        bool ownItem;
        QStringList expected;
    } cases[] = {
        {"phone default", Device::Idiom::Phone, {}, false, false, {"cart"}},
        {"tablet default", Device::Idiom::Pad, {}, false, false, {}},
        {"mask 0 keeps the own items", Device::Idiom::Phone, 0, true, true, {"Teilen"}},
        {"phone: own item, no room, cart", Device::Idiom::Phone, 2, false, true, {"Teilen", "space0", "cart"}},
        {"tablet: own item, 30 points, cart", Device::Idiom::Pad, 2, false, true, {"Teilen", "space30", "cart"}},
        {"phone mask 3", Device::Idiom::Phone, 3, true, false, {"cart", "space0", "heart"}},
        {"tablet mask 3 after an own item", Device::Idiom::Pad, 3, true, true, {"Teilen", "space30", "cart", "space30", "heart"}},
        {"a heart without a favourite", Device::Idiom::Phone, 1, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device::setIdiom(c.idiom);
        std::unique_ptr<ViewController> screen(c.favoriteSupport ? new FavoriteScreen : new Screen);
        // No mask and mask 0 are different cases: without a call the default of the device
        // applies, which is the cart on a phone and nothing on a tablet, while 0 asks for no added
        // items at all.
        if (c.mask)
            mzr_setNavigationBarItems(*screen, *c.mask);
        if (c.ownItem)
            screen->navigationItem()->setRightBarButtonItems({new BarButtonItem(QStringLiteral("Teilen"))});
        servicetest::LogCapture log;
        mzr_setupNavigationBarItems(*screen);
        EXPECT_EQ(describe(*screen), c.expected);
        // One line is expected only if the heart bit is set and the screen lacks the interface:
        // mask 1 on a plain Screen gives 1, mask 3 on a FavoriteScreen gives 0, and no mask counts
        // as 0.
        EXPECT_EQ(log.linesWith("does not implement favoriteItem getter method").size(),
                  (c.mask.value_or(0) & 1) && !c.favoriteSupport ? 1 : 0);
    }
}

TEST_F(BarItemsKit, TheCartBadgeFollowsTheSharedCartFromTheStart)
{
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    // Both articles go in before the item exists, so a badge that only reacted to later changes
    // would miss them.
    cart.addArticle(article(1));
    cart.addArticle(article(2));
    auto screen = std::make_unique<Screen>();
    // QPointer turns null when the object is destroyed, which lets the test see the item go with
    // its screen.
    QPointer<MZRShoppingCartBarButtonItem> item = shoppingCartBarButtonItem(*screen);
    EXPECT_EQ(shoppingCartBarButtonItem(*screen), item) << "one per screen";
    EXPECT_EQ(item->badgeText(), "2") << "at once";
    EXPECT_EQ(item->badgeOrigin(), QPointF(30, 5));

    // As another screen would change it.
    cart.addArticleWithAmount(article(3), 1);
    EXPECT_EQ(item->badgeText(), "3");
    cart.removeAllArticles();
    EXPECT_TRUE(item->badgeText().isEmpty());
    EXPECT_EQ(item->badgeLabel(), nullptr);

    screen.reset();
    EXPECT_TRUE(item.isNull()) << "the item goes with its screen";
    cart.addArticle(article(4)); // nobody listens any more
}

// The first tap stores the favourite straight away and shows a toast. Once it is stored, a tap
// opens a sheet instead, and only the sheet's first action removes it.
TEST_F(BarItemsKit, TheHeartStoresAndThenOffersRemovalAndTheFavourites)
{
    auto* screen = new FavoriteScreen;
    // Both "%1" and a bare "%" are in the title, so a text built with arg() would come out wrong.
    screen->favorite->setTitle(QStringLiteral("Krimis %1 zu 100%"));
    ScreenInATab tab(screen);
    mzr_setNavigationBarItems(*screen, MZRNavigationRightBarItemFavorite | MZRNavigationRightBarItemShoppingCart);
    mzr_setupNavigationBarItems(*screen);
    screen->navigationController()->view()->layoutIfNeeded();
    Button* heart = buttonOf(favBarButtonItem(*screen));

    testsupport::tap(heart);
    EXPECT_TRUE(heart->isSelected());
    // Each MZRFavorites() here is a new temporary, so the check sees what was stored and not the
    // state of the object that stored it.
    EXPECT_TRUE(MZRFavorites().mzr_containsFavorite(*screen->favorite));
    EXPECT_EQ(tab.takeToast(), filled("favorite_added_toast_text", QStringLiteral("Krimis %1 zu 100%")))
        << "the title is filled in as it stands";
    EXPECT_EQ(mzr_actionSheetController(*screen), nullptr);

    testsupport::tap(heart);
    auto sheet = mzr_actionSheetController(*screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(titlesOf(sheet), QStringList({text("favorite_remove_option"), text("favorite_move_to_favorites_option"),
                                            text("generic_button_title_cancel")}));
    EXPECT_EQ(sheet->alertController()->actions().at(0).style, AlertController::ActionStyle::Destructive);
    EXPECT_TRUE(isShown(sheet));
    // Actions are addressed by position: 0 removes, 1 goes to the favourites, 2 cancels. Their
    // effect may come after the tap returns, hence the wait.
    testsupport::tap(sheet->alertController()->buttonForAction(1));
    ASSERT_TRUE(testsupport::runUntil([&] { return !tab.movedTo.isEmpty(); }));
    EXPECT_EQ(tab.movedTo, QStringList{"MZRInspirationViewController"});
    EXPECT_TRUE(heart->isSelected()) << "going to the favourites changes nothing";

    testsupport::tap(heart);
    // Fetched again because the second tap is expected to present a sheet of its own.
    sheet = mzr_actionSheetController(*screen);
    ASSERT_NE(sheet, nullptr);
    testsupport::tap(sheet->alertController()->buttonForAction(0));
    ASSERT_TRUE(testsupport::runUntil([&] { return !heart->isSelected(); }));
    EXPECT_FALSE(MZRFavorites().mzr_containsFavorite(*screen->favorite));
    EXPECT_EQ(tab.takeToast(), filled("favorite_removed_toast_text", QStringLiteral("Krimis %1 zu 100%")));

    testsupport::tap(shoppingCartBarButtonItem(*screen)->customView());
    // Only the last entry is compared, as the list still holds the earlier move to the favourites.
    EXPECT_EQ(tab.movedTo.last(), "MZRShoppingCartViewController");
}

TEST_F(BarItemsKit, ANewActionFirstClosesTheOpenSheet)
{
    auto* screen = new FavoriteScreen;
    ScreenInATab tab(screen);
    mzr_setNavigationBarItems(*screen, MZRNavigationRightBarItemFavorite);
    mzr_setupNavigationBarItems(*screen);
    // Stored without touching the heart, so the refresh on the next line has to pick it up.
    MZRFavorites().mzr_addFavorite(screen->favorite);
    mzr_updateNavigationItemStates(*screen);
    Button* heart = buttonOf(favBarButtonItem(*screen));
    ASSERT_TRUE(heart->isSelected()) << "the stored favourite shows";

    testsupport::tap(heart);
    // Holding the shared pointer keeps the sheet alive after the screen has dropped it, so its
    // state can still be checked.
    const auto first = mzr_actionSheetController(*screen);
    ASSERT_NE(first, nullptr);
    // Called directly, since the mask asks for the heart alone and there is no cart in the bar to
    // tap.
    shoppingCartAction(*screen);
    EXPECT_FALSE(isShown(first)) << "closed";
    EXPECT_EQ(mzr_actionSheetController(*screen), nullptr);
    EXPECT_EQ(tab.movedTo, QStringList{"MZRShoppingCartViewController"});
}

// The screen implements both interfaces but returns null from each, so the bar functions have to
// cope with the value and not just with the interface. Nothing may be stored, presented or
// toasted.
TEST_F(BarItemsKit, AMissingFavouriteOrArticleOnlyLogs)
{
    auto* screen = new ArticleScreen;
    screen->favorite = nullptr;
    ScreenInATab tab(screen);
    // 7 is heart 1, cart 2 and bookseller 4 together.
    mzr_setNavigationBarItems(*screen, 7);
    mzr_setupNavigationBarItems(*screen);
    storeProfile(true);

    // Starts after the setup, so the counts below cover just the three calls that follow.
    servicetest::LogCapture log;
    mzr_updateNavigationItemStates(*screen);
    favoriteButtonAction(*screen, buttonOf(favBarButtonItem(*screen)));
    booksellerAction(*screen);
    EXPECT_EQ(log.linesWith("Controller does not implement favoriteItem getter method").size(), 1);
    EXPECT_EQ(log.linesWith("View Controller does not support selection as favorite!").size(), 1);
    EXPECT_EQ(log.linesWith("View Controller does not provide a shop article").size(), 1);
    EXPECT_TRUE(MZRFavorites().mzr_favorites().empty());
    EXPECT_EQ(mzr_actionSheetController(*screen), nullptr);
    EXPECT_TRUE(tab.toasts().isEmpty());
}

// The bookseller item comes and goes with the stored profile, on the next refresh.
TEST_F(BarItemsKit, TheBooksellerItemShowsAtTheLeftEndForABooksellerOnly)
{
    // Before the screen: its bar item still tells of changes while the screen is torn down.
    int changes = 0;
    ArticleScreen screen;
    mzr_setNavigationBarItems(screen, MZRNavigationRightBarItemShoppingCart | MZRNavigationRightBarItemBookseller);
    mzr_setupNavigationBarItems(screen);
    // Connected after the setup, so that setting the first list is not counted.
    QObject::connect(screen.navigationItem(), &platform::ui::NavigationItem::changed, [&] { ++changes; });

    mzr_updateNavigationItemStates(screen);
    EXPECT_EQ(describe(screen), QStringList{"cart"});
    storeProfile(false);
    mzr_updateNavigationItemStates(screen);
    EXPECT_EQ(describe(screen), QStringList{"cart"});
    EXPECT_EQ(changes, 0) << "an unchanged list is not set again";

    storeProfile(true);
    EXPECT_EQ(describe(screen), QStringList{"cart"}) << "not before the next refresh";
    mzr_updateNavigationItemStates(screen);
    // The repeated refresh is on purpose: the item must not be added twice, and the counter must
    // stay at 1 because the second list equals the first.
    mzr_updateNavigationItemStates(screen);
    EXPECT_EQ(describe(screen), QStringList({"cart", "bookseller"}));
    EXPECT_EQ(changes, 1);

    // The empty braces make an empty optional, so this is a logout and not a profile with the flag
    // false.
    storeProfile({});
    mzr_updateNavigationItemStates(screen);
    EXPECT_EQ(describe(screen), QStringList{"cart"});
}

// A login or logout made on a form presented over the screen brings it no appearance: its
// bookseller item follows at once.
TEST_F(BarItemsKit, ALoginOrLogoutOnAFormOverTheScreenUpdatesTheBooksellerItemAtOnce)
{
    Device::setIdiom(Device::Idiom::Phone);
    auto* screen = new BooksellerBaseScreen;
    mzr_setNavigationBarItems(*screen, MZRNavigationRightBarItemShoppingCart | MZRNavigationRightBarItemBookseller);
    ScreenInATab tab(screen);
    // No setup call is needed, as the base screen builds its items when it is shown. No profile is
    // stored yet, so only the cart is there.
    ASSERT_EQ(describe(*screen), QStringList{"cart"});
    struct Case {
        const char* name;
        std::optional<bool> bookseller;
        QString notification;
        QStringList items;
    };
    // The order matters: the logout case starts with the item that the login case brought in.
    for (const Case& c : {Case{"a bookseller's login", true, MZRUserLoggedInNotification, {"cart", "bookseller"}},
                          Case{"a logout", std::nullopt, MZRUserLoggedOutNotification, {"cart"}}}) {
        SCOPED_TRACE(c.name);
        // The profile is stored before the notification is posted, because the update it triggers
        // reads the stored profile. The list is compared without running events in between, so the
        // update has to happen within post().
        storeProfile(c.bookseller);
        platform::NotificationCenter::defaultCenter().post(c.notification);
        EXPECT_EQ(describe(*screen), c.items);
    }
}

// A search field in the bar is short whenever an item is actually shown.
TEST_F(BarItemsKit, TheShortInputFieldGoesWithVisibleItems)
{
    // An item counts only if it would really show. Mask 5 is heart and bookseller: for a customer
    // the second is hidden, but the heart alone still makes the field short. Mask 4 depends
    // entirely on the profile.
    const struct {
        const char* name;
        quint32 mask;
        bool screenHasEverything;
        std::optional<bool> bookseller;
        bool expected;
    } cases[] = {
        {"nothing asked", 0, true, true, false},
        {"only the bookseller item, for a customer", 4, true, false, false},
        {"only the bookseller item, logged out", 4, true, {}, false},
        {"only the bookseller item, for a bookseller", 4, true, true, true},
        {"all three for a customer: cart and heart show", 7, true, false, true},
        {"heart and bookseller for a customer: the heart shows", 5, true, false, true},
        {"a heart the screen cannot fill", 1, false, false, false},
        {"the cart", 2, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeProfile(c.bookseller);
        std::unique_ptr<ViewController> screen(c.screenHasEverything ? new ArticleScreen : new Screen);
        mzr_setNavigationBarItems(*screen, c.mask);
        // No setup has run, so the answer must come from mask, screen and stored profile and not
        // from items already in the bar. The article is null throughout and makes no difference.
        EXPECT_EQ(mzr_shouldUseShortInputFieldInNavigationBar(*screen), c.expected);
    }
}

// Follows a base screen through its life without calling setup or refresh by hand: items on
// loading, state before appearing, sheet closed on leaving, state read again on return.
TEST_F(BarItemsKit, ThePlainBaseScreenSetsUpRefreshesAndClosesItsItems)
{
    Device::setIdiom(Device::Idiom::Phone);
    auto* screen = new FavoriteBaseScreen;
    mzr_setNavigationBarItems(*screen, MZRNavigationRightBarItemFavorite | MZRNavigationRightBarItemShoppingCart);
    MZRFavorites().mzr_addFavorite(screen->favorite);
    ScreenInATab tab(screen);
    EXPECT_EQ(describe(*screen), QStringList({"cart", "space0", "heart"})) << "on loading the view";
    Button* heart = buttonOf(favBarButtonItem(*screen));
    EXPECT_TRUE(heart->isSelected()) << "refreshed before appearing";

    testsupport::tap(heart);
    const auto sheet = mzr_actionSheetController(*screen);
    ASSERT_NE(sheet, nullptr);
    screen->navigationController()->pushViewController(new Screen, false);
    EXPECT_FALSE(isShown(sheet)) << "closed when the screen goes";
    EXPECT_EQ(mzr_actionSheetController(*screen), nullptr);

    // Removed while another screen covers this one, so the heart is out of date until the pop
    // brings the screen back.
    MZRFavorites().mzr_removeFavorite(screen->favorite);
    screen->navigationController()->popViewController(false);
    EXPECT_FALSE(heart->isSelected()) << "refreshed on the next appearance";
}

// The sheet asks the local backend, logged in as the bookseller of its fixtures.
class BooksellerSheet : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        // A failing ASSERT leaves SetUp at once, so the profile on the next line is not
        // dereferenced unless login() returned a false value.
        ASSERT_FALSE(login());
        ASSERT_TRUE(MZRBackendService::userProfile()->isBookseller());
        screen = new ArticleScreen;
        tab = std::make_unique<ScreenInATab>(screen);
        mzr_setNavigationBarItems(*screen, MZRNavigationRightBarItemBookseller);
        mzr_setupNavigationBarItems(*screen);
        mzr_updateNavigationItemStates(*screen);
    }
    void TearDown() override
    {
        // The tab goes first, restoring the hook and taking down the window, then pending
        // deletions run, and the backend fixture is shut down last. The screen pointer must not be
        // used after this.
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BackendServiceFixture::TearDown();
    }

    // Taps the item and waits for the backend's answer. It needs a screen without an open sheet,
    // as the first check expects none right after the tap. If no sheet comes before the wait ends,
    // the result is null.
    std::shared_ptr<MZRActionSheetController> openSheet()
    {
        testsupport::tap(booksellerBarItem(*screen)->customView());
        EXPECT_EQ(mzr_actionSheetController(*screen), nullptr) << "only once the answer is in";
        testsupport::runUntil([this] { return mzr_actionSheetController(*screen) != nullptr; });
        return mzr_actionSheetController(*screen);
    }

    InstalledTheme theme;
    ArticleScreen* screen = nullptr;
    std::unique_ptr<ScreenInATab> tab;
};

// Work 610 gets no reading copy offer, so the sheet has two actions and the edit action is at
// position 0.
TEST_F(BooksellerSheet, WithoutAReadingCopyToOrderOnlyEditAndCancel)
{
    ASSERT_EQ(describe(*screen), QStringList{"bookseller"});
    screen->article = article(1001, qint64(610), QStringLiteral("Der Process"));
    const auto sheet = openSheet();
    EXPECT_EQ(titlesOf(sheet), QStringList({text("bookseller_option_edit_book"), text("generic_button_title_cancel")}));

    testsupport::tap(sheet->alertController()->buttonForAction(0));
    platform::ui::NavigationController* navigation = screen->navigationController();
    // The stack starts with the screen alone, so a size of 2 means that the edit page was pushed.
    ASSERT_TRUE(testsupport::runUntil([&] { return navigation->viewControllers().size() == 2; }));
    auto* edit = qobject_cast<MZRPlaceholderViewController*>(navigation->topViewController());
    ASSERT_NE(edit, nullptr) << "a stand-in until the bookseller's page is there";
    EXPECT_EQ(edit->title(), "Der Process");
}

// The answer that comes after the screen was left opens no sheet on it: the sheet would wait
// there, hidden, and keep the screen from presenting anything else. Nor on a screen that
// shows another article by then (a swipe in the pager): the sheet would act on the one left.
TEST_F(BooksellerSheet, AnAnswerAfterTheScreenWasLeftOpensNoSheet)
{
    for (const bool swiped : {false, true}) {
        SCOPED_TRACE(swiped ? "another article shown" : "screen left");
        screen->article = article(1001, qint64(500), QStringLiteral("Das Schloss %1"));
        testsupport::tap(booksellerBarItem(*screen)->customView());
        // The article is exchanged after the tap, while the request for the first one is under
        // way.
        if (swiped)
            screen->article = article(1002, qint64(610), QStringLiteral("Der Process"));
        else
            screen->navigationController()->pushViewController(new ViewController, false);
        // That no sheet opens proves something only once the answer has come in. The wait covers
        // the request, and draining the events lets handlers that are still queued run before the
        // check.
        ASSERT_TRUE(testsupport::runUntil([] { return MZRWebService::networkActivityCount() == 0; }));
        testsupport::drainEvents();
        EXPECT_EQ(mzr_actionSheetController(*screen), nullptr);
        EXPECT_FALSE(screen->presentedViewController());
        // Brings the screen back to the top, since the second pass taps its item again.
        if (!swiped)
            screen->navigationController()->popViewController(false);
    }
}

// With a reading copy on offer the sheet has three actions and the order is at position 1. Both
// outcomes are told by a toast with the title filled in as it stands.
TEST_F(BooksellerSheet, AnEligibleArticleOffersTheReadingCopyAndToastsTheOutcome)
{
    screen->article = article(1001, qint64(500), QStringLiteral("Das Schloss %1"));
    const auto sheet = openSheet();
    ASSERT_EQ(titlesOf(sheet), QStringList({text("bookseller_option_edit_book"), text("bookseller_option_free_copy"),
                                            text("generic_button_title_cancel")}));
    testsupport::tap(sheet->alertController()->buttonForAction(1));
    ASSERT_TRUE(testsupport::runUntil([this] { return !tab->toasts().isEmpty(); }));
    // Taking the toast away also matters for the second order: its wait would otherwise end at
    // once on this old toast.
    EXPECT_EQ(tab->takeToast(), filled("bookseller_copy_delivery_success", QStringLiteral("Das Schloss %1")));

    // The fixtures' second order of the same work is refused.
    const auto again = openSheet();
    // The offer is still there after the first order, so the refusal shows only when the second
    // one is sent.
    ASSERT_EQ(titlesOf(again).size(), 3);
    testsupport::tap(again->alertController()->buttonForAction(1));
    ASSERT_TRUE(testsupport::runUntil([this] { return !tab->toasts().isEmpty(); }));
    EXPECT_EQ(tab->takeToast(), filled("bookseller_copy_delivery_failure", QStringLiteral("Das Schloss %1")));
}

} // namespace
