/*
 * Checks the tab that holds the history and the wish list as two pages under a bar with one button
 * for each. The tests put articles on the wish list, show the tab in a navigation container and
 * read the selected page and the button titles. Two things decide the page: what the wish list
 * holds at the first display, and a go-to value that is set on the container, handed to the root
 * screen and cleared once used. A root that is covered takes the value when it appears again, one
 * already shown takes it at once. After that the page the user picks stays.
 */
#include "HistoryTestSupport.h"

#include "GVKPagingTabBar.h"
#include "GVKPagingTabBarButton.h"
#include "GVKPagingTabViewController.h"
#include "GVKTheming.h"
#include "MZRArticlePagerStandIn.h"
#include "MZRHistoryArticleCollectionViewController.h"
#include "MZRHistoryViewController.h"
#include "MZRMyListsViewController.h"
#include "MZRMyListsViewController_iPad.h"
#include "MZRNavigationController.h"
#include "MZRScreenRegistry.h"
#include "MZRWishlistViewController.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AttributedString.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/PageViewController.h"

#include <functional>

using historytest::article;

namespace {

// Adds the tab screen and its container to the history fixture. The inherited navigation and
// window are set here too, so leaveAndComeBack and TearDown work on the tab as well.
class MyListsTab : public historytest::HistoryTest {
protected:
    // The tab's root screen in its navigation container, as the root tab bar holds it.
    MZRMyListsViewController* showTab()
    {
        tabScreen = new MZRMyListsViewController;
        container = new MZRNavigationController(tabScreen);
        showContainer(container);
        return tabScreen;
    }
    // Does what show() does for a navigation controller that already exists, so a test can use the
    // app's own container class, which hands go-to values on to its root.
    void showContainer(platform::ui::NavigationController* navigationController)
    {
        navigation = navigationController;
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Uses ids from 2000 up, apart from those the tests add themselves. A count of 0 adds nothing.
    static void putOnWishlist(int count)
    {
        for (int i = 0; i < count; ++i)
            MZRArticleList::defaultWishlist().addArticle(article(2000 + i));
    }
    unsigned selectedPage() const { return tabScreen->pagingTabViewController()->selectedIndex(); }
    // Reads the button at index 1, the wish list's, with its fonts, because the title and the
    // count are set in different ones.
    platform::ui::AttributedString wishlistTitle() const
    {
        return tabScreen->pagingTabViewController()->tabBar()->tabBarButtonAtIndex(1)->attributedTitleForState(
            platform::ui::Button::Normal);
    }
    static QString plainTitle() { return platform::localizedString(QStringLiteral("wishlist_title")); }

    // On the tablet this is the screen inside the tablet's own one, and container stays null.
    MZRMyListsViewController* tabScreen = nullptr;
    MZRNavigationController* container = nullptr;
};

// An empty wish list opens the history and shows no count; three articles open the wish list and
// add "(3)" to its title.
TEST_F(MyListsTab, TheFirstDisplayShowsTheWishListWhenItHoldsArticlesAndCountsThem)
{
    const struct {
        int articles;
        unsigned page;
        QString title;
    } cases[] = {{0, MZRMyListsViewController::kHistoryPage, plainTitle()},
                 {3, MZRMyListsViewController::kWishlistPage, plainTitle() + QStringLiteral(" (3)")}};
    for (const auto& c : cases) {
        // The wish list is shared by the cases, so each one empties it before adding its own
        // articles.
        MZRArticleList::defaultWishlist().removeAllArticles();
        putOnWishlist(c.articles);
        showTab();
        EXPECT_EQ(selectedPage(), c.page) << c.articles;
        EXPECT_NE(qobject_cast<MZRHistoryViewController*>(tabScreen->historyViewController()), nullptr);
        EXPECT_NE(qobject_cast<MZRWishlistViewController*>(tabScreen->wishlistViewController()), nullptr);
        const platform::ui::AttributedString title = wishlistTitle();
        EXPECT_EQ(title.string(), c.title) << c.articles;
        // The title in one font (the bolder one when its page is shown), the count in another.
        ASSERT_EQ(title.runs().size(), c.articles > 0 ? 2 : 1);
        // The case with articles opens on the wish list, so the title has the font of the shown
        // page there and the plain one otherwise.
        EXPECT_EQ(title.runs().first().attributes.value(platform::ui::kFontAttributeName).value<platform::ui::Font>(),
                  gvk_fontWithName(c.articles > 0 ? QStringLiteral("FB4") : QStringLiteral("FB3")));
        if (c.articles > 0) {
            // The count is the last run of the title and keeps its own font even while the page is
            // selected.
            EXPECT_EQ(title.runs().last().attributes.value(platform::ui::kFontAttributeName).value<platform::ui::Font>(),
                      gvk_fontWithName(QStringLiteral("FB5")));
        }
    }
}

// The shown page's title is set in the bolder face, the other's in the bar's: a tap, a
// swipe or a go-to moves it with the indicator.
TEST_F(MyListsTab, TheShownPagesTitleReadsAsSelected)
{
    // With two articles the wish list is the first page shown, and its title carries a count in
    // every case below.
    putOnWishlist(2);
    showTab();
    GVKPagingTabBar* bar = tabScreen->pagingTabViewController()->tabBar();
    const platform::ui::Font bold = gvk_fontWithName(QStringLiteral("FB4"));
    const platform::ui::Font plain = gvk_fontWithName(QStringLiteral("FB3"));
    // The font of a button's title as it shows: an attributed title's first run, else the label's.
    const auto titleFont = [bar](unsigned index) {
        const platform::ui::AttributedString title = bar->tabBarButtonAtIndex(index)->attributedTitleForState(platform::ui::Button::Normal);
        // A button whose title has no attributed runs is drawn in its label's font, so that font
        // is compared instead.
        return title.runs().isEmpty() ? bar->tabBarButtonAtIndex(index)->titleLabel()->font()
                                      : title.runs().first().attributes.value(platform::ui::kFontAttributeName).value<platform::ui::Font>();
    };
    // Stands in for a finger swipe: it puts the page in place without animation and then reports a
    // finished, completed transition, which tells the tab that the page has changed.
    const auto swipeTo = [this](unsigned index) {
        platform::ui::PageViewController* pages = tabScreen->pagingTabViewController()->pageViewController();
        pages->setViewControllers({index == MZRMyListsViewController::kHistoryPage ? tabScreen->historyViewController()
                                                                                    : tabScreen->wishlistViewController()},
                                  platform::ui::PageViewController::NavigationDirection::Forward, false);
        tabScreen->pagingTabViewController()->didFinishAnimating(*pages, true, {}, true);
    };
    // The cases run in order on one tab, each starting from the page the last one left. After the
    // first, every case moves to the other page, so one that did nothing would fail.
    const struct {
        const char* how;
        std::function<void()> select;
        unsigned page;
    } cases[] = {
        {"at the start", [] {}, MZRMyListsViewController::kWishlistPage},
        {"a tap on the history", [bar] { testsupport::tap(bar->tabBarButtonAtIndex(0)); }, MZRMyListsViewController::kHistoryPage},
        {"a swipe to the wish list", [&] { swipeTo(MZRMyListsViewController::kWishlistPage); }, MZRMyListsViewController::kWishlistPage},
        {"a swipe to the history", [&] { swipeTo(MZRMyListsViewController::kHistoryPage); }, MZRMyListsViewController::kHistoryPage},
        {"a go-to", [this] {
             // The value is set on the screen itself here, not through its container, and the push
             // and pop give the screen an appearance afterwards.
             tabScreen->setInitialTab(MZRMyListsViewController::kWishlistTab);
             navigation->pushViewController(new platform::ui::ViewController, false);
             navigation->popViewController(false);
         }, MZRMyListsViewController::kWishlistPage},
    };
    for (const auto& c : cases) {
        c.select();
        ASSERT_EQ(selectedPage(), c.page) << c.how;
        // Both titles are checked each time, so that a title left bold after its page has gone is
        // noticed.
        EXPECT_EQ(titleFont(MZRMyListsViewController::kHistoryPage), c.page == MZRMyListsViewController::kHistoryPage ? bold : plain) << c.how;
        EXPECT_EQ(titleFont(MZRMyListsViewController::kWishlistPage), c.page == MZRMyListsViewController::kWishlistPage ? bold : plain) << c.how;
        EXPECT_EQ(bar->tabBarButtonAtIndex(0)->currentTitle(), platform::localizedString(QStringLiteral("history_title"))) << c.how;
        // Changing the font must not drop the count from the title.
        EXPECT_EQ(wishlistTitle().string(), plainTitle() + QStringLiteral(" (2)")) << c.how;
    }
}

// The title follows the wish list only while the tab is shown. An article added under another
// screen is counted when the tab comes back: 1, then 2, still 2 while covered, then 3.
TEST_F(MyListsTab, TheCountFollowsTheWishListWhileShownAndCatchesUpOnReturn)
{
    putOnWishlist(1);
    showTab();
    EXPECT_EQ(wishlistTitle().string(), plainTitle() + QStringLiteral(" (1)"));
    MZRArticleList::defaultWishlist().addArticle(article(3001));
    EXPECT_EQ(wishlistTitle().string(), plainTitle() + QStringLiteral(" (2)")) << "at once while shown";

    // Covers the tab with another screen, so that the next addition happens while it is hidden.
    navigation->pushViewController(new platform::ui::ViewController, false);
    MZRArticleList::defaultWishlist().addArticle(article(3002));
    EXPECT_EQ(wishlistTitle().string(), plainTitle() + QStringLiteral(" (2)")) << "not heard while hidden";
    navigation->popViewController(false);
    EXPECT_EQ(wishlistTitle().string(), plainTitle() + QStringLiteral(" (3)")) << "brought up to date on return";
}

// The value is set while the tab is covered, so it has to wait for the return. It counts for that
// one appearance and is then cleared.
TEST_F(MyListsTab, TheGoToPicksThePageAtTheNextAppearanceOnce)
{
    const struct {
        QString value;
        unsigned page;
    } cases[] = {{QStringLiteral("wishlist"), MZRMyListsViewController::kWishlistPage},
                 {QStringLiteral("history"), MZRMyListsViewController::kHistoryPage},
                 {QStringLiteral(""), MZRMyListsViewController::kHistoryPage}};
    for (const auto& c : cases) {
        showTab();
        // Starts from the page the go-to does not name, so a value that was ignored would show as
        // a wrong page.
        tabScreen->pagingTabViewController()->setSelectedIndex(c.page == 0 ? 1 : 0);
        navigation->pushViewController(new platform::ui::ViewController, false);
        // What the root tab bar's go-to does with its values: set them on the tab's container.
        container->setValuesForKeysWithDictionary({{QStringLiteral("initialTab"), c.value}});
        // The value was given to the container, yet it is found on the root screen and is kept
        // there until the tab appears.
        EXPECT_EQ(tabScreen->initialTab(), c.value) << "a declared property";
        navigation->popViewController(false);
        EXPECT_EQ(selectedPage(), c.page) << c.value.toStdString();
        EXPECT_TRUE(tabScreen->initialTab().isNull()) << "cleared once used";

        // The user's choice holds from then on.
        tabScreen->pagingTabViewController()->setSelectedIndex(c.page == 0 ? 1 : 0);
        // If the used value were still there, this appearance would undo the choice just made.
        leaveAndComeBack();
        EXPECT_EQ(selectedPage(), c.page == 0 ? 1u : 0u) << c.value.toStdString();
    }
}

// The go-to pops to the tab's root before it sets the value: a root already shown then
// (the tab was the selected one) has no appearance left to read it, so it takes it at once,
// from a screen pushed inside the tab as from the history page itself.
TEST_F(MyListsTab, AGoToWithinTheShownTabSelectsThePageAtOnce)
{
    // Both runs end with the root on top before the value comes: one after a pop, the other
    // without having left it.
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "from a screen inside the tab" : "from the history page");
        showTab();
        // The history is selected first, so the go-to to the wish list has a change to make.
        tabScreen->pagingTabViewController()->setSelectedIndex(MZRMyListsViewController::kHistoryPage);
        if (pushed)
            navigation->pushViewController(new platform::ui::ViewController, false);
        // Does nothing in the second run, where the root is already on top.
        navigation->popToRootViewController(false);
        container->setValuesForKeysWithDictionary({{QStringLiteral("initialTab"), MZRMyListsViewController::kWishlistTab}});
        EXPECT_EQ(selectedPage(), MZRMyListsViewController::kWishlistPage);
        EXPECT_TRUE(tabScreen->initialTab().isNull());
        // A later appearance keeps the page that the go-to chose.
        leaveAndComeBack();
        EXPECT_EQ(selectedPage(), MZRMyListsViewController::kWishlistPage);
    }
}

