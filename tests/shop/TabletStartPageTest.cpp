/*
 * Exercises the tablet shop's start page, whose three columns show the main categories on the left
 * and the chosen one's subcategories in the middle and on the right. The fixture creates the page
 * through the screen registry, puts it into a navigation controller that may turn, and replaces
 * two shared hooks to record opened lists and page views. A choice on the left refills the other
 * two columns, while a choice in those opens a list. The cold-start tests begin without a category
 * tree and follow the loading cover, the offline alert and its retry. Columns fill asynchronously,
 * so waitForColumnsOf() comes before checks of their rows.
 */
#include "ShopFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRScreenRegistry.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoriesTableViewController_iPad.h"
#include "MZRWebShopCategoryContainerView_iPad.h"
#include "MZRWebShopFusedCategoriesTableViewController_iPad.h"
#include "MZRWebShopHooks.h"
#include "MZRWebShopScreens.h"
#include "MZRWebShopViewController_iPad.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "analytics/PageTrackingClient.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::IndexPath;
using CategoryPtr = std::shared_ptr<MZRShopCategory>;

namespace {

// Keeps the ids of tracked pages in order; a test expects the list to stay empty on the tablet.
class RecordingTrackingClient : public platform::analytics::PageTrackingClient {
public:
    void trackPage(const QString& contentId, const QVariantMap&) override { pages << contentId; }
    QStringList pages;
};

// Reduces rows to their category ids, so expectations can be written as plain strings in display
// order. Each row must hold a CategoryPtr, because the pointer is used without a check.
QStringList rowIds(const QVariantList& rows)
{
    QStringList ids;
    for (const QVariant& row : rows)
        ids << row.value<CategoryPtr>()->categoryId();
    return ids;
}

// Keeps the grouping of the middle column: one inner list for each section. For category 100 in
// portrait that is {"110"} followed by {"102", "101", "103"}.
QList<QStringList> sectionIds(MZRWebShopFusedCategoriesTableViewController_iPad& column)
{
    QList<QStringList> sections;
    for (const QVariant& section : column.nestedCategoryDataSource()->displayData())
        sections << rowIds(section.toList());
    return sections;
}

QStringList rowIds(MZRWebShopCategoriesTableViewController_iPad& column)
{
    return rowIds(column.categoryDataSource()->displayData());
}

// Looks for an indicator that already exists instead of asking for a new one, so the check does
// not change the screen. It counts as showing only while its container has a superview.
bool isShowingActivityIndicator(platform::ui::ViewController& screen)
{
    const auto* indicator = MZRViewControllerActivityIndicator::existingFor(screen);
    return indicator && indicator->activityIndicatorContainerView() && indicator->activityIndicatorContainerView()->superview();
}

// Allows landscape beside portrait, so that window.rotate() can turn the page in the tests.
class TurningNavigationController : public platform::ui::NavigationController {
public:
    using NavigationController::NavigationController;
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMaskAllButUpsideDown; }
};

