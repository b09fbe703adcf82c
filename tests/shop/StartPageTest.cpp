/*
 * Drives the shop's start page against the local backend: a header of main categories over a table
 * that lists the children of the chosen one. Two tests work on the header's layout and choice
 * alone; the others put the whole page into a window and run the event loop until its rows or its
 * alert are there. A choice made in the header, by key or by the first load decides the table's
 * root category, and the tests read the result from section ids, page views, alerts and request
 * counts. The warm fixture starts with the tree loaded, the cold one without, so that loading,
 * failure and retry can be watched. Waiting comes before checking, since the tree and the rows
 * arrive through the event loop.
 */
#include "ShopFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRPageTracking.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoriesTableViewController.h"
#include "MZRWebShopCategoryTreeLoader.h"
#include "MZRWebShopMainCategoryCollectionViewCell.h"
#include "MZRWebShopMainCategoryCollectionViewLayout.h"
#include "MZRWebShopMainCategoryTableHeaderView.h"
#include "MZRWebShopMainCategoryTableHeaderViewDelegate.h"
#include "MZRWebShopScreens.h"
#include "MZRScreenRegistry.h"
#include "MZRWebShopViewController.h"

#include "TestSupport.h"

#include "analytics/PageTrackingClient.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <optional>

using platform::ui::IndexPath;
using CategoryPtr = std::shared_ptr<MZRShopCategory>;

namespace {

// The page views as the tracking client gets them, without the tenant's prefix.
class RecordingTrackingClient : public platform::analytics::PageTrackingClient {
public:
    // Cuts the content id after its first dot, so "x.sortiment.ebooks.kategorien" is kept as
    // "sortiment.ebooks.kategorien". An id without a dot would be recorded as an empty string, so
    // a stray page view still changes the list's size.
    void trackPage(const QString& contentId, const QVariantMap&) override { pages << contentId.section(u'.', 1); }
    QStringList pages;
};

// Keeps the ids in the order the header reports them, repeats included, so a test can tell a
// choice that was reported again from one that was not. Changes of size are ignored here; the
// layout test reads the frame instead.
struct HeaderRecorder : MZRWebShopMainCategoryTableHeaderViewDelegate {
    void didSelectCategory(MZRWebShopMainCategoryTableHeaderView&, const CategoryPtr& category) override
    {
        selections << category->categoryId();
    }
    void webShopMainCategoryTableHeaderViewSizeDidChange(MZRWebShopMainCategoryTableHeaderView&) override {}
    QStringList selections;
};

// Comparing ids rather than pointers gives readable failures and keeps the order, which is part of
// what the tests check.
QStringList ids(const std::vector<CategoryPtr>& categories)
{
    QStringList list;
    for (const auto& category : categories)
        list << category->categoryId();
    return list;
}

// Reads the table's data source rather than its cells, so rows scrolled out of view count too.
// Each row has to hold a CategoryPtr: any other variant converts to a null pointer, which is
// dereferenced here.
QList<QStringList> sectionIds(MZRWebShopCategoriesTableViewController& table)
{
    QList<QStringList> sections;
    for (const QVariant& section : table.nestedCategoryDataSource()->displayData()) {
        QStringList rows;
        for (const QVariant& row : section.toList())
            rows << row.value<CategoryPtr>()->categoryId();
        sections << rows;
    }
    return sections;
}

// An indicator may exist for the screen without being visible, so it counts as showing only while
// its container sits in a superview.
bool isShowingActivityIndicator(platform::ui::ViewController& screen)
{
    const auto* indicator = MZRViewControllerActivityIndicator::existingFor(screen);
    return indicator && indicator->activityIndicatorContainerView() && indicator->activityIndicatorContainerView()->superview();
}

// Asks the layout for its attributes instead of asking for cells, so items without a cell on
// screen are measured too. The frames are in the collection view's content coordinates, where the
// first item starts at 0, 0 and the insets are not included.
QList<QRectF> cellFrames(MZRWebShopMainCategoryTableHeaderView& header)
{
    QList<QRectF> frames;
    platform::ui::CollectionView* view = header.mainCategoryCollectionView();
    for (qsizetype item = 0; item < qsizetype(header.dataSource().size()); ++item)
        frames << view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0))->frame;
    return frames;
}

