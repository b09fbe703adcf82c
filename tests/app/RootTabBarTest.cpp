#include "AppTestFixture.h"

#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRNavigationBarItems.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBaseViewController.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"
#include "MZRUserSettings.h"
#include "MZRViewController_iPad.h"

#include "foundation/Device.h"
#include "ui/TabBar.h"
#include "ui/MoreListViewController.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarItem.h"
#include "ui/AlertController.h"
#include "ui/Button.h"

#include "SyntheticTap.h"

namespace {

const QString kInspiration = QStringLiteral("MZRInspirationViewController");
const QString kSearch = QStringLiteral("MZRSearchViewController");
const QString kAccount = QStringLiteral("MZRAccountSettingsViewController");
const QString kHelp = QStringLiteral("MZRHelpViewController");
const QString kAGB = QStringLiteral("MZRAGBViewController");
const QString kBooksellerMenu = QStringLiteral("MZRBooksellerMenuViewController");
const QString kTestDebug = QStringLiteral("MZRTestDebugViewController");

// A root screen that writes down what reaches it, and in which state of its tab.
class RecordingScreen : public MZRBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString searchTerm READ searchTerm WRITE setSearchTerm)

public:
    explicit RecordingScreen(const QString& name) : m_name(name) {}
    // Returns the name the screen was registered under, so this one class can stand in for
    // different tabs.
    QString className() const override { return m_name; }

    QString searchTerm() const { return m_searchTerm; }
    // Reached through the searchTerm property when values are passed along with a go-to. It notes
    // the depth of its own stack and whether its tab is selected at that moment: "depth=1
    // selected=0" means already popped to the root but not yet selected. Without a navigation
    // controller the depth is 0.
    void setSearchTerm(const QString& term)
    {
        m_searchTerm = term;
        const auto* tabBar = MZRViewController::mainTabBarController();
        events << QStringLiteral("set %1 depth=%2 selected=%3")
                      .arg(term)
                      .arg(navigationController() ? navigationController()->viewControllers().size() : 0)
                      .arg(tabBar && tabBar->selectedViewController() == navigationController());
    }

    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController&,
                                                           platform::ui::ViewController* previous) override
    {
        // A null previous controller, or one without the protocol such as the More list's stack,
        // gives a null cast and is written down as "none".
        const auto* base = dynamic_cast<MZRBaseViewControllerProtocol*>(previous);
        events << QStringLiteral("selected after %1").arg(base ? base->viewControllerIdentifier() : QStringLiteral("none"));
    }

    // Static because the registry's factory makes the screens and the tests hold no pointer to
    // them. Tests also clear it midway, to drop what the preparation wrote.
    static QStringList events;

private:
    QString m_name;
    QString m_searchTerm;
};

QStringList RecordingScreen::events;

// A scrolling screen: takes the insets the bars leave it.
class InsetScreen : public MZRBaseViewController, public MZRContentInsetsHook {
    Q_OBJECT

public:
    QString className() const override { return QStringLiteral("MZRStoreLocatorViewController"); }
    // Appends instead of keeping the last value, so the list also tells how often insets were
    // proposed.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override { proposed << insets; }
    QList<QMarginsF> proposed;
};

// Has to run before showTabBar(), which makes the screens. The factory captures the name by value,
// since it is called after this function has returned.
void registerRecordingScreen(const QString& name)
{
    MZRScreenRegistry::registerClass(name, [name]() { return new RecordingScreen(name); });
}

class RootTabBarTest : public AppTestFixture {
protected:
    // One set-up of the backend, run to the end it announces.
    void setUpToItsEnd()
    {
        bool finished = false;
        // Observes before the set-up is started, so that an end announced during the call itself
        // is heard too.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRBackendLoadingFinishedNotification, [&finished](const platform::Notification&) { finished = true; });
        MZRBackendService::setupBackend();
        // A failure here leaves only this function, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(testsupport::runUntil([&] { return finished; }, 15000));
        platform::NotificationCenter::defaultCenter().removeObserver(this);
    }
    void SetUp() override
    {
        AppTestFixture::SetUp();
        // The list is static and would otherwise still hold the previous test's events.
        RecordingScreen::events.clear();
    }

    // Looks the tab's stack up by identifier and gives null if what is found is not an
    // MZRNavigationController.
    MZRNavigationController* tab(MZRViewController& tabBar, const QString& identifier)
    {
        return qobject_cast<MZRNavigationController*>(tabBar.viewControllerForIdentifier(identifier));
    }