// Sets up the tablet page with recording hooks. The tests call showPage() themselves, which lets
// them add faults or check the state before the page exists.
class TabletStartPageTest : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // The window belongs to the base fixture and was built before the idiom member of this
        // class, so it is given the tablet's screen size here.
        window.setFrame(QRectF(QPointF(), Device::screenSize()));
        // Returns the client that was set before, which TearDown puts back.
        previousClient = platform::analytics::PageTrackingClient::setShared(tracking);
        // The replacement notes the category's id and then calls the default factory, so real
        // lists still open. It captures this fixture, so it must not stay in the shared hooks
        // after the test.
        previousFactory = std::exchange(MZRWebShopHooks::shared().makeCategoryDetailContainerViewController_iPad,
                                        [this](const CategoryPtr& category) {
                                            openedLists << category->categoryId();
                                            return MZRWebShopHooks::defaultCategoryDetailContainerViewController_iPad(category);
                                        });
    }
    void TearDown() override
    {
        // Both hooks are put back before the base fixture is taken down, so nothing recorded there
        // can reach this fixture any more.
        MZRWebShopHooks::shared().makeCategoryDetailContainerViewController_iPad = previousFactory;
        platform::analytics::PageTrackingClient::setShared(previousClient);
        ShopTest::TearDown();
    }

    // The tablet's shop tab, as the tablet's tab bar makes it.
    MZRWebShopViewController_iPad* showPage()
    {
        // The registry can only create the page by name once the tab screens are registered.
        MZRWebShopScreens::registerTabScreens();
        page = qobject_cast<MZRWebShopViewController_iPad*>(MZRScreenRegistry::create("MZRWebShopViewController_iPad"));
        EXPECT_TRUE(page);
        navigation = new TurningNavigationController(page);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        return page;
    }
    MZRWebShopCategoriesTableViewController_iPad& left() { return *page->mainCategoriesTableViewController(); }
    MZRWebShopFusedCategoriesTableViewController_iPad& middle() { return *page->middleCategoriesTableViewController(); }
    MZRWebShopCategoriesTableViewController_iPad& right() { return *page->rightCategoriesTableViewController(); }
    // Waits until the columns show the given main category. The right column's rows do not tell
    // whose they are, so the middle column's root category is checked too, and the first loading
    // has to be over. settle() then lets the remaining work finish, whatever the outcome.
    bool waitForColumnsOf(const QString& mainCategoryId)
    {
        const bool arrived = waitFor([&] {
            return middle().rootCategory() && middle().rootCategory()->categoryId() == mainCategoryId
                && !page->isLoadingFirstContent() && !rowIds(right()).isEmpty();
        });
        settle();
        return arrived;
    }
    // Lays the page out first, since the frames would otherwise be those from before a turn. They
    // are relative to the content view.
    QList<QRectF> columnFrames()
    {
        page->contentView()->layoutIfNeeded();
        return {page->contentView()->leftCategoryContainer()->frame(), page->contentView()->middleCategoryContainer()->frame(),
                page->contentView()->rightCategoryContainer()->frame()};
    }

    // Built before SetUp runs, so Device::screenSize() there already answers for the tablet.
    testsupport::IdiomScope idiom{Device::Idiom::Pad};
    std::shared_ptr<RecordingTrackingClient> tracking = std::make_shared<RecordingTrackingClient>();
    std::shared_ptr<platform::analytics::PageTrackingClient> previousClient;
    std::function<platform::ui::ViewController*(const CategoryPtr&)> previousFactory;
    QStringList openedLists;
    MZRWebShopViewController_iPad* page = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
};

// The constructor runs before SetUp, so the flag is there in time for the base fixture, which then
// leaves the category tree unloaded.
class ColdStartTabletStartPageTest : public TabletStartPageTest {
protected:
    ColdStartTabletStartPageTest() { coldStart = true; }
};

} // namespace

// Calls the container's layout directly, without a page or window, once for each orientation.
TEST(TabletCategoryColumns, FramesFollowTheInterfaceOrientationNotTheViewsSize)
{
    using O = Device::InterfaceOrientation;
    // In portrait the left column ends at 40 + 210 = 250, where the middle one starts; that one
    // ends at 680, and the right one has no width. In landscape the columns are 35 apart: 250 to
    // 285 and 595 to 630.
    const QList<QRectF> portrait{{40, 0, 210, 900}, {250, 0, 430, 900}, {680, 0, 0, 900}};
    const QList<QRectF> landscape{{40, 0, 210, 900}, {285, 0, 310, 900}, {630, 0, 310, 900}};
    // An unknown orientation falls back to the portrait frames.
    const std::vector<std::pair<O, QList<QRectF>>> cases{
        {O::Portrait, portrait},          {O::PortraitUpsideDown, portrait}, {O::Unknown, portrait},
        {O::LandscapeLeft, landscape},    {O::LandscapeRight, landscape},
    };
    // A portrait-shaped view: only the orientation decides.
    MZRWebShopCategoryContainerView_iPad view(QRectF(0, 0, 768, 900));
    for (const auto& [orientation, frames] : cases) {
        SCOPED_TRACE(int(orientation));
        // With landscape passed in, the right column reaches 630 + 310 = 940 although the view is
        // only 768 wide, which shows that the width is not consulted.
        view.layoutSubviewsWithInterfaceOrientation(orientation);
        EXPECT_EQ((QList<QRectF>{view.leftCategoryContainer()->frame(), view.middleCategoryContainer()->frame(),
                                 view.rightCategoryContainer()->frame()}),
                  frames);
    }
    EXPECT_EQ(view.subviews(), (QList<platform::ui::View*>{view.leftCategoryContainer(), view.middleCategoryContainer(),
                                                           view.rightCategoryContainer()}));

    // Without an argument the layout takes the device's orientation. The view itself keeps its
    // portrait shape, so the landscape frame can come from nowhere else.
    shoptest::OrientationScope turned(Device::Orientation::Landscape);
    view.layoutSubviews();
    EXPECT_EQ(view.rightCategoryContainer()->frame(), landscape.at(2));
}