// Turns with the window, as the root tab bar does.
class TurningNavigationController : public platform::ui::NavigationController {
public:
    using NavigationController::NavigationController;
    // Without landscape in this mask the window's rotation would have no screen that agrees to
    // turn, and the landscape test relies on it.
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMaskAllButUpsideDown; }
};

// Holds the page and its navigation controller as plain pointers that no test deletes. They are
// set by showPage() or by the test itself, and table(), header() and waitForRowsOf() dereference
// page, so they may be called only after that.
class StartPageTest : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // The recorder is in place before a test can show the page, so the page view of the first
        // load is caught as well. The client it replaces is kept for TearDown().
        previousClient = platform::analytics::PageTrackingClient::setShared(tracking);
    }
    void TearDown() override
    {
        // The recorder is taken out before the base class settles the event loop and empties the
        // window, so page views sent during that go to the previous client.
        platform::analytics::PageTrackingClient::setShared(previousClient);
        ShopTest::TearDown();
    }

    // The phone's shop tab, as the tab bar makes it.
    MZRWebShopViewController* showPage()
    {
        // The registry creates the screen by name, so the screens have to be registered first. The
        // cast yields null if the name gives another type.
        MZRWebShopScreens::registerTabScreens();
        page = qobject_cast<MZRWebShopViewController*>(MZRScreenRegistry::create("MZRWebShopViewController"));
        EXPECT_TRUE(page);
        navigation = new TurningNavigationController(page);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        return page;
    }
    MZRWebShopCategoriesTableViewController& table() { return *page->contentViewController(); }
    MZRWebShopMainCategoryTableHeaderView& header() { return *table().tableHeaderView(); }
    // Until the rows of the chosen main category are in.
    bool waitForRowsOf(const QString& mainCategoryId)
    {
        // Both conditions are needed: the root category can already be the wanted one while its
        // rows are still loading, and a page that has finished loading may still show the category
        // chosen before.
        const bool arrived = waitFor([&] {
            return table().rootCategory() && table().rootCategory()->categoryId() == mainCategoryId && !page->isLoadingFirstContent();
        });
        // Settling and laying out run even if the wait failed, so that row rectangles and offsets
        // read afterwards belong to the current rows and not to an earlier layout pass.
        settle();
        table().tableView()->layoutIfNeeded();
        return arrived;
    }

    std::shared_ptr<RecordingTrackingClient> tracking = std::make_shared<RecordingTrackingClient>();
    std::shared_ptr<platform::analytics::PageTrackingClient> previousClient;
    MZRWebShopViewController* page = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
};

class ColdStartPageTest : public StartPageTest {
protected:
    // The flag has to be set in the constructor, because SetUp() reads it to decide whether to
    // load the tree and runs after construction.
    ColdStartPageTest() { coldStart = true; }
};

} // namespace

