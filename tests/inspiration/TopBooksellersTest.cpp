/*
 * Runs the top booksellers list against the local backend, from the request to the rows, the
 * pushed profile and the tablet header. The tests call show(), which puts the list into a
 * navigation stack in a phone-sized window, and those that look at cells first wait until the data
 * source has 100 rows. Special answers are prepared with backend.addFault() before show(), since
 * showing the list sends the first request. The window holds the screens and is released before
 * the base fixture takes the tenant and the bootstrap away.
 */
#include "ArticleListFixture.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRAppearance.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRReviewer.h"
#include "MZRSideMenuTitleTableHeader.h"
#include "MZRTopBooksellerTableViewCell.h"
#include "MZRTopBooksellersTableViewController.h"
#include "MZRTopBooksellersTableViewDataSource.h"
#include "MZRWebService.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/DisclosureIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::NavigationController;
using platform::ui::TableViewCell;

const std::string kTopPath = "/rest/reviewers/top";

// Picks up what the list hands over instead of pushing.
class SelectionRecorder : public MZRTopBooksellersTableViewControllerDelegate {
public:
    void didSelectBookseller(MZRTopBooksellersTableViewController&, const std::shared_ptr<MZRReviewer>& bookseller) override
    {
        selected.push_back(bookseller);
    }
    std::vector<std::shared_ptr<MZRReviewer>> selected;
};

class TopBooksellersTest : public articlelists::ArticleListTest {
protected:
    // The screens go first, because the base TearDown() resets the bootstrap, the tenant and the
    // shared store that they may still use.
    void TearDown() override
    {
        window.reset();
        ArticleListTest::TearDown();
    }

    void show()
    {
        list = new MZRTopBooksellersTableViewController;
        navigation = new NavigationController(list);
        window = std::make_unique<platform::ui::Window>(QRectF(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // A spinner counts as shown when its container hangs in a view; an indicator that exists but
    // was taken out of its superview counts as hidden.
    bool spinnerShown() const
    {
        const auto* indicator = MZRViewControllerActivityIndicator::existingFor(*list);
        return indicator && indicator->activityIndicatorContainerView() && indicator->activityIndicatorContainerView()->superview();
    }
    qsizetype rows() const { return list->topBooksellersDataSource()->displayData().size(); }
    // Scrolling and layout come first, as a table holds cells just for the rows near the screen:
    // at 60 points a row, row 99 begins at 5940 points, far below the 667 points of the window.
    TableViewCell* cellAt(qsizetype row) const
    {
        list->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), platform::ui::CollectionView::ScrollPositionTop, false);
        list->tableView()->layoutIfNeeded();
        return list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
    }

    QPointer<MZRTopBooksellersTableViewController> list;
    QPointer<NavigationController> navigation;
    std::unique_ptr<platform::ui::Window> window;
};

TEST_F(TopBooksellersTest, RanksTheServersOrderWithTheTintedArrowOnEveryRow)
{
    show();
    ASSERT_TRUE(runUntil([&] { return rows() == 100; }));
    EXPECT_EQ(list->title(), platform::localizedString("inspiration_top_booksellers_title"));
    EXPECT_EQ(list->tableView()->rowHeight(), 60);
    ASSERT_EQ(backend.requestsTo(kTopPath).size(), 1u);

    const QStringList names{"Petra Sommerfeld", "Jonas Albrecht"};
    // The two names fix the server's order for the top rows; rows 2 and 99 are compared with the
    // data source alone, and the rank of row 99 must read "100.".
    for (int row : {0, 1, 2, 99}) {
        auto* cell = qobject_cast<MZRTopBooksellerTableViewCell*>(cellAt(row));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->rankLabel()->text(), QStringLiteral("%1.").arg(row + 1));
        const auto reviewer = list->topBooksellersDataSource()->booksellerAtRow(row);
        EXPECT_EQ(cell->nameLabel()->text(), reviewer->name());
        EXPECT_EQ(cell->cityLabel()->text(), reviewer->city());
        if (row < names.size()) {
            EXPECT_EQ(cell->nameLabel()->text(), names[row]);
        }
        auto* arrow = qobject_cast<platform::ui::DisclosureIndicatorView*>(cell->accessoryView());
        ASSERT_TRUE(arrow) << row;
        EXPECT_EQ(arrow->tintColor(), MZRAppearance::sharedInstance().globalTintColor());
        // The row's content reaches 15 points under the arrow's margin; the text stops short of the arrow.
        EXPECT_DOUBLE_EQ(cell->contentView()->frame().width(), arrow->frame().x() + 15);
        EXPECT_LE(cell->nameLabel()->frame().right(), arrow->frame().x());
        EXPECT_DOUBLE_EQ(cell->profileImageView()->cornerRadius(), cell->profileImageView()->bounds().width() / 2);
    }