// Goes from portrait to landscape and back. The subcategories are a second section of the middle
// column in portrait and stand in the right column in landscape.
TEST_F(TabletStartPageTest, TheFirstMainCategoryFillsTheColumnsAndTurningMovesTheSubcategoriesBetweenThem)
{
    showPage();
    ASSERT_TRUE(waitForColumnsOf("100"));
    EXPECT_EQ(page->navigationItem()->title(), "Sortiment");
    // Compares with the rows the column class itself makes from the root's children, so the test
    // does not repeat that list.
    EXPECT_EQ(rowIds(left()), rowIds(MZRWebShopCategoriesTableViewController_iPad::rowsForCategories(
                                  MZRShopCategory::rootCategory()->subCategories())));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "100");
    EXPECT_EQ(left().tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    EXPECT_EQ(sectionIds(middle()), (QList<QStringList>{{"110"}, {"102", "101", "103"}}));
    // The right column holds the subcategories even while it is hidden, so waitForColumnsOf() may
    // rely on its rows in both orientations.
    EXPECT_EQ(rowIds(right()), (QStringList{"102", "101", "103"}));
    EXPECT_TRUE(right().view()->isHidden());
    EXPECT_EQ(columnFrames(), (QList<QRectF>{{40, 0, 210, page->contentView()->bounds().height()},
                                             {250, 0, 430, page->contentView()->bounds().height()},
                                             {680, 0, 0, page->contentView()->bounds().height()}}));
    EXPECT_EQ(middle().view()->frame(), page->contentView()->middleCategoryContainer()->bounds());
    testsupport::screenshot(&window, testsupport::screenshotPath("shop-start-page-pad.png"));

    ASSERT_TRUE(window.rotate());
    // The middle column gives up its second section some time after the turn, so its section count
    // shows when the change has come through.
    ASSERT_TRUE(waitFor([&] { return sectionIds(middle()).size() == 1; }));
    settle();
    EXPECT_FALSE(right().view()->isHidden());
    EXPECT_EQ(sectionIds(middle()), (QList<QStringList>{{"110"}}));
    const double height = page->contentView()->bounds().height();
    EXPECT_EQ(columnFrames(), (QList<QRectF>{{40, 0, 210, height}, {285, 0, 310, height}, {630, 0, 310, height}}));
    EXPECT_EQ(right().view()->frame(), QRectF(0, 0, 310, height)) << "the table follows its container";
    // Converts the first row's top to window coordinates, as the columns lie in different
    // containers. It gives -1 when the first row has no cell at the moment.
    const auto firstRowTop = [](MZRBaseTableViewController& column) {
        column.tableView()->layoutIfNeeded();
        const auto* cell = column.tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
        return cell ? cell->convertPointToView(QPointF(0, 0), nullptr).y() : -1.0;
    };
    EXPECT_EQ(firstRowTop(middle()), firstRowTop(left())) << "the columns' rows start level";
    EXPECT_EQ(firstRowTop(right()), firstRowTop(left()));
    testsupport::screenshot(&window, testsupport::screenshotPath("shop-start-page-pad-landscape.png"));

    // Turning back has to restore the second section and hide the right column, with the main
    // category unchanged.
    ASSERT_TRUE(window.rotate());
    ASSERT_TRUE(waitFor([&] { return sectionIds(middle()).size() == 2; }));
    EXPECT_TRUE(right().view()->isHidden());
    EXPECT_EQ(page->selectedCategory()->categoryId(), "100");
    EXPECT_TRUE(tracking->pages.isEmpty()) << "the tablet reports no page view";
}