// Calls the alignment as a plain function on frames, without a view. In the wrapped case the first
// line becomes 0 and 200 + 10 = 210; the third item has another y, so it starts again at 0, and
// the fourth lands at 100 + 10 = 110. Only x changes: sizes and line positions stay as the flow
// layout set them.
TEST(MainCategoryLayout, ItemsOfALineFollowEachOtherAndEachLineStartsAtTheLeft)
{
    struct Case {
        const char* name;
        QList<QRectF> flowFrames;
        QList<QRectF> aligned;
    };
    // Flow frames as a justifying flow layout spreads them over a 355-point line.
    const std::vector<Case> cases{
        {"one line",
         {{0, 0, 50, 27}, {150, 0, 60, 27}, {315, 0, 40, 27}},
         {{0, 0, 50, 27}, {60, 0, 60, 27}, {130, 0, 40, 27}}},
        {"wrapped",
         {{0, 0, 200, 27}, {305, 0, 50, 27}, {0, 31, 100, 27}, {275, 31, 80, 27}},
         {{0, 0, 200, 27}, {210, 0, 50, 27}, {0, 31, 100, 27}, {110, 31, 80, 27}}},
        {"an item as wide as the line", {{0, 0, 355, 27}, {0, 31, 20, 27}}, {{0, 0, 355, 27}, {0, 31, 20, 27}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MZRWebShopMainCategoryCollectionViewLayout::leftAlignedFrames(c.flowFrames, 355, 10), c.aligned);
    }
}

// Checks each item against the one before it: on the same y it follows after a gap of 10, on a new
// y it starts at 0 and 31 points lower. The two widths are those of the phone window upright and
// turned.
TEST_F(StartPageTest, TheHeaderWrapsTheMainCategoriesLikeWordsAndTakesTheHeightOfItsLines)
{
    for (const double width : {375.0, 667.0}) {
        SCOPED_TRACE(width);
        MZRWebShopMainCategoryTableHeaderView header(QRectF(0, 0, width, 0));
        header.setDataSource(MZRShopCategory::rootCategory()->subCategories());
        const QList<QRectF> frames = cellFrames(header);
        // The checks below take the first frame and index the rest, so a wrong count has to stop
        // the test here.
        ASSERT_EQ(frames.size(), qsizetype(MZRShopCategory::rootCategory()->subCategories().size()));
        int lines = 1;
        EXPECT_EQ(frames.first().topLeft(), QPointF(0, 0));
        for (qsizetype i = 1; i < frames.size(); ++i) {
            const QRectF previous = frames.at(i - 1), frame = frames.at(i);
            EXPECT_EQ(frame.height(), 27);
            // Frames start after the left inset of 10, so the line is 20 points narrower than the
            // header: 355 for a width of 375.
            EXPECT_LE(frame.right(), width - 20) << "within the left and right insets";
            if (frame.y() == previous.y()) {
                EXPECT_EQ(frame.x(), previous.right() + 10) << i;
            } else {
                ++lines;
                EXPECT_EQ(frame.x(), 0) << i;
                EXPECT_EQ(frame.y(), previous.y() + 27 + 4) << "4 points between lines";
            }
        }
        EXPECT_GT(lines, 1) << "the main categories do not fit one line";
        // The height is the top inset of 10, 27 for each line, 4 for each gap between lines and 5
        // at the bottom. Three lines give 10 + 81 + 8 + 5 = 104.
        EXPECT_EQ(header.frame().size(), QSizeF(width, 10 + lines * 27 + (lines - 1) * 4 + 5));
        // At rest the content is offset by the negative insets, which puts the first item 10
        // points in from the left and from the top.
        EXPECT_EQ(header.mainCategoryCollectionView()->contentOffset(), QPointF(-10, -10));
    }
}

TEST_F(StartPageTest, ANewListKeepsTheChosenMainCategoryWhileItIsListedAndAnEmptyOneTellsNobody)
{
    // The recorder is declared before the header, so it is destroyed after it and the header's
    // delegate pointer does not outlive its target.
    HeaderRecorder recorder;
    MZRWebShopMainCategoryTableHeaderView header(QRectF(0, 0, 375, 0));
    header.setDelegate(&recorder);
    std::vector<CategoryPtr> mains = MZRShopCategory::rootCategory()->subCategories();
    // The steps below use the first three main categories by index.
    ASSERT_GE(mains.size(), 3u);

    header.setDataSource(mains);
    EXPECT_EQ(recorder.selections, QStringList{mains[0]->categoryId()}) << "the first is chosen";
    header.setSelectedCategory(mains[2]);
    EXPECT_EQ(header.selectedCategory(), mains[2]);

    // The same list again, and one without the first: the chosen one stays.
    recorder.selections.clear();
    header.setDataSource(std::vector<CategoryPtr>(mains.begin() + 1, mains.end()));
    // The kept category is reported again although the choice is the same, so a delegate hears of
    // each new non-empty list. It moved from index 2 to index 1 because the first item is gone.
    EXPECT_EQ(recorder.selections, QStringList{mains[2]->categoryId()});
    EXPECT_EQ(header.mainCategoryCollectionView()->indexPathsForSelectedItems(), QList{IndexPath::forItem(1, 0)});

    // A list without it: its first.
    recorder.selections.clear();
    header.setDataSource({mains[1], mains[0]});
    EXPECT_EQ(recorder.selections, QStringList{mains[1]->categoryId()});

    // Nothing listed, or a category that is not listed: nothing changes, nobody hears.
    recorder.selections.clear();
    header.setSelectedCategory(mains[2]);
    // This category has the id and name of a listed one but is an object of its own. The choice
    // stays at mains[1], so being listed goes by the object and not by its id.
    header.setSelectedCategory(MZRShopCategory::categoryWithIdAndName(mains[0]->categoryId(), mains[0]->name()));
    header.setDataSource({});
    EXPECT_TRUE(recorder.selections.isEmpty());
    // The empty list leaves the last choice in place, so the selected category can be one that the
    // header no longer lists.
    EXPECT_EQ(header.selectedCategory(), mains[1]);
}

TEST_F(ColdStartPageTest, TheShopTabLoadsTheTreeThenChoosesTheFirstMainCategoryAndShowsItsRows)
{
    // Makes sure that the page has to load the tree itself; with a tree already there the
    // indicator and request checks below would prove nothing.
    ASSERT_FALSE(MZRShopCategory::rootCategory());
    showPage();
    EXPECT_EQ(page->title(), "Shop");
    EXPECT_TRUE(isShowingActivityIndicator(table()));
    EXPECT_TRUE(page->isLoadingFirstContent());
    // Before the tree, a preselection has nothing to choose from and is dropped.
    EXPECT_TRUE(page->setValueForKey("selectedCategory",
                                     QVariant::fromValue(MZRShopCategory::categoryWithIdAndName("200", "eBooks"))));

    ASSERT_TRUE(waitForRowsOf("100"));
    // A second request would mean that the page and another part of the start both loaded the
    // tree.
    EXPECT_EQ(treeRequestsWithDepth(3), 1u);
    EXPECT_FALSE(isShowingActivityIndicator(table()));
    EXPECT_EQ(ids(header().dataSource()), ids(MZRShopCategory::rootCategory()->subCategories()));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "100");
    // The table shows two sections for a main category: the first holds 110, the second its other
    // subcategories in the order the backend lists them, which is not the order of their ids.
    EXPECT_EQ(sectionIds(table()), (QList<QStringList>{{"110"}, {"102", "101", "103"}}));
    // One entry also shows that the preselection dropped above sent no page view of its own.
    EXPECT_EQ(tracking->pages, QStringList{"sortiment.bücher.kategorien"}) << "the name in lower case, letters kept";
    auto* cell = qobject_cast<MZRWebShopMainCategoryCollectionViewCell*>(
        header().mainCategoryCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->selectedBackground()->frame().height(), 2);
    EXPECT_EQ(table().tableView()->tableHeaderView(), &header());
    EXPECT_GE(table().tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).top(), header().frame().bottom())
        << "the rows start below the header's last line";
    testsupport::screenshot(&window, testsupport::screenshotPath("shop-start-page.png"));

    // A shorter list of main categories: the rows move up to the header's new height.
    const auto mains = MZRShopCategory::rootCategory()->subCategories();
    // Two main categories fit one line, so the header shrinks to 10 + 27 + 5 = 42 points. The
    // table has to take up the new height, or a gap would stay above the first row.
    header().setDataSource({mains.at(0), mains.at(1)});
    table().tableView()->layoutIfNeeded();
    EXPECT_EQ(header().frame().height(), 10 + 27 + 5);
    EXPECT_EQ(table().tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).top(), header().frame().bottom());
}