    // Adds one screen without animation, so the tests can count the stack right after the call. A
    // tab at its root goes from 1 to 2.
    static void pushScreen(platform::ui::NavigationController& navigationController)
    {
        navigationController.pushViewController(new MZRPlaceholderViewController(QStringLiteral("MZRPushedViewController")),
                                                false);
    }

    // Only the id is set; that is enough for the lists to count the article and find it again.
    static std::shared_ptr<MZRShopArticle> article(qint64 id)
    {
        auto shopArticle = std::make_shared<MZRShopArticle>();
        shopArticle->setArtikelId(id);
        return shopArticle;
    }
};

TEST_F(RootTabBarTest, ArrangesTheStoredOrderSkippingUnknownNamesWithTheDeveloperTabLast)
{
    // Of the five stored names one has no screen. The four others must keep their order, with no
    // gap and no placeholder for the unknown one.
    MZRUserSettings().setUserTabOrder({kSearch, QStringLiteral("MZRNoSuchViewController"), QStringLiteral("MZRWebShopViewController"),
                                       kHelp, QStringLiteral("MZRShoppingCartViewController")});
    MZRViewController& tabBar = showTabBar();

    QStringList expected{kSearch, QStringLiteral("MZRWebShopViewController"), kHelp, QStringLiteral("MZRShoppingCartViewController")};
#ifdef MZR_DEVELOPER_BUILD
    // The stored order does not name this tab; a developer build adds it after the stored ones.
    expected << kTestDebug;
#endif
    EXPECT_EQ(identifiers(tabBar.viewControllers()), expected);
    EXPECT_FALSE(tabBar.customizableViewControllers().contains(tab(tabBar, kTestDebug)));
    EXPECT_EQ(tabBar.tabBar()->accessibilityIdentifier(), QStringLiteral("sectionNavigation"));
}

TEST_F(RootTabBarTest, WithoutAStoredAndAConfiguredOrderThereAreNoTabsAtAll)
{
    QVariantMap config = MZRConfiguration::defaultConfiguration().config();
    // Nothing is stored in this test, so taking the key out of a copy of the configuration leaves
    // no source for an order. The previous configuration is kept and put back at the end.
    config.remove(QStringLiteral("DefaultTabOrder"));
    auto previous = MZRConfiguration::setDefaultConfiguration(std::make_shared<MZRConfiguration>(config));
    MZRViewController& tabBar = showTabBar();
    // This holds in a developer build too: without an order not even the developer tab is added.
    EXPECT_TRUE(tabBar.viewControllers().isEmpty());
    MZRConfiguration::setDefaultConfiguration(previous);
}

TEST_F(RootTabBarTest, WithoutAStoredOrderTheConfiguredOneHoldsAndOverflowsIntoMore)
{
    MZRViewController& tabBar = showTabBar();

    const QStringList arranged = identifiers(tabBar.viewControllers());
    // The first twelve are compared, because a developer build has its own tab after them. That
    // tab cannot be rearranged, so the customizable count below is 12 in both builds.
    EXPECT_EQ(arranged.mid(0, 12), MZRConfiguration::defaultConfiguration().defaultTabOrder());
    EXPECT_EQ(identifiers(tabBar.customizableViewControllers()).size(), 12);
    // Four tabs and the More item fit on a phone's bar.
    EXPECT_EQ(tabBar.tabBar()->items().size(), 5);
}

TEST_F(RootTabBarTest, BadgesShowTheCountsFromTheStartAndFollowThem)
{
    // The cart is filled before the tab bar exists, so the "1" below shows that the count is read
    // at the start and not only on a change. The wish list is filled afterwards and shows the
    // other case.
    MZRArticleList::defaultShoppingCart().addArticleWithAmount(article(1), 1);
    MZRViewController& tabBar = showTabBar();
    platform::ui::TabBarItem* cart = tab(tabBar, QStringLiteral("MZRShoppingCartViewController"))->tabBarItem();
    platform::ui::TabBarItem* lists = tab(tabBar, QStringLiteral("MZRMyListsViewController"))->tabBarItem();

    EXPECT_EQ(cart->badgeValue(), QStringLiteral("1"));
    // An empty list has a null badge, not "0"; the cart goes back to that once it is emptied.
    EXPECT_TRUE(lists->badgeValue().isNull());

    MZRArticleList::defaultWishlist().addArticles({article(2), article(3)});
    EXPECT_EQ(lists->badgeValue(), QStringLiteral("2"));
    MZRArticleList::defaultShoppingCart().removeAllArticles();
    EXPECT_TRUE(cart->badgeValue().isNull());
}