// Tells the two kinds of choice apart by the navigation stack and by the recorded ids: the left
// column never adds a screen, the other two add one each.
TEST_F(TabletStartPageTest, MiddleAndRightChoicesOpenExactlyThatCategoryAndTheLeftOneRefillsTheOthers)
{
    showPage();
    ASSERT_TRUE(waitForColumnsOf("100"));

    // The chosen main category again: its columns reload, nothing opens.
    middle().nestedCategoryDataSource()->setDisplayData({});
    // Both columns are emptied by hand. The wait below needs rows on the right, so it succeeds
    // only if choosing the same category really loads them again.
    right().categoryDataSource()->setDisplayData({});
    left().selectIndexPath(IndexPath::forRow(0, 0));
    ASSERT_TRUE(waitForColumnsOf("100"));
    EXPECT_EQ(sectionIds(middle()).size(), 2);
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    // In portrait, row 1 of section 1 is "101" out of {"102", "101", "103"}.
    middle().selectIndexPath(IndexPath::forRow(1, 1));
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(navigation->topViewController()->title(), "Romane");
    navigation->popViewController(false);
    // Row 2 of the right column is "103". The column is hidden in portrait, but a choice made in
    // code still opens its list. The middle column's choice after it, row 0 of section 0, is
    // "110".
    right().selectIndexPath(IndexPath::forRow(2, 0));
    middle().selectIndexPath(IndexPath::forRow(0, 0));
    EXPECT_EQ(openedLists, (QStringList{"101", "103", "110"}));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "100") << "the left column keeps its choice";

    // Another main category, by the key other screens use.
    navigation->popToRootViewController(false);
    EXPECT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("200"))));
    ASSERT_TRUE(waitForColumnsOf("200"));
    EXPECT_EQ(page->valueForKey("selectedCategory").value<CategoryPtr>()->categoryId(), "200");
    // Category 200 fills just one section here, so the group that held "110" for category 100 is
    // left out instead of being shown empty.
    EXPECT_EQ(sectionIds(middle()), (QList<QStringList>{{"202", "201"}}));
    EXPECT_EQ(rowIds(right()), (QStringList{"202", "201"}));
}

// Another main category shows the other columns from the top (the middle one in portrait,
// the right one in landscape); a return to the page, which chooses the same one again, keeps
// them where they were.
TEST_F(TabletStartPageTest, AnotherMainCategoryShowsTheOtherColumnsFromTheTop)
{
    // Both halves use the same steps on the column that shows the subcategories in that
    // orientation.
    showPage();
    ASSERT_TRUE(waitForColumnsOf("100"));
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape, right column" : "portrait, middle column");
        if (landscape) {
            ASSERT_TRUE(window.rotate());
            settle();
        }
        platform::ui::TableView& rows = landscape ? *right().tableView() : *middle().tableView();
        // Chooses a main category by id and lays the column out, so the offset read afterwards is
        // the final one. A failed assertion inside leaves only this lambda, not the test.
        const auto choose = [&](const char* id) {
            ASSERT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID(id))));
            ASSERT_TRUE(waitForColumnsOf(id));
            rows.layoutIfNeeded();
        };
        // Each half has its own pair of categories, so every choice is a change from the one
        // before, including the first after the turn.
        choose(landscape ? "1003" : "1001");
        // A table at rest is scrolled to minus its top inset, not to zero. With an inset of 20,
        // for example, the top is -20 and the scrolled position 780.
        const double top = -rows.contentInset().top();
        rows.setContentOffset(QPointF(0, top + 800));
        ASSERT_EQ(rows.contentOffset().y(), top + 800) << "the column is long enough to scroll";
        choose(landscape ? "1004" : "1002");
        EXPECT_EQ(rows.contentOffset(), QPointF(0, top));

        rows.setContentOffset(QPointF(0, top + 800));
        // Covers the page and returns to it, which makes it choose its main category again; the
        // offset must survive that.
        navigation->pushViewController(new platform::ui::ViewController, false);
        navigation->popViewController(false);
        settle();
        EXPECT_EQ(rows.contentOffset().y(), top + 800) << "the same main category keeps its place";
    }
}

