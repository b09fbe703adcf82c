/*
 * Checks the tablet's search field, which wraps a content screen: when it takes taps, how a tap or
 * a given term brings up the shared modal search, and how the term travels back when that search
 * is cancelled or left for another tab. SetUp replaces the shared state this depends on (idiom,
 * bootstrap, tenant, tab-moving hook, modal search), and showWrapper() then builds a window with
 * nine tabs around the wrapper. A test that needs several windows deletes the current one and
 * nulls m_window before it builds the next. The last tests cover the content's appearance calls
 * and the field's size and place through turns.
 */
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QJsonObject>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::TabBarController;
using platform::ui::ViewController;

namespace {

// A tab screen with a search field of its own.
class SearchScreen : public MZRBaseViewController, public MZRArticleSearchViewController {
public:
    void updateSearchBarWithTerm(const QString& term) override { terms << term; }
    QStringList terms;
};

// Content that shows the cart in the bar, which leaves the field less room.
class CartContent : public MZRBaseViewController, public MZRNavigationBarItemsMask {
public:
    quint32 mzr_navigationBarItems() const override { return MZRNavigationRightBarItemShoppingCart; }
};

// Content that writes down the appearance calls it hears.
class AppearanceContent : public MZRBaseViewController {
public:
    // The overrides in this class let the base class act first and then add their note, so the
    // content behaves as a normal screen and the list follows the order in which the calls finish.
    void viewWillAppear(bool animated) override
    {
        MZRBaseViewController::viewWillAppear(animated);
        calls << QStringLiteral("will appear");
    }
    void viewDidAppear(bool animated) override
    {
        MZRBaseViewController::viewDidAppear(animated);
        calls << QStringLiteral("did appear");
    }
    void viewWillDisappear(bool animated) override
    {
        MZRBaseViewController::viewWillDisappear(animated);
        calls << QStringLiteral("will disappear");
    }
    void viewDidDisappear(bool animated) override
    {
        MZRBaseViewController::viewDidDisappear(animated);
        calls << QStringLiteral("did disappear");
    }
    QStringList calls;
};

// Keeps the replaced shared values and the screens the tests look at. Each call of showWrapper()
// points the members at new objects, so pointers taken from an earlier window must not be used
// after it.
class SearchWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every shared value is read before it is replaced, so that TearDown can put it back.
        m_previousIdiom = Device::idiom();
        Device::setIdiom(Device::Idiom::Pad);
        m_previousBootstrap = MZRBootstrap::applicationBootstrap();
        // An empty document is enough: a bootstrap that exists counts as loaded, and the field
        // starts active. The test for the greyed field sets it back to null itself.
        MZRBootstrap::setApplicationBootstrap(MZRBootstrap::mzr_objectWithJSONDictionary(QJsonObject()));
        m_previousMandant = MZRMandant::applicationMandant();
        // Without a tenant the field shows the short placeholder. The placeholder test sets its
        // own tenant for each case.
        MZRMandant::setApplicationMandant(nullptr);
        m_previousMove = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
        // Notes the requested tab and reports success without switching, so a test can tell a
        // request that came through this hook from a tab selected directly.
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
            [this](TabBarController&, const QString& identifier, const QVariantMap&) {
                moves << identifier;
                return true;
            };
        MZRBaseSearchViewController_iPad::setModalSearch(m_modalSearch);
    }
    void TearDown() override
    {
        // The window goes first, so that its teardown still runs under the state the test used. A
        // test that has already deleted it leaves null here, for which delete does nothing.
        delete m_window;
        MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
        // The hook from SetUp captures this fixture; left installed, a later call would write into
        // a destroyed object.
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier = m_previousMove;
        MZRMandant::setApplicationMandant(m_previousMandant);
        MZRBootstrap::setApplicationBootstrap(m_previousBootstrap);
        Device::setIdiom(m_previousIdiom);
    }

    // The wrapper in the first tab; then a tab with two search screens on its stack, a
    // search screen that is no navigation stack, and plain tabs up to nine (so that the
    // tablet's bar has a More entry).
    MZRBaseSearchViewController_iPad* showWrapper(ViewController* content = nullptr)
    {
        auto* wrapper = new MZRBaseSearchViewController_iPad(content);
        auto* searchTab = new MZRNavigationController(m_searchRoot = new SearchScreen);
        searchTab->pushViewController(m_searchPushed = new SearchScreen, false);
        QList<ViewController*> tabs{new MZRNavigationController(wrapper), searchTab, m_searchOutside = new SearchScreen};
        // The list starts with three tabs, this loop adds five, and the search tab added after it
        // is the ninth, at index 8, which the bar shows through More.
        while (tabs.size() < 8)
            tabs << new MZRNavigationController(new MZRBaseViewController);
        tabs << new MZRNavigationController(m_searchInMore = new SearchScreen);
        m_tabBar = new TabBarController;
        m_tabBar->setViewControllers(tabs);
        m_window = new platform::ui::Window;
        m_window->setRootViewController(m_tabBar);
        m_window->makeKeyAndVisible();
        // Work that showing the window has put on the event queue runs here, so a test starts from
        // a settled screen.
        testsupport::drainEvents();
        return wrapper;
    }

    // The modal search outlives a showing, so its existence says nothing; being presented by a
    // screen is what counts.
    bool isUp() const { return m_modalSearch->presentingViewController() != nullptr; }

    // A QPointer turns null when its object is destroyed, which lets a test check after a cancel
    // that the modal search still exists.
    QPointer<MZRModalSearchNavigationController> m_modalSearch = new MZRModalSearchNavigationController;
    testsupport::TemporaryHome m_home;
    platform::ui::Window* m_window = nullptr;
    TabBarController* m_tabBar = nullptr;
    SearchScreen* m_searchRoot = nullptr;
    SearchScreen* m_searchInMore = nullptr;
    SearchScreen* m_searchPushed = nullptr;
    SearchScreen* m_searchOutside = nullptr;
    QStringList moves;