// On the tablet a screen of its own holds the tab screen, so a go-to value passes from the
// container to the outer screen and from there to the inner one. If the outer screen kept it, each
// return would select the wish list again.
TEST_F(MyListsTab, TheTabletKeepsTheUsersPageAfterAGoTo)
{
    // The idiom is switched before the screens are made, so that they are built as on a tablet,
    // and it lasts until the end of the test.
    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    auto* tablet = new MZRMyListsViewController_iPad;
    auto* tabletContainer = new MZRNavigationController(tablet);
    showContainer(tabletContainer);
    // From here on the helpers look at the inner screen, since that one holds the pages and the
    // bar.
    tabScreen = tablet->myListsViewController();
    ASSERT_NE(tabScreen, nullptr);
    // The wish list is empty, so the tablet starts on the history just as the phone does.
    EXPECT_EQ(selectedPage(), MZRMyListsViewController::kHistoryPage);
    EXPECT_EQ(tabScreen->pagingTabViewController()->tabBar()->horizontalButtonPadding(), 30.0);

    navigation->pushViewController(new platform::ui::ViewController, false);
    tabletContainer->setValuesForKeysWithDictionary({{QStringLiteral("initialTab"), QStringLiteral("wishlist")}});
    navigation->popViewController(false);
    EXPECT_EQ(selectedPage(), MZRMyListsViewController::kWishlistPage);
    EXPECT_TRUE(tablet->initialTab().isNull()) << "handed on once";

    // Picks the other page by hand; the return that follows must not bring the go-to's page back.
    tabScreen->pagingTabViewController()->setSelectedIndex(MZRMyListsViewController::kHistoryPage);
    leaveAndComeBack();
    EXPECT_EQ(selectedPage(), MZRMyListsViewController::kHistoryPage) << "the user's choice stays";
}