// Opens a list by a real tap in the right column and returns. The page chooses its category again
// when it reappears, and that must not open the list a second time.
TEST_F(TabletStartPageTest, BackFromAListOfTheRightColumnLeadsToTheStartPageAndStaysThere)
{
    showPage();
    ASSERT_TRUE(waitForColumnsOf("100"));
    // The right column is hidden in portrait, so its rows can be tapped only after a turn.
    ASSERT_TRUE(window.rotate());
    ASSERT_TRUE(waitFor([&] { return sectionIds(middle()).size() == 1; }));
    settle();
    ASSERT_FALSE(right().view()->isHidden());
    // Taps the centre of the category's row, so the choice takes the path of a user's touch and
    // not that of selectIndexPath().
    const auto tapRow = [](MZRWebShopCategoriesTableViewController_iPad& column, const QString& categoryId) {
        const auto row = column.indexPathForCategory(MZRShopCategory::findCategoryWithID(categoryId));
        ASSERT_TRUE(row) << categoryId.toStdString();
        column.tableView()->layoutIfNeeded();
        testsupport::tap(column.tableView(), column.tableView()->rectForRowAtIndexPath(*row).center());
    };

    struct Case {
        const char* name;
        QStringList mainCategoriesChosenBefore;
    };
    const Case cases[] = {
        {"first visit", {}},
        {"after another main category and the first again", {"200", "100"}},
    };
    // Both cases run on the same page. The second goes to 200 and back to 100, so the same
    // expectations hold at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& main : c.mainCategoriesChosenBefore) {
            tapRow(left(), main);
            ASSERT_TRUE(waitForColumnsOf(main));
        }
        // Forgets the lists of the case before, so the comparison below covers this case's tap
        // alone.
        openedLists.clear();
        tapRow(right(), "101");
        ASSERT_EQ(navigation->viewControllers().size(), 2);

        navigation->popViewController(false);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        // The reloads of the reappearance have all ended.
        ASSERT_TRUE(waitForColumnsOf("100"));
        // Moves the clock on, so that anything still waiting for its time would run and open its
        // list before the checks.
        home.clock().advance(2.0);
        settle();
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "no list opens again";
        EXPECT_EQ(navigation->topViewController(), page);
        EXPECT_TRUE(page->view()->isVisible());
        EXPECT_EQ(openedLists, QStringList{"101"});
        EXPECT_EQ(page->selectedCategory()->categoryId(), "100");
        EXPECT_EQ(rowIds(right()), (QStringList{"102", "101", "103"}));
    }
}

// The choice is made while the tree is still being fetched. When the tree arrives, the page must
// keep it and not fall back to the first main category.
TEST_F(ColdStartTabletStartPageTest, WithoutATreeTheColumnsWaitAndAChoiceMadeMeanwhileIsKept)
{
    ASSERT_FALSE(MZRShopCategory::rootCategory());
    showPage();
    EXPECT_TRUE(isShowingActivityIndicator(*page));
    EXPECT_TRUE(rowIds(left()).isEmpty());
    EXPECT_TRUE(sectionIds(middle()).isEmpty());
    EXPECT_TRUE(rowIds(right()).isEmpty());
    // There is no tree to look the category up in, so it is made from an id and a name.
    EXPECT_TRUE(page->setValueForKey("selectedCategory",
                                     QVariant::fromValue(MZRShopCategory::categoryWithIdAndName("200", "eBooks"))));

    ASSERT_TRUE(waitForColumnsOf("200"));
    // Counts the requests for the tree at depth 3: neither the early choice nor the filling of the
    // columns may ask for it again.
    EXPECT_EQ(treeRequestsWithDepth(3), 1u);
    EXPECT_FALSE(isShowingActivityIndicator(*page));
    // The left column finds its row through the selected category, although that object was made
    // before the tree existed.
    EXPECT_EQ(left().tableView()->indexPathForSelectedRow(), left().indexPathForCategory(page->selectedCategory()));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "200");
    EXPECT_EQ(rowIds(right()), (QStringList{"202", "201"}));
}