TEST_F(RootTabBarTest, TabsStayDisabledUntilTheFirstSetUpHasEndedWhateverItGave)
{
    // Without the bootstrap document the tab bar starts as it does before a first set-up, with its
    // items disabled.
    MZRBootstrap::resetBootstrap();
    MZRViewController& tabBar = showTabBar();
    ASSERT_FALSE(tabBar.tabBar()->items().isEmpty());
    for (platform::ui::TabBarItem* item : tabBar.tabBar()->items())
        EXPECT_FALSE(item->isEnabled());

    // The end is posted by hand with the result false: a failed set-up has to enable the tabs as
    // well, or the user would be left with a dead bar.
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr,
                                                       {{MZRNotificationResultsKey, false}});
    for (platform::ui::TabBarItem* item : tabBar.tabBar()->items())
        EXPECT_TRUE(item->isEnabled());
    // Without a bootstrap document that set-up read no login: the next one is heard too.
    EXPECT_TRUE(platform::NotificationCenter::defaultCenter().hasObserver(&tabBar, MZRBackendLoadingFinishedNotification));
}

TEST_F(RootTabBarTest, ABooksellerLoginInsertsTheMenuBeforeHelpAndTheLogoutRemovesItAndResets)
{
    MZRViewController& tabBar = showTabBar();
    // login() gives something that tests true on failure, so ASSERT_FALSE means the login worked.
    // Without arguments it logs in the bookseller.
    ASSERT_FALSE(login());
    QStringList arranged = identifiers(tabBar.viewControllers());
    // Checked before the positions are compared: a missing menu has index -1, and -1 + 1 = 0 would
    // match a Help tab in first place.
    ASSERT_TRUE(arranged.contains(kBooksellerMenu));
    EXPECT_EQ(arranged.indexOf(kBooksellerMenu) + 1, arranged.indexOf(kHelp));
    // The menu belongs to the login and not to the user's arrangement, so it is not offered for
    // rearranging.
    EXPECT_FALSE(tabBar.customizableViewControllers().contains(tab(tabBar, kBooksellerMenu)));

    // Puts a second screen on the tab, so that the reset by the logout can be seen as a stack
    // going from 2 to 1.
    pushScreen(*tab(tabBar, kInspiration));
    MZRBackendService::logoutAndClearLocalDataWithOptions(0xFFFFFFF7);
    EXPECT_FALSE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
    EXPECT_EQ(tab(tabBar, kInspiration)->viewControllers().size(), 1);
}

TEST_F(RootTabBarTest, ACustomerLoginAddsNothingAndResetsNothing)
{
    MZRViewController& tabBar = showTabBar();
    const QStringList before = identifiers(tabBar.viewControllers());
    pushScreen(*tab(tabBar, kInspiration));

    ASSERT_FALSE(login(QStringLiteral("kunde@test.mzr-shop.example"), QStringLiteral("kunde2026")));
    EXPECT_EQ(identifiers(tabBar.viewControllers()), before);
    // The pushed screen is still there: root and pushed screen make 2. A reset would have left 1.
    EXPECT_EQ(tab(tabBar, kInspiration)->viewControllers().size(), 2);
}

// A login over the logged-in user: the same user keeps the screens, another one gets none
// of the first one's (their bookseller menu, what they had opened).
TEST_F(RootTabBarTest, AnotherUsersLoginOverTheLoggedInOneResetsTheTabsAsALogoutWould)
{
    MZRViewController& tabBar = showTabBar();
    ASSERT_FALSE(login());
    pushScreen(*tab(tabBar, kInspiration));

    // The second login of the same user must leave the depth at 2 and the menu in place; the
    // customer's login after it brings the depth to 1 and takes the menu away.
    ASSERT_FALSE(login());
    EXPECT_EQ(tab(tabBar, kInspiration)->viewControllers().size(), 2) << "the same user again";
    EXPECT_TRUE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));

    ASSERT_FALSE(login(QStringLiteral("kunde@test.mzr-shop.example"), QStringLiteral("kunde2026")));
    EXPECT_EQ(tab(tabBar, kInspiration)->viewControllers().size(), 1) << "another user";
    EXPECT_FALSE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
}