// Another screen (the inspiration page's categories) chooses a main category before the
// shop tab has ever appeared, with the tree loaded: the tab shows that category's rows.
TEST_F(StartPageTest, AMainCategoryChosenBeforeTheTabFirstAppearsIsTheOneItShows)
{
    // Does the steps of showPage() by hand, because the category has to be set between creating
    // the page and putting it into the window.
    MZRWebShopScreens::registerTabScreens();
    page = qobject_cast<MZRWebShopViewController*>(MZRScreenRegistry::create("MZRWebShopViewController"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("200"))));
    navigation = new TurningNavigationController(page);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    ASSERT_TRUE(waitForRowsOf("200"));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "200");
    // A single page view shows that the page did not choose the first main category before it
    // turned to the one handed in.
    EXPECT_EQ(tracking->pages.size(), 1) << tracking->pages.join(u' ').toStdString();
}

// The tree made again (another shop country) while the tab is away: a main category
// chosen from the new tree before the tab is back is the one it shows.
TEST_F(StartPageTest, AMainCategoryOfATreeMadeAgainWhileTheTabWasAwayIsTheOneItShows)
{
    showPage();
    ASSERT_TRUE(waitForRowsOf("100"));
    // Covers the page without an animation, so it is away at once and the tree is replaced behind
    // it.
    navigation->pushViewController(new platform::ui::ViewController, false);
    // Holding the old object keeps it alive, so its address cannot be reused and the comparison
    // with the new one below is meaningful.
    const auto before = MZRShopCategory::findCategoryWithID("200");
    bool treeDone = false;
    MZRBackendService::initCategoryTreeWithCompletion([&treeDone](bool, const platform::Error&) { treeDone = true; });
    // The new category can be looked up only once the new tree is there; an earlier lookup would
    // find the old object.
    ASSERT_TRUE(waitFor([&] { return treeDone; }));
    const auto chosen = MZRShopCategory::findCategoryWithID("200");
    ASSERT_TRUE(chosen);
    ASSERT_NE(chosen, before) << "the tree's objects are new";
    // The header still lists the objects of the old tree at this point, so the page has to take
    // the choice along until it shows the new ones.
    ASSERT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(chosen)));
    navigation->popViewController(false);
    window.layoutIfNeeded();
    ASSERT_TRUE(waitForRowsOf("200"));
    EXPECT_EQ(page->selectedCategory()->categoryId(), "200");
}