private:
    Device::Idiom m_previousIdiom = Device::Idiom::Phone;
    std::shared_ptr<MZRBootstrap> m_previousBootstrap;
    std::shared_ptr<MZRMandant> m_previousMandant;
    std::function<bool(TabBarController&, const QString&, const QVariantMap&)> m_previousMove;
};

// Until the start-up has loaded the bootstrap document the search has nothing to ask;
// a start-up that failed still lets the user try.
TEST_F(SearchWrapperTest, TheFieldIsGreyedAndInertUntilTheBackendSetUpEnds)
{
    for (const bool succeeded : {true, false}) {
        SCOPED_TRACE(succeeded ? "set-up succeeded" : "set-up failed");
        // This has to come before showWrapper(): SetUp has installed a bootstrap, and the wrapper
        // would start with an active field.
        MZRBootstrap::setApplicationBootstrap(nullptr);
        MZRBaseSearchViewController_iPad* wrapper = showWrapper();
        platform::ui::SearchBar* field = wrapper->searchBar();
        EXPECT_DOUBLE_EQ(field->alpha(), 0.75);
        EXPECT_FALSE(field->isUserInteractionEnabled());
        // The same tap is repeated after the notification and opens the search then, so a closed
        // search here is due to the inert field and not to a tap that missed it.
        testsupport::tap(field);
        EXPECT_FALSE(isUp());

        // The bootstrap stays null in both rounds, so it is the notification that frees the field,
        // whatever result it carries.
        platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr,
                                                           {{MZRNotificationResultsKey, succeeded}});
        EXPECT_DOUBLE_EQ(field->alpha(), 1.0);
        EXPECT_TRUE(field->isUserInteractionEnabled());
        testsupport::tap(field);
        EXPECT_TRUE(isUp());
        // The search is closed while the wrapper that presents it still exists; after that the
        // window can go and the next round can build its own.
        m_modalSearch->cancel();
        delete m_window;
        m_window = nullptr;
    }
}

TEST_F(SearchWrapperTest, WithTheBootstrapLoadedTheFieldIsActiveAtOnce)
{
    // No notification is posted here: the bootstrap from SetUp is already there when the wrapper
    // is built.
    platform::ui::SearchBar* field = showWrapper()->searchBar();
    EXPECT_DOUBLE_EQ(field->alpha(), 1.0);
    EXPECT_TRUE(field->isUserInteractionEnabled());
}