TEST_F(RootTabBarTest, ARearrangedOrderIsSavedWithoutTheDeveloperAndBooksellerTabs)
{
    MZRViewController& tabBar = showTabBar();
    ASSERT_FALSE(login());
    tabBar.beginCustomizingTabBar();
    EXPECT_TRUE(tabBar.isCustomizingTabItems());
    // The interface does not rotate while the tabs are being rearranged.
    EXPECT_FALSE(tabBar.shouldAutorotate());
    // Moves the third customizable tab to the front. In the configured order that is the search
    // tab, which the saved order must therefore name first.
    tabBar.moveCustomizableViewController(2, 0);
    tabBar.endCustomizingTabBar();
    EXPECT_FALSE(tabBar.isCustomizingTabItems());

    const QStringList saved = MZRUserSettings().userTabOrder();
    EXPECT_EQ(saved.first(), QStringLiteral("MZRSearchViewController"));
    // Twelve names are saved although the bar holds more tabs at this point: the bookseller menu
    // is on it, and in a developer build the developer tab too.
    EXPECT_EQ(saved.size(), 12);
    EXPECT_FALSE(saved.contains(kTestDebug));
    EXPECT_FALSE(saved.contains(kBooksellerMenu));
}

TEST_F(RootTabBarTest, AStoredOrderNamingTheBooksellerMenuGivesNoSuchTabToALoggedOutUser)
{
    QStringList order = MZRConfiguration::defaultConfiguration().defaultTabOrder();
    // Puts the menu right before Help, where a bookseller's login inserts it, so the stored order
    // looks like one arranged while logged in.
    order.insert(order.indexOf(kHelp), kBooksellerMenu);
    MZRUserSettings().setUserTabOrder(order);

    MZRViewController& tabBar = showTabBar();
    EXPECT_FALSE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
}

TEST_F(RootTabBarTest, ABooksellerLoggedInBeforeTheStartGetsTheMenuOnceTheSetUpHasReadTheLogin)
{
    ASSERT_FALSE(login());
    // A new start: nothing loaded, the credential not read yet.
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    MZRBootstrap::resetBootstrap();
    backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
    MZRViewController& tabBar = showTabBar();
    // The login exists, but the new start has not read it yet, so the tab bar has to begin without
    // the menu.
    EXPECT_FALSE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));

    ASSERT_NO_FATAL_FAILURE(setUpToItsEnd());
    EXPECT_TRUE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
}

// A first set-up that could not fetch the bootstrap document read no login: the set-up
// that later works (a retry, the app made active again) brings the menu.
TEST_F(RootTabBarTest, ABooksellerWhoseFirstSetUpFailedGetsTheMenuOnceALaterSetUpHasReadTheLogin)
{
    ASSERT_FALSE(login());
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    MZRBootstrap::resetBootstrap();
    backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
    // This fault sets no count and is used up by the first set-up; the second one below gets the
    // real document. The inspiration fault above stays in force for both.
    backend.addFault({.path = "/rest/bootstrap", .status = 400});
    MZRViewController& tabBar = showTabBar();
    ASSERT_NO_FATAL_FAILURE(setUpToItsEnd());
    // Shows that the fault did reach the first set-up. Otherwise the missing menu in the next line
    // would say nothing about a failed one.
    ASSERT_FALSE(MZRBootstrap::applicationBootstrap());
    EXPECT_FALSE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
    // For this to bring the menu, the tab bar must still be listening after the failed set-up's
    // end.
    ASSERT_NO_FATAL_FAILURE(setUpToItsEnd());
    EXPECT_TRUE(identifiers(tabBar.viewControllers()).contains(kBooksellerMenu));
}