TEST_F(StartPageTest, ChoosingAnotherMainCategoryReportsItsPageViewAndReloadsTheRows)
{
    showPage();
    ASSERT_TRUE(waitForRowsOf("100"));
    // Drops the page view of the first load, so the list holds only what the steps below cause.
    tracking->pages.clear();

    // The chosen one again: nothing.
    header().didSelectItemAtIndexPath(*header().mainCategoryCollectionView(), IndexPath::forItem(0, 0));
    EXPECT_TRUE(tracking->pages.isEmpty());

    // By the key other screens use; a category that is not a main category changes nothing.
    page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("101")));
    // 101 is a row under 100 and not a main category, so the page keeps 100 and its rows.
    EXPECT_EQ(page->selectedCategory()->categoryId(), "100");
    EXPECT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("200"))));
    ASSERT_TRUE(waitForRowsOf("200"));
    EXPECT_EQ(page->valueForKey("selectedCategory").value<CategoryPtr>()->categoryId(), "200");
    EXPECT_EQ(sectionIds(table()), (QList<QStringList>{{"202", "201"}}));
    EXPECT_EQ(tracking->pages, QStringList{"sortiment.ebooks.kategorien"});

    // A tap on another one.
    header().didSelectItemAtIndexPath(*header().mainCategoryCollectionView(), IndexPath::forItem(0, 0));
    ASSERT_TRUE(waitForRowsOf("100"));
    // The list was not cleared in between, so it also proves that each of the two changes was
    // reported once and in order.
    EXPECT_EQ(tracking->pages, (QStringList{"sortiment.ebooks.kategorien", "sortiment.bücher.kategorien"}));
}