// The tree that comes while another screen is in front is not heard: back on the page,
// its loading cover goes and the columns fill.
TEST_F(ColdStartTabletStartPageTest, ATreeThatCameWhileThePageWasAwayShowsWhenItIsBack)
{
    showPage();
    ASSERT_TRUE(isShowingActivityIndicator(*page));
    navigation->pushViewController(new platform::ui::ViewController, false);
    // Watches the root category itself, because the covered page gives no sign when the tree
    // comes.
    ASSERT_TRUE(waitFor([] { return bool(MZRShopCategory::rootCategory()); }));
    settle();
    navigation->popViewController(false);
    window.layoutIfNeeded();
    // Checked right after the pop and a layout, without waiting: the cover has to go with the
    // reappearance itself.
    EXPECT_FALSE(isShowingActivityIndicator(*page));
    EXPECT_TRUE(waitForColumnsOf("100"));
}

TEST_F(ColdStartTabletStartPageTest, AFailedTreeShowsTheOfflineAlertAboveTheColumnsWhoseRetryLoadsTheTree)
{
    // The tree request and its resend fail.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    showPage();
    // The first loading also counts as over when it has failed, and by then the alert has to be
    // there.
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *page->floatingAlertsViewController();
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);
    // Subviews are listed from back to front, so the higher index lies on top.
    const QList<platform::ui::View*> layers = page->view()->subviews();
    EXPECT_GT(layers.indexOf(alerts.view()), layers.indexOf(page->contentView())) << "the alert lies above the columns";
    EXPECT_FALSE(isShowingActivityIndicator(*page));
    EXPECT_TRUE(rowIds(left()).isEmpty());
    EXPECT_TRUE(rowIds(right()).isEmpty());

    // The retry loads the tree itself (the bootstrap is fresh, so the set-up would not);
    // the indicator shows only while it starts.
    const std::size_t treeRequests = treeRequestsWithDepth(3);
    // Hears the start of the retry through the page, and looks at the indicator then.
    struct Watcher : GVKFloatingAlertsViewControllerDelegate {
        // Set by the test before use. The watcher stands between the alerts and the page and
        // passes both calls on, so the page acts as it would without it.
        MZRWebShopViewController_iPad* page = nullptr;
        bool indicatorWhileStarting = false;
        void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                            const std::shared_ptr<GVKFloatingAlertAction>& action) override
        {
            // The page is called first, since it puts the indicator up in this call; looking
            // earlier would find none.
            page->willExecuteFloatingAlertAction(controller, action);
            indicatorWhileStarting = isShowingActivityIndicator(*page);
        }
        void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                           const std::shared_ptr<GVKFloatingAlertAction>& action) override
        {
            page->didExecuteFloatingAlertAction(controller, action);
        }
    } watcher;
    watcher.page = page;
    // The watcher is a local object, so it is the delegate for this one action only and the page
    // takes over again right after.
    alerts.setDelegate(&watcher);
    // The first action of the only alert is the retry. The call returns before the tree has come,
    // so the checks after it see the indicator gone and the alert still up.
    alerts.performFloatingAlertAction(alerts.floatingAlerts().first().actions().first());
    alerts.setDelegate(page);
    EXPECT_TRUE(watcher.indicatorWhileStarting);
    EXPECT_FALSE(isShowingActivityIndicator(*page));
    EXPECT_EQ(alerts.floatingAlerts().size(), 1) << "until the tree has come";

    ASSERT_TRUE(waitForColumnsOf("100"));
    // Exactly one request more than before the retry.
    EXPECT_EQ(treeRequestsWithDepth(3), treeRequests + 1);
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty());
    EXPECT_FALSE(rowIds(left()).isEmpty());
}

TEST_F(ColdStartTabletStartPageTest, ATreeThatCameWhileThePageWasAwayEndsItsAlertWhenItShowsAgain)
{
    // The two faults are used up by the page's own request and its resend, so the load started
    // later in this test succeeds.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    showPage();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);

    // Another screen loads the tree while this one is covered and hears nothing.
    navigation->pushViewController(new platform::ui::ViewController, false);
    bool loaded = false;
    // Loads the tree from outside the page, so `loaded` turns true only on success and the wait
    // cannot end on another failure.
    MZRBackendService::initCategoryTreeWithCompletion([&loaded](bool success, const platform::Error&) { loaded = success; });
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    // The alert is still there although the tree has arrived, as the covered page has not heard of
    // it.
    EXPECT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);

    navigation->popViewController(false);
    // No wait comes before this check: the alert has to end with the page's appearance, before its
    // columns are filled.
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
    ASSERT_TRUE(waitForColumnsOf("100"));
}