TEST_F(SearchWrapperTest, ATapOpensTheModalSearchEmptyWithTheKeyboardAndTheFieldNeverEdits)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    // Leftovers on purpose: an old term and a further page. Without them an empty term and a
    // single page after the tap would prove nothing.
    m_modalSearch->setInitialSearchTerm(QStringLiteral("old"));
    m_modalSearch->pushViewController(new MZRBaseViewController, false);

    testsupport::tap(wrapper->searchBar());
    ASSERT_TRUE(isUp());
    EXPECT_EQ(m_modalSearch->presentingViewController(), wrapper);
    EXPECT_EQ(m_modalSearch->modalDelegate(), wrapper);
    EXPECT_EQ(m_modalSearch->viewControllers().size(), 1) << "back on its first page";
    EXPECT_EQ(m_modalSearch->currentSearchTerm(), QString());
    EXPECT_TRUE(m_modalSearch->searchBarShouldBecomeFirstResponder());
    EXPECT_FALSE(wrapper->searchBar()->isEditing());
    // Even a direct request for the keyboard is refused: the wrapper's field just opens the modal
    // search, and typing takes place there.
    EXPECT_FALSE(wrapper->searchBar()->becomeFirstResponder());

    // The app-wide search entry gives the term.
    m_modalSearch->cancel();
    // Events queued by the cancel run before the checks, which then see the state the next opening
    // starts from.
    testsupport::drainEvents();
    ASSERT_FALSE(isUp());
    ASSERT_TRUE(m_modalSearch) << "the one modal search stays for the next time";
    wrapper->searchForTerm(QStringLiteral("Krimi"));
    EXPECT_TRUE(isUp());
    EXPECT_EQ(m_modalSearch->currentSearchTerm(), QStringLiteral("Krimi"));
}

TEST_F(SearchWrapperTest, CancelWritesTheTermIntoTheSearchScreensOfEveryTabStack)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    // This opens the modal search with the term already in it, without a tap; the cancel then
    // sends back the term the search holds at that moment.
    wrapper->searchForTerm(QStringLiteral("Tolkien"));
    m_modalSearch->cancel();

    EXPECT_FALSE(isUp());
    EXPECT_EQ(wrapper->searchBar()->text(), QStringLiteral("Tolkien"));
    // The last entry counts, since earlier ones may have arrived before. With an empty list the
    // index is -1, for which value() returns an empty string, so the check fails without reading
    // out of range.
    EXPECT_EQ(m_searchRoot->terms.value(m_searchRoot->terms.size() - 1), QStringLiteral("Tolkien"));
    // This screen lies on top of m_searchRoot in the same stack. Both have the term, so the whole
    // stack is walked and not just the visible screen.
    EXPECT_EQ(m_searchPushed->terms.value(m_searchPushed->terms.size() - 1), QStringLiteral("Tolkien"));
    EXPECT_TRUE(m_searchOutside->terms.isEmpty()) << "a tab that is no navigation stack is skipped";
}

// A tab shown through More lends its screens to the More stack: they get the term too.
TEST_F(SearchWrapperTest, CancelWritesTheTermIntoASearchScreenShownThroughMore)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    // Index 8 is the tab with m_searchInMore. The ASSERT below makes sure that its screen really
    // sits on the More stack; otherwise this would merely repeat the case of an ordinary tab.
    m_tabBar->setSelectedIndex(8);
    testsupport::drainEvents();
    ASSERT_TRUE(m_tabBar->moreNavigationController()->viewControllers().contains(m_searchInMore));
    wrapper->searchForTerm(QStringLiteral("Tolkien"));
    m_modalSearch->cancel();
    EXPECT_EQ(m_searchInMore->terms.value(m_searchInMore->terms.size() - 1), QStringLiteral("Tolkien"));
}

TEST_F(SearchWrapperTest, ChoosingATabInTheModalSearchSelectsItWithTheTerm)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();

    wrapper->searchForTerm(QStringLiteral("Atlas"));
    // More is not among the tabs that were set, so its stack is selected directly and the hook is
    // not asked, as the empty list of moves shows. The term is still written into the search
    // screens.
    m_modalSearch->selectTabWithIdentifier(kMZRMoreIdentifier);
    EXPECT_EQ(m_tabBar->selectedViewController(), m_tabBar->moreNavigationController());
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(m_searchRoot->terms.value(m_searchRoot->terms.size() - 1), QStringLiteral("Atlas"));

    // More is selected now, so the wrapper's tab has to come back before the wrapper presents the
    // search again.
    m_tabBar->setSelectedIndex(0);
    wrapper->searchForTerm(QStringLiteral("Globus"));
    // This identifier goes through the hook, which switches nothing here. The term must arrive and
    // the search must close all the same.
    m_modalSearch->selectTabWithIdentifier(QStringLiteral("MZRShoppingCartViewController"));
    EXPECT_EQ(moves, QStringList{QStringLiteral("MZRShoppingCartViewController")});
    EXPECT_EQ(m_searchPushed->terms.value(m_searchPushed->terms.size() - 1), QStringLiteral("Globus"));
    EXPECT_FALSE(isUp());
}