// A main category handed in from another tab (an inspiration tile) while the list was
// scrolled down shows its rows from the top, under the header that names it.
TEST_F(StartPageTest, AMainCategoryHandedInWhileScrolledDownShowsItsRowsFromTheTop)
{
    showPage();
    ASSERT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("1001"))));
    ASSERT_TRUE(waitForRowsOf("1001"));
    platform::ui::TableView& rows = *table().tableView();
    // The top position is the negative of the top inset: with an inset of 64 the offset at rest
    // would be -64, not 0.
    const double top = -rows.contentInset().top();
    rows.setContentOffset(QPointF(0, top + 800));
    // If the list were too short to scroll this far, it would already stand near its top and the
    // final check would pass without any reset.
    ASSERT_EQ(rows.contentOffset().y(), top + 800) << "the list is long enough to scroll";
    ASSERT_TRUE(page->setValueForKey("selectedCategory", QVariant::fromValue(MZRShopCategory::findCategoryWithID("1002"))));
    ASSERT_TRUE(waitForRowsOf("1002"));
    // A short new list could pull the offset back by itself. With this much content left, the
    // return to the top has to come from the change of category.
    ASSERT_GT(rows.contentSize().height(), rows.bounds().height() + 800) << "the new list is as long";
    EXPECT_EQ(rows.contentOffset(), QPointF(0, top));
}

TEST_F(StartPageTest, ARowOpensItsCategorysListAndAnythingElsePushesNothing)
{
    showPage();
    ASSERT_TRUE(waitForRowsOf("100"));
    // Row 1 of section 1 is 101, the second entry of 102, 101, 103.
    table().selectIndexPath(IndexPath::forRow(1, 1));
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(navigation->topViewController()->title(), "Romane");

    navigation->popViewController(false);
    // Calls the page's handler directly with a string, which converts to a null category. The
    // count stays at 1, the page alone, after the pop.
    page->didSelectCategory(table(), QVariant(QStringLiteral("not a category")));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(StartPageTest, TurningToLandscapeHidesTheSubcategoriesAndTheHeaderTakesFewerLines)
{
    showPage();
    ASSERT_TRUE(waitForRowsOf("100"));
    // Kept to compare with both turns: less in landscape, and exactly this again when upright.
    const double portraitHeight = header().frame().height();
    ASSERT_EQ(sectionIds(table()).size(), 2);

    ASSERT_TRUE(window.rotate());
    // The turn changes the sections and the header's height, so the event loop and a layout pass
    // have to run before the rectangles are read.
    settle();
    table().tableView()->layoutIfNeeded();
    // The section with 110 stays and the one with 102, 101 and 103 goes.
    EXPECT_EQ(sectionIds(table()), (QList<QStringList>{{"110"}}));
    EXPECT_LT(header().frame().height(), portraitHeight);
    EXPECT_EQ(header().frame().width(), table().tableView()->bounds().width());
    EXPECT_EQ(table().tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).top(), header().frame().bottom())
        << "the rows move up to the shorter header";

    // The second turn goes back to portrait and shows that the hidden section was not lost.
    ASSERT_TRUE(window.rotate());
    settle();
    table().tableView()->layoutIfNeeded();
    EXPECT_EQ(sectionIds(table()).size(), 2);
    EXPECT_EQ(header().frame().height(), portraitHeight);
}

// The failure of a tree asked for while one is built (a switch to another shop that failed
// and was taken back) leaves the page shown as it is: no alert whose retry loads no tree.
TEST_F(StartPageTest, ATreeFailureWhileATreeIsBuiltLeavesThePageWithoutAlert)
{
    showPage();
    ASSERT_TRUE(waitForRowsOf("100"));
    const auto sections = sectionIds(table());
    // Posts the loader's failure notification by hand, so the page hears of an error while its
    // tree stays in place. The error is the platform's code for a missing internet connection,
    // which would otherwise call for the offline alert.
    platform::NotificationCenter::defaultCenter().post(
        MZRCategoryTreeLoadingFinishedNotification, nullptr,
        {{MZRNotificationErrorKey, QVariant::fromValue(platform::Error(QStringLiteral("NSURLErrorDomain"), -1009))}});
    // The checks below expect that nothing happened, so anything the notification set off has to
    // run first.
    settle();
    EXPECT_TRUE(table().floatingAlertsViewController()->floatingAlerts().isEmpty());
    EXPECT_EQ(sectionIds(table()), sections);
    EXPECT_FALSE(isShowingActivityIndicator(table()));
}