TEST_F(RootTabBarTest, GoingToATabPopsItThenSetsTheValuesThenSelectsIt)
{
    registerRecordingScreen(kSearch);
    MZRViewController& tabBar = showTabBar();
    MZRNavigationController* search = tab(tabBar, kSearch);
    pushScreen(*search);
    pushScreen(*search);
    // Building the tab bar selects a tab and may write events; only those of the go-to are to be
    // compared.
    RecordingScreen::events.clear();

    // The key names a property of the tab's root screen, here the searchTerm that RecordingScreen
    // declares.
    EXPECT_EQ(tabBar.moveToViewControllerWithIdentifier(kSearch, {{QStringLiteral("searchTerm"), QStringLiteral("Kafka")}}),
              search);
    // The stack held three screens, and depth=1 shows it was popped before the value was set;
    // selected=0 shows that the selection came after the value. The second event names the tab
    // that was shown until then.
    EXPECT_EQ(RecordingScreen::events,
              QStringList({QStringLiteral("set Kafka depth=1 selected=0"), QStringLiteral("selected after ") + kInspiration}));
    EXPECT_EQ(tabBar.selectedViewController(), search);
    EXPECT_EQ(tabBar.moveToViewControllerWithIdentifier(QStringLiteral("MZRNoSuchViewController")), nullptr);
}

// The user's tap on the button of the tab that shows: the tab goes back to its first
// screen, and its root hears of a choice made after itself (the cart page reloads on it).
TEST_F(RootTabBarTest, TappingTheShownTabsButtonReturnsItToItsRootAndTellsTheRoot)
{
    registerRecordingScreen(kSearch);
    MZRViewController& tabBar = showTabBar();
    // Taps go through the bar's real buttons, which must be enabled whatever state the set-up is
    // in.
    tabBar.setTabBarEnabled(true);
    MZRNavigationController* search = tab(tabBar, kSearch);
    ASSERT_TRUE(search);
    // An ASSERT inside the lambda leaves only the lambda, not the test.
    const auto tapTab = [&tabBar](platform::ui::ViewController* controller) {
        auto* button = tabBar.tabBar()->buttonForItem(controller->tabBarItem());
        ASSERT_TRUE(button);
        testsupport::tap(button);
    };
    tapTab(search);
    ASSERT_EQ(tabBar.selectedViewController(), search);
    pushScreen(*search);
    pushScreen(*search);
    RecordingScreen::events.clear();

    tapTab(search);
    EXPECT_EQ(search->viewControllers().size(), 1);
    // The screen hears its own identifier as the previous one: the notice comes although the
    // selection has not changed.
    EXPECT_EQ(RecordingScreen::events, QStringList({QStringLiteral("selected after ") + kSearch}));

    // Nothing is left to pop this time, yet the root is told again, so the list grows from 1 to 2.
    tapTab(search);
    EXPECT_EQ(RecordingScreen::events.size(), 2) << "every tap on the shown tab is told";
}

// Going to the tab shown already (the scanner row of the tablet's search on the scanner
// tab, say) tells its root as going to any tab does.
TEST_F(RootTabBarTest, GoingToTheShownTabReturnsItToItsRootAndTellsTheRoot)
{
    registerRecordingScreen(kSearch);
    MZRViewController& tabBar = showTabBar();
    MZRNavigationController* search = tab(tabBar, kSearch);
    ASSERT_TRUE(search);
    // Selected directly, so that the go-to below starts from a tab that is already shown. The
    // depth goes from 2 back to 1 as it does with a tap.
    tabBar.setSelectedViewController(search);
    pushScreen(*search);
    RecordingScreen::events.clear();

    EXPECT_EQ(tabBar.moveToViewControllerWithIdentifier(kSearch), search);
    EXPECT_EQ(search->viewControllers().size(), 1);
    EXPECT_EQ(RecordingScreen::events, QStringList({QStringLiteral("selected after ") + kSearch}));
}

TEST_F(RootTabBarTest, GoingToATabOfTheMoreListTellsItsRootOnce)
{
    registerRecordingScreen(kAGB);
    MZRViewController& tabBar = showTabBar();

    MZRNavigationController* agb = tabBar.moveToViewControllerWithIdentifier(kAGB);
    ASSERT_NE(agb, nullptr);
    // The tab is one of the More list's: while it shows, its root sits in the More stack and its
    // own stack is empty. The root must still be told once, with the tab that was shown before.
    EXPECT_TRUE(agb->viewControllers().isEmpty());
    EXPECT_EQ(RecordingScreen::events, QStringList({QStringLiteral("selected after ") + kInspiration}));

    // The user's road: the More list's row, from another tab.
    tabBar.setSelectedIndex(0);
    RecordingScreen::events.clear();
    tabBar.setSelectedViewController(tabBar.moreNavigationController());
    // value(0) gives null for an empty stack, so the assertion below also covers a More stack
    // without its list.
    auto* list = qobject_cast<platform::ui::MoreListViewController*>(tabBar.moreNavigationController()->viewControllers().value(0));
    ASSERT_TRUE(list);
    testsupport::tap(list->rowForViewController(agb));
    EXPECT_TRUE(agb->viewControllers().isEmpty()) << "its screens are lent to the list's stack";
    // The previous controller is the More stack, which has no identifier to give, hence "none".
    EXPECT_EQ(RecordingScreen::events, QStringList({QStringLiteral("selected after none")})) << "after the More list";
}