// Inside the modal search the bar offers a close and a new-search button, no field.
TEST_F(SearchWrapperTest, InsideTheModalSearchTheBarClosesItOrStartsANewSearch)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    // Terms that came in while the window was built are dropped, so the comparison at the end
    // covers just what this test causes.
    m_searchRoot->terms.clear();
    // Pushes a wrapper as a page of the modal search. Its buttons are switched on before the push
    // and read after it, when the wrapper is already inside the modal search.
    const auto pushInner = [this] {
        auto* inner = new MZRBaseSearchViewController_iPad(new MZRBaseViewController);
        inner->setShowSearchBarButtonItems(true);
        m_modalSearch->pushViewController(inner, false);
        return inner->navigationItem()->rightBarButtonItems();
    };
    wrapper->searchForTerm(QStringLiteral("Krimi"));

    QList<platform::ui::BarButtonItem*> items = pushInner();
    ASSERT_EQ(items.size(), 3);
    // Asked again with every page the pager shows: the same three, none piling up.
    auto* inner = qobject_cast<MZRBaseSearchViewController_iPad*>(m_modalSearch->topViewController());
    ASSERT_TRUE(inner);
    // The children are counted as well as the visible items: replaced buttons that stayed behind
    // as children would not show in the list of items.
    const auto held = inner->navigationItem()->findChildren<platform::ui::BarButtonItem*>().size();
    for (int page = 0; page < 3; ++page)
        inner->updateNavigationItem();
    EXPECT_EQ(inner->navigationItem()->rightBarButtonItems(), items);
    EXPECT_EQ(inner->navigationItem()->findChildren<platform::ui::BarButtonItem*>().size(), held);
    EXPECT_FALSE(items[0]->image().isNull()) << "close, at the outer edge";
    EXPECT_TRUE(items[1]->customView()) << "the separator";
    EXPECT_FALSE(items[2]->image().isNull()) << "new search";
    // A new search goes back to the first page and empties the term, but leaves the modal search
    // up.
    items[2]->trigger();
    EXPECT_EQ(m_modalSearch->viewControllers().size(), 1);
    EXPECT_EQ(m_modalSearch->currentSearchTerm(), QString());
    EXPECT_TRUE(isUp());

    // The inner page is no longer on the stack, so a new one is pushed and its items are fetched;
    // the earlier pointers belong to the page that was removed.
    items = pushInner();
    // Set after opening, as if the user had typed something else. The opener must get this term
    // and not the "Krimi" it opened the search with.
    m_modalSearch->setInitialSearchTerm(QStringLiteral("Thriller"));
    items[0]->trigger();
    EXPECT_FALSE(isUp());
    // Exactly one term: neither opening the search nor starting a new one wrote anything into the
    // search screens.
    EXPECT_EQ(m_searchRoot->terms, QStringList{QStringLiteral("Thriller")}) << "the opener hears of the cancel";
}