TEST_F(ColdStartPageTest, AFailedTreeShowsTheLoadErrorAlertWhoseRetryLoadsTheTree)
{
    // The tree request and its resend fail.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    showPage();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *table().floatingAlertsViewController();
    // The list must not be empty, since its first alert is read next.
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);
    EXPECT_EQ(alerts.floatingAlerts().first().title(), platform::localizedString(QStringLiteral("offline_no_service_title")))
        << "the server answered: no lost connection";
    EXPECT_FALSE(isShowingActivityIndicator(table()));
    EXPECT_TRUE(header().dataSource().empty());

    // The retry loads the tree itself: the bootstrap is fresh, so the set-up would not.
    const std::size_t treeRequests = treeRequestsWithDepth(3);
    // Takes a copy of the action, which stays valid even if performing it removes its alert from
    // the list.
    const auto retry = alerts.floatingAlerts().first().actions().first();
    alerts.performFloatingAlertAction(retry);
    EXPECT_TRUE(isShowingActivityIndicator(table()));
    ASSERT_TRUE(waitForRowsOf("100"));
    EXPECT_EQ(treeRequestsWithDepth(3), treeRequests + 1);
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty());
    EXPECT_FALSE(isShowingActivityIndicator(table()));
    EXPECT_FALSE(header().dataSource().empty());
}

// The shop tab first on the bar appears before the first activation has set up: the
// bootstrap document is on disk, none read yet, and nobody logged in, so the set-up asks
// for the tree as soon as it starts.
TEST_F(ColdStartPageTest, ATabShownBeforeTheSetUpLeavesTheTreeToItAndTakesItsTree)
{
    MZRBootstrap::setApplicationBootstrap(nullptr);
    MZRMandant::setApplicationMandant(nullptr);
    // Listens before the set-up starts, so its finishing notification cannot be missed.
    servicetest::NotificationRecorder finished(MZRBackendLoadingFinishedNotification);
    showPage();
    EXPECT_TRUE(isShowingActivityIndicator(table()));
    EXPECT_TRUE(page->isLoadingFirstContent());

    MZRBackendService::setupBackend();
    ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
    EXPECT_TRUE(finished.last().userInfo.value(MZRNotificationResultsKey).toBool()) << "the set-up has its tree";
    ASSERT_TRUE(waitForRowsOf("100"));
    // One request for page and set-up together: the page waited for the set-up's tree instead of
    // asking for its own.
    EXPECT_EQ(treeRequestsWithDepth(3), 1u);
    EXPECT_TRUE(table().categoryTreeLoader()->offlineAlertIdentifier().isEmpty()) << "no failure was ever shown";
    EXPECT_FALSE(isShowingActivityIndicator(table()));
}

TEST_F(ColdStartPageTest, WithoutABootstrapDocumentTheRetrySetsUpAgainAndFillsThePage)
{
    // A start that never reached the bootstrap: nothing is loaded.
    MZRBootstrap::resetBootstrap();
    MZRMandant::setApplicationMandant(nullptr);
    // Drops the connection rather than answering with an error, which is why the offline alert is
    // expected below.
    backend.addFault({.path = "/rest/bootstrap", .count = -1, .drop = true});
    showPage();
    MZRBackendService::setupBackend();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *table().floatingAlertsViewController();
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);
    // Builds a second alert with an empty retry block just to compare titles; its action is not
    // performed.
    EXPECT_EQ(alerts.floatingAlerts().first().title(), mzr_offlineFloatingAlertWithRetryActionBlock({}).title());
    EXPECT_FALSE(isShowingActivityIndicator(table()));

    // The fault has to go before the retry, or the set-up would fail at the bootstrap again.
    backend.clearFaults();
    const auto retry = alerts.floatingAlerts().first().actions().first();
    alerts.performFloatingAlertAction(retry);
    EXPECT_TRUE(isShowingActivityIndicator(table()));
    ASSERT_TRUE(waitFor([] { return !MZRBackendService::isSetupRunning(); }));
    ASSERT_TRUE(waitForRowsOf("100"));
    // The bootstrap was reset above, so its presence shows that the retry ran the whole set-up and
    // not just the tree request.
    EXPECT_TRUE(MZRBootstrap::applicationBootstrap());
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty());
    EXPECT_FALSE(isShowingActivityIndicator(table()));
}