TEST_F(RootTabBarTest, ATenantChangeResetsEveryTabButAnAccountScreenOpenInMore)
{
    MZRViewController& tabBar = showTabBar();
    pushScreen(*tab(tabBar, kInspiration));
    tabBar.setSelectedViewController(tab(tabBar, kAccount));
    // The More stack holds the list and the account screen lent to it, which makes 2.
    ASSERT_EQ(tabBar.moreNavigationController()->viewControllers().size(), 2);

    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification);
    EXPECT_EQ(tab(tabBar, kInspiration)->viewControllers().size(), 1);
    // The account screen stays open across the tenant change, while the pushed screen on the
    // inspiration tab has gone.
    EXPECT_EQ(tabBar.moreNavigationController()->viewControllers().size(), 2);

    // The same change with another screen open in More: here the stack has to fall from 2 to 1,
    // leaving the list alone.
    tabBar.setSelectedViewController(tab(tabBar, kAGB));
    ASSERT_EQ(tabBar.moreNavigationController()->viewControllers().size(), 2);
    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification);
    EXPECT_EQ(tabBar.moreNavigationController()->viewControllers().size(), 1);
    // The tab got its screen back.
    EXPECT_EQ(tab(tabBar, kAGB)->viewControllers().size(), 1);
}

TEST_F(RootTabBarTest, ScreensPushedOntoATabShownInMoreLandAboveItsRootAndGoWithAReset)
{
    QStringList order = MZRConfiguration::defaultConfiguration().defaultTabOrder();
    // Puts inspiration last in the order. The bar has room for four tabs and the More item, so the
    // tab ends up in the More list.
    order.move(order.indexOf(kInspiration), order.size() - 1);
    MZRUserSettings().setUserTabOrder(order);
    MZRViewController& tabBar = showTabBar();
    platform::ui::NavigationController* more = tabBar.moreNavigationController();

    MZRNavigationController* inspiration = tabBar.moveToViewControllerWithIdentifier(kInspiration);
    pushScreen(*inspiration);
    // The push goes to the tab's own controller but lands in the More stack: the list at 0, the
    // tab's root at 1, the pushed screen at 2.
    ASSERT_EQ(more->viewControllers().size(), 3);
    EXPECT_EQ(more->viewControllers().at(1), inspiration->rootViewController());

    // Going there again returns to the tab's root, still inside More.
    EXPECT_EQ(tabBar.moveToViewControllerWithIdentifier(kInspiration), inspiration);
    EXPECT_EQ(more->viewControllers().size(), 2);

    pushScreen(*inspiration);
    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification);
    EXPECT_EQ(more->viewControllers().size(), 1);
    // After the reset the root is back in the tab's own stack, alone, and the pushed screen is in
    // neither stack.
    EXPECT_EQ(inspiration->viewControllers(), QList<platform::ui::ViewController*>{inspiration->rootViewController()});
}

TEST_F(RootTabBarTest, AScrollingScreenGetsRoomForTheTabBarEachTimeItAppears)
{
    InsetScreen* screen = nullptr;
    // Keeps a pointer to the screen the factory makes. The tab bar makes it while it is being
    // built, so the pointer is set as soon as showTabBar() returns.
    MZRScreenRegistry::registerClass(QStringLiteral("MZRStoreLocatorViewController"), [&screen]() {
        return screen = new InsetScreen;
    });
    MZRUserSettings().setUserTabOrder({kInspiration, QStringLiteral("MZRStoreLocatorViewController")});
    MZRViewController& tabBar = showTabBar();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->proposed.isEmpty()) << "not shown yet";

    tabBar.setSelectedIndex(1);
    tabBar.setSelectedIndex(0);
    tabBar.setSelectedIndex(1);
    // The screen appears twice, with the other tab shown in between, so two equal proposals are
    // expected: room for the tab bar at the bottom and 0 on the other sides.
    EXPECT_EQ(screen->proposed, QList<QMarginsF>(2, QMarginsF(0, 0, 0, platform::ui::TabBarController::kTabBarHeight)));
}