// The tenant's name goes into the format as an argument: a "%1" in it stays as it is.
TEST_F(SearchWrapperTest, ThePlaceholderNamesTheTenantWhenThereIsRoom)
{
    // The name shown is the part in brackets: "Deutschland (Buch%1Welt)" gives "Buch%1Welt".
    const auto tenant = MZRMandant::mzr_objectWithJSONDictionary(
        QJsonObject{{"mandantId", 1}, {"text", "Deutschland (Buch%1Welt)"}, {"country", "DE"}});
    const QString shortText = platform::localizedString(QStringLiteral("search_searchbar_placeholder_text_short"));
    // The expected text is put together with replace() and not with arg(), for which the "%1" in
    // the name would be a place marker.
    const QString longText =
        platform::localizedString(QStringLiteral("search_searchbar_placeholder_text")).replace(QStringLiteral("%@"), QStringLiteral("Buch%1Welt"));
    // With equal texts the cases below could not tell which of the two was chosen.
    ASSERT_NE(shortText, longText);
    struct Case {
        const char* name;
        std::shared_ptr<MZRMandant> mandant;
        bool cartInBar;
        QString placeholder;
        double width;
    };
    // The long text needs both a tenant and room. The cart takes 50 off the width, 200 to 150, and
    // brings the short text despite the tenant; without a tenant the short text stands in the full
    // 200.
    const QList<Case> cases{{"tenant, room", tenant, false, longText, 200},
                            {"tenant, cart in the bar", tenant, true, shortText, 150},
                            {"no tenant", nullptr, false, shortText, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRMandant::setApplicationMandant(c.mandant);
        MZRBaseSearchViewController_iPad* wrapper = showWrapper(c.cartInBar ? new CartContent : nullptr);
        EXPECT_EQ(wrapper->searchBar()->placeholder(), c.placeholder);
        EXPECT_EQ(wrapper->searchBar()->frame().size(), QSizeF(c.width, 44));
        EXPECT_EQ(wrapper->navigationItem()->rightBarButtonItems().value(0)->customView(), wrapper->searchBar())
            << "the field is the outermost item";
        delete m_window;
        m_window = nullptr;
    }
}

// A wrapped screen (a shop page, an article page) starts its loads when it appears, so
// it hears each appearance and disappearance of the wrapper: a tab chosen and left, a
// screen pushed over it and popped.
TEST_F(SearchWrapperTest, TheContentAppearsAndDisappearsWithTheWrapper)
{
    auto* content = new AppearanceContent;
    MZRBaseSearchViewController_iPad* wrapper = showWrapper(content);
    // Whole lists are compared, so a call heard twice fails just as a missing one does.
    const QStringList appears{QStringLiteral("will appear"), QStringLiteral("did appear")};
    const QStringList disappears{QStringLiteral("will disappear"), QStringLiteral("did disappear")};
    EXPECT_EQ(content->calls, appears) << "shown in the first tab";

    auto* stack = qobject_cast<MZRNavigationController*>(m_tabBar->viewControllers().value(0));
    ASSERT_TRUE(stack);
    // The steps build on each other: the second undoes the first and the fourth the third, so
    // their order matters. Each starts from the state the one before has left.
    const struct {
        const char* step;
        std::function<void()> act;
        QStringList heard;
    } steps[] = {
        {"another tab chosen", [this] { m_tabBar->setSelectedIndex(1); }, disappears},
        {"its tab chosen again", [this] { m_tabBar->setSelectedIndex(0); }, appears},
        {"a screen pushed over it", [stack] { stack->pushViewController(new MZRBaseViewController, false); }, disappears},
        {"the screen popped", [stack] { stack->popViewController(false); }, appears},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Cleared before the step, so that the comparison covers this step alone.
        content->calls.clear();
        step.act();
        testsupport::drainEvents();
        EXPECT_EQ(content->calls, step.heard);
        // The calls may be right while the state lags behind, so the content's flag is compared
        // with the wrapper's too.
        EXPECT_EQ(content->isAppearing(), wrapper->isAppearing());
    }
}

TEST_F(SearchWrapperTest, TheFieldWidensInLandscape)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    ASSERT_EQ(wrapper->searchBar()->frame().width(), 200);
    ASSERT_TRUE(m_window->rotate());
    testsupport::drainEvents();
    EXPECT_EQ(wrapper->searchBar()->frame().width(), 300);
    // Device::isLandscape() is asked without a window, so the orientation is shared state; turning
    // back leaves portrait for the next test.
    m_window->rotate();
}

// The field keeps its place at the bar's right edge through turns: it neither reaches past
// the edge after widening nor stands mid-bar after narrowing, without the screen appearing
// again.
TEST_F(SearchWrapperTest, TheFieldEndsAtTheBarsRightEdgeAfterATurnAndBack)
{
    MZRBaseSearchViewController_iPad* wrapper = showWrapper();
    platform::ui::View* bar = wrapper->searchBar()->superview();
    ASSERT_NE(bar, nullptr);
    // A turn may leave a layout pending, so it is done before measuring. A negative gap means that
    // the field reaches past the edge, one larger than the margin that it stands too far in.
    const auto rightGap = [&] {
        bar->layoutIfNeeded();
        return bar->bounds().right() - wrapper->searchBar()->frame().right();
    };
    const double margin = platform::ui::NavigationBar::kCustomViewMargin;
    ASSERT_EQ(rightGap(), margin);
    // The second round catches an offset that builds up from turn to turn. Four turns end in
    // portrait, where the test began, so no extra turn back is needed.
    for (const char* step : {"landscape", "portrait", "landscape", "portrait"}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(m_window->rotate());
        testsupport::drainEvents();
        EXPECT_EQ(wrapper->searchBar()->frame().width(), Device::isLandscape() ? 300 : 200);
        EXPECT_EQ(rightGap(), margin);
    }
}

} // namespace