    // A row of another cell gets the arrow too.
    list->tableView()->registerCellClass<TableViewCell>("Plain");
    list->topBooksellersDataSource()->setCellReuseIdentifier("Plain", IndexPath::forRow(1, 0));
    // The cells on screen were made under the old identifier; the reload makes row 1 ask for a
    // "Plain" cell.
    list->tableView()->reloadData();
    TableViewCell* plain = cellAt(1);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(qobject_cast<MZRTopBooksellerTableViewCell*>(plain));
    EXPECT_TRUE(qobject_cast<platform::ui::DisclosureIndicatorView*>(plain->accessoryView()));
}

TEST_F(TopBooksellersTest, ARowDeselectsAndOpensExactlyItsBookseller)
{
    show();
    ASSERT_TRUE(runUntil([&] { return rows() == 100; }));
    const IndexPath third = IndexPath::forRow(2, 0);
    const auto expected = list->topBooksellersDataSource()->booksellerAtRow(2);
    // The row is selected first so that the handler, called directly on the next line, has a
    // selection to clear.
    list->tableView()->selectRowAtIndexPath(third, false, platform::ui::CollectionView::ScrollPositionNone);
    list->didSelectRowAtIndexPath(*list->tableView(), third);
    EXPECT_TRUE(list->tableView()->indexPathForSelectedRow().isEmpty());
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    auto* profile = qobject_cast<MZRBooksellerProfileViewController*>(navigation->topViewController());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->reviewsDataSource()->reviewer(), expected);
    // Back to one screen, so that the count of 1 below proves that nothing was pushed.
    navigation->popToRootViewController(false);

    // A container as delegate gets the bookseller, and nothing is pushed.
    SelectionRecorder recorder;
    list->setDelegate(&recorder);
    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(0, 0));
    ASSERT_EQ(recorder.selected.size(), 1u);
    EXPECT_EQ(recorder.selected[0]->name(), "Petra Sommerfeld");
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    // The recorder is a local object and must not stay behind as delegate; given null, the list
    // acts as its own delegate.
    list->setDelegate(nullptr);
    EXPECT_EQ(list->delegate(), list.data());
}

TEST_F(TopBooksellersTest, AFailedRequestLeavesAnEmptyListWithoutAMessage)
{
    backend.addFault({.path = kTopPath, .status = 404});
    show();
    // The backend may count a request before its answer has been handled, so the vanished spinner
    // is the sign that the failure has reached the list.
    ASSERT_TRUE(runUntil([&] { return backend.requestsTo(kTopPath).size() == 1 && !spinnerShown(); }));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->floatingAlertsViewController()->floatingAlerts().isEmpty());
    EXPECT_FALSE(list->presentedViewController());

    // The next reload fills it.
    list->reloadData();
    ASSERT_TRUE(runUntil([&] { return rows() == 100; }));
}

// The two answers differ in size, so the row count names the winner: 1 row if the late answer were
// taken, 100 if the newer one stays.
TEST_F(TopBooksellersTest, OnlyTheLatestRequestFillsTheList)
{
    // The first answer, a single bookseller, comes after the second.
    backend.addFault({.path = kTopPath, .delayMs = 400, .body = R"({"bewerterProfile":[{"identNr":5,"name":"Spät"}]})"});
    // The count is static and not tied to this test, so the wait below compares with its starting
    // value and not with 0.
    const int requestsBefore = MZRWebService::networkActivityCount();
    show();
    // The second request leaves while the first is held at the server, so it is answered first.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kTopPath) == 1; }));
    list->reloadData();
    // Both answers are in once no request of this test is out.
    ASSERT_TRUE(runUntil([&] {
        return backend.requestsTo(kTopPath).size() == 2 && MZRWebService::networkActivityCount() == requestsBefore;
    }));
    // An answer that has left the network may still wait in the main queue, and the late one must
    // have had its chance before the rows are counted.
    testsupport::runUntilMainQueueIdle();
    EXPECT_EQ(rows(), 100) << "the older answer is dropped";
}

TEST_F(TopBooksellersTest, TheTabletHeaderCarriesTheTitleAndThePinButton)
{
    show();
    // The button belongs to the header, so there is none until the header is set up.
    EXPECT_FALSE(list->pinButton());
    list->setupTableHeaderViewWithHeight(MZRTopBooksellersTableViewController::kTabletHeaderHeight);
    auto* header = qobject_cast<MZRSideMenuTitleTableHeader*>(list->tableView()->tableHeaderView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), QRectF(0, 0, list->tableView()->bounds().width(), 60));
    EXPECT_EQ(header->titleLabel()->text(), platform::localizedString("inspiration_top_booksellers_title_iPad"));
    EXPECT_EQ(list->pinButton(), header->pinButton());
}

} // namespace