// A retry that fails another way replaces the alert, and the retry that loads takes it
// away: no alert of an earlier failure stays over the loaded page.
TEST_F(ColdStartPageTest, ARetryThatFailsAnotherWayShowsOneAlertAndTheLoadTakesItAway)
{
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .drop = true});
    showPage();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *table().floatingAlertsViewController();
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);
    const QString offline = alerts.floatingAlerts().first().title();

    backend.clearFaults();
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    alerts.performFloatingAlertAction(alerts.floatingAlerts().first().actions().first());
    // Finds the first alert whose title is not the offline one, or nothing while only that one is
    // shown. Waiting for it is surer than waiting for an alert, since the old one is still listed
    // when the retry starts.
    const auto serviceAlert = [&]() -> std::optional<GVKFloatingAlert> {
        for (const GVKFloatingAlert& alert : alerts.floatingAlerts())
            if (alert.title() != offline)
                return alert;
        return std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return serviceAlert().has_value(); }));
    EXPECT_EQ(alerts.floatingAlerts().size(), 1) << "the server answered: the lost connection's alert goes";

    backend.clearFaults();
    // The temporary optional lives until the end of this statement, so the action taken from its
    // alert stays valid during the call.
    alerts.performFloatingAlertAction(serviceAlert()->actions().first());
    ASSERT_TRUE(waitForRowsOf("100"));
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty());
}

// Same course as with the status 500, but without any answer, so both the title and the message
// have to speak of the lost connection.
TEST_F(ColdStartPageTest, ATreeThatGotNoAnswerShowsTheOfflineAlert)
{
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .drop = true});
    showPage();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *table().floatingAlertsViewController();
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);
    EXPECT_EQ(alerts.floatingAlerts().first().title(), mzr_offlineFloatingAlertWithRetryActionBlock({}).title());
    EXPECT_EQ(alerts.floatingAlerts().first().message(), platform::localizedString(QStringLiteral("offline_no_connection_message")));
}

TEST_F(ColdStartPageTest, ATreeThatCameWhileThePageWasCoveredEndsItsAlertWhenItShowsAgain)
{
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    showPage();
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingFirstContent(); }));
    GVKFloatingAlertsViewController& alerts = *table().floatingAlertsViewController();
    ASSERT_EQ(alerts.floatingAlerts().size(), 1);

    // Another screen loads the tree while this one is covered and hears nothing.
    navigation->pushViewController(new platform::ui::ViewController, false);
    bool loaded = false;
    // The flag takes the success value, so a failed load lets the wait run out instead of passing
    // as done. The fault covered two requests, which the page's own attempt and its resend used
    // up.
    MZRBackendService::initCategoryTreeWithCompletion([&loaded](bool success, const platform::Error&) { loaded = success; });
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    // The alert is still there because the covered page has not taken notice of the new tree; that
    // makes the check after the pop meaningful.
    EXPECT_EQ(alerts.floatingAlerts().size(), 1);

    navigation->popViewController(false);
    // Checked straight after the pop, before the event loop runs: the alert ends as the page
    // appears and does not wait for the rows.
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty()) << "no offline alert over a loaded tree";
    ASSERT_TRUE(waitForRowsOf("100"));
    EXPECT_TRUE(alerts.floatingAlerts().isEmpty());
    EXPECT_FALSE(isShowingActivityIndicator(table()));
}