TEST_F(RootTabBarTest, TheTabletOffersNoRearrangingAndMakesItsOwnDeveloperTab)
{
    // An order rearranged on the phone names the phone's screens.
    MZRUserSettings().setUserTabOrder({kSearch, QStringLiteral("MZRWebShopViewController"), kInspiration});
    // The idiom is the tablet's while the tab bar is built and goes back to the phone's before
    // anything is checked.
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    MZRViewController& tabBar = showTabBar<MZRViewController_iPad>();
    platform::Device::setIdiom(platform::Device::Idiom::Phone);

    EXPECT_TRUE(tabBar.customizableViewControllers().isEmpty());
    // The stored order has search first, so inspiration in first place shows that the tablet does
    // not follow it.
    EXPECT_EQ(identifiers(tabBar.viewControllers()).first(), kInspiration);
    // The set-up's end and a login set the tabs again; they stay where they are.
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr,
                                                       {{MZRNotificationResultsKey, true}});
    EXPECT_TRUE(tabBar.customizableViewControllers().isEmpty());
    ASSERT_FALSE(login());
    EXPECT_TRUE(tabBar.customizableViewControllers().isEmpty());
#ifdef MZR_DEVELOPER_BUILD
    auto* developer = qobject_cast<MZRNavigationController*>(tabBar.viewControllers().last());
    // The tablet's variant of the developer screen carries the same name with "_iPad" after it.
    EXPECT_EQ(mzr_classNameOfViewController(developer->rootViewController()), kTestDebug + QStringLiteral("_iPad"));
#endif
}

} // namespace

#include "RootTabBarTest.moc"

namespace {

// The add-to-list sheet's go-to reaches the root tab bar: the My lists tab is popped and
// selected; its stand-in screen declares no "initialTab" and refuses it, which changes
// nothing else.
TEST_F(RootTabBarTest, TheAddToListGoToSelectsTheMyListsTabPopped)
{
    // A copy, taken before the tab bar is installed as target, because shared() returns a
    // reference to the one set that the installing changes.
    const MZRNavigationBarItemTargets previousTargets = MZRNavigationBarItemTargets::shared();
    MZRViewController::installAsNavigationTarget();
    MZRUserSettings().setUserTabOrder({kInspiration, QStringLiteral("MZRMyListsViewController"), kSearch});
    MZRViewController& tabBar = showTabBar();
    MZRNavigationController* myLists = tab(tabBar, QStringLiteral("MZRMyListsViewController"));
    ASSERT_NE(myLists, nullptr);
    // Gives My lists a depth of 2, so that the go-to has something to pop.
    pushScreen(*myLists);
    MZRNavigationController* inspiration = tab(tabBar, kInspiration);
    pushScreen(*inspiration);
    platform::ui::ViewController* screen = inspiration->topViewController();
    auto* button = new platform::ui::Button(platform::ui::Button::ButtonType::System, QRectF(10, 80, 44, 44));
    screen->view()->addSubview(button);
    const auto shopArticle = article(1001);
    MZRArticleList::defaultWishlist().addArticle(shopArticle);

    int calls = 0;
    // Starts as true so that only the callback can make it false. It becomes false when the
    // callback reports neither success nor an error, which is how a go-to ends: nothing was added
    // and nothing failed.
    bool success = true;
    mzr_addArticleToWishlistFromButton(*screen, shopArticle, button, [&](bool ok, const platform::Error& error) {
        ++calls;
        success = ok || !error.isNull();
    });
    auto* sheet = qobject_cast<platform::ui::AlertController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    testsupport::tap(sheet->buttonForAction(1));
    ASSERT_TRUE(testsupport::runUntil([&] { return calls == 1; }));
    EXPECT_FALSE(success);
    EXPECT_EQ(tabBar.selectedViewController(), myLists);
    EXPECT_EQ(myLists->viewControllers().size(), 1) << "popped to its root";
    // Going to the list must leave the article on it.
    EXPECT_TRUE(MZRArticleList::defaultWishlist().containsArticle(shopArticle));
    MZRNavigationBarItemTargets::shared() = previousTargets;
}

} // namespace