// The history is nested in the tab's pages and is not itself on the navigation stack. What it
// opens still has to land on the stack of the tab.
TEST_F(MyListsTab, TheHistoryPageOpensThePagerOnTheTabsNavigation)
{
    MZRArticleList::defaultArticleHistory().setListItems(dated(3, 10, now()));
    showTab();
    auto* history = qobject_cast<MZRHistoryViewController*>(tabScreen->historyViewController());
    ASSERT_NE(history, nullptr);
    // The page finds the tab's container through the screens around it, and that is where it
    // pushes the pager.
    ASSERT_EQ(history->navigationController(), container);
    // Section 3 is the first day, so its item 1 is entry 1 of the whole history.
    history->historyCollectionViewController()->didSelectItemAtIndexPath(
        *history->historyCollectionViewController()->collectionView(), platform::ui::IndexPath::forItem(1, 3));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(container->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->selectedArticleIndex(), 1);
}

// The phone and the tablet screen are made by their own names but answer with the same identifier,
// and both accept the go-to value.
TEST_F(MyListsTab, BothIdiomsRegisterTheTabUnderOneIdentifier)
{
    MZRMyListsViewController::registerTabScreens();
    for (const QString& name : {QStringLiteral("MZRMyListsViewController"), QStringLiteral("MZRMyListsViewController_iPad")}) {
        // The screen is never shown or given to a container, so the test owns it and deletes it
        // after each round.
        std::unique_ptr<platform::ui::ViewController> screen(MZRScreenRegistry::create(name));
        // Null here means that the screen made under this name does not offer the base screen
        // interface, and the checks after it could not run.
        auto* base = dynamic_cast<MZRBaseViewControllerProtocol*>(screen.get());
        ASSERT_NE(base, nullptr) << name.toStdString();
        EXPECT_EQ(base->viewControllerIdentifier(), QStringLiteral("MZRMyListsViewController"));
        // The result tells whether the screen knows the key, which a go-to by name depends on.
        EXPECT_TRUE(screen->setValueForKey(QStringLiteral("initialTab"), QStringLiteral("wishlist"))) << name.toStdString();
    }
}

} // namespace
