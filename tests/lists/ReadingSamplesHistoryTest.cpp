/*
 * Tests the full reading-sample history screen on top of the history page, using real navigation,
 * layout and synthetic taps. Each test fills the shared default reading-sample list, then calls
 * showScreen(), which builds both pages and stores the pointers that the other helpers read. From
 * there the tests go through the footer's buttons, the list's selection call or a tap at a
 * computed point, and check the data source, the navigation stack or the recorded samples.
 */
#include "HistoryTestSupport.h"

#include "MZRArticlePagerStandIn.h"
#include "MZRHistoryCollectionViewDataSource.h"
#include "MZRHistoryFooterView.h"
#include "MZRHistoryPagingDataSource.h"
#include "MZRHistoryViewController.h"
#include "MZRReadingSampleHistoyCellView.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRReadingSamplesHistoryArticleCollectionViewController.h"
#include "MZRReadingSamplesHistoryCollectionViewDataSource.h"
#include "MZRReadingSamplesHistoryViewController.h"

#include "SyntheticTap.h"

#include "ui/CollectionView.h"

using historytest::ids;
using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// The full reading-sample history pushed over the history page, as the page pushes it.
class ReadingSamplesHistory : public historytest::HistoryTest {
protected:
    void SetUp() override
    {
        historytest::HistoryTest::SetUp();
        // Room for more than one batch.
        setCaps(50, 30);
    }
    // Call this before collection() or footerView(), since both use pointers that are null until
    // it has run. The tests fill the list first, so the screen starts with its data in place.
    MZRReadingSamplesHistoryViewController* showScreen()
    {
        historyPage = new MZRHistoryViewController;
        show(historyPage);
        screen = new MZRReadingSamplesHistoryViewController;
        navigation->pushViewController(screen, false);
        // Lays out at once, so that cells and their frames can be queried without waiting for an
        // event loop pass.
        window->layoutIfNeeded();
        list = screen->historyCollectionViewController();
        source = screen->historyDataSource();
        return screen;
    }
    CollectionView* collection() const { return list->collectionView(); }
    // Scrolls to the last displayed item first, to bring the footer after it into view, then looks
    // it up in section 0. At least one item must be displayed: with none, the index would be -1.
    // The result is null if no footer of this type is found.
    MZRHistoryFooterView* footerView()
    {
        collection()->scrollToItemAtIndexPath(IndexPath::forItem(source->displayData().size() - 1, 0),
                                              CollectionView::ScrollPositionBottom);
        window->layoutIfNeeded();
        return qobject_cast<MZRHistoryFooterView*>(
            collection()->supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, {0, 0}));
    }

    MZRHistoryViewController* historyPage = nullptr;
    MZRReadingSamplesHistoryViewController* screen = nullptr;
    MZRReadingSamplesHistoryArticleCollectionViewController* list = nullptr;
    std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource> source;
};

TEST_F(ReadingSamplesHistory, ShowsABatchNewestFirstAndLoadMoreStaysOnTheScreen)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(25, 500, now()));
    showScreen();
    ASSERT_EQ(source->displayData().size(), 20);
    EXPECT_EQ(ids(source->displayData()).first(), 500);
    // The ids rise from 500 as the entries get older, so the first batch of 20 ends at 519.
    EXPECT_EQ(ids(source->displayData()).last(), 519);

    MZRHistoryFooterView* more = footerView();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->loadMoreButton()->isEnabled());
    testsupport::tap(more->loadMoreButton());
    window->layoutIfNeeded();
    EXPECT_EQ(source->displayData().size(), 25);
    // Fetches the footer again because the list has grown: the last item is now 24, not 19. With
    // all 25 shown there is nothing left to load.
    EXPECT_FALSE(footerView()->loadMoreButton()->isEnabled());
    // Lets queued work finish first, so that a late navigation would be caught by the next check.
    ASSERT_TRUE(testsupport::runUntilMainQueueIdle());
    EXPECT_EQ(navigation->topViewController(), screen) << "loading more keeps the screen";
}

TEST_F(ReadingSamplesHistory, DeletingAfterTheWarningReturnsToTheHistoryPage)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(25, 500, now()));
    showScreen();
    testsupport::tap(footerView()->deleteButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Cancel));
    EXPECT_EQ(MZRArticleList::defaultReadingSamplesHistory().contentCount(), 25u);
    EXPECT_EQ(navigation->topViewController(), screen) << "cancelled: nothing changes";

    testsupport::tap(footerView()->deleteButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Destructive));
    EXPECT_EQ(MZRArticleList::defaultReadingSamplesHistory().contentCount(), 0u);
    // The list is emptied by the time the alert is answered, but the return to the history page
    // may come later, so it is waited for.
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == historyPage; }));
    window->layoutIfNeeded();
    EXPECT_TRUE(historyPage->historyDataSource()->articlesInSection(1).isEmpty()) << "the row is empty now";
}

TEST_F(ReadingSamplesHistory, TheFifthCoverOpensThePagerOverAllSamplesAtFour)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(25, 500, now()));
    showScreen();
    // Items count from zero, so item 4 is the fifth cover.
    list->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(4, 0));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(navigation->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->selectedArticleIndex(), 4);
    EXPECT_EQ(screen->pagingDataSource()->totalNumberOfItems(), 25u) << "all samples, beyond the batch";
}

TEST_F(ReadingSamplesHistory, TheButtonOpensTheSampleAlsoWhereItHangsBelowTheCell)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(3, 500, now()));
    showScreen();
    auto* cell = qobject_cast<MZRReadingSampleHistoyCollectionViewCell*>(collection()->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(cell, nullptr);
    const QRectF layoutFrame = cell->layoutFrame();
    const QRectF button = cell->overhangArea();
    ASSERT_GT(button.bottom(), layoutFrame.height()) << "the button reaches below the cell";
    EXPECT_EQ(cell->overhang().bottom(), button.bottom() - layoutFrame.height());

    // Below the cell's frame, in the list's content: the button of the second cover.
    const QPointF below(layoutFrame.left() + button.center().x(), layoutFrame.top() + (layoutFrame.height() + button.bottom()) / 2);
    // The point lies halfway between the cell's bottom edge and the button's. With a cell 100 high
    // and a button ending at 120, it is 110 below the cell's top, outside the frame.
    ASSERT_FALSE(layoutFrame.contains(below));
    // The tap goes to the list, not the cell, so the list itself has to route a point outside the
    // cell's frame to the button.
    testsupport::tap(collection(), below);
    ASSERT_EQ(samplesOpened.size(), 1);
    // Item 1 of ids starting at 500 is 501; another id would mean that a neighbouring cover took
    // the tap.
    EXPECT_EQ(samplesOpened.first()->artikelId().toLongLong(), 501);
}

} // namespace
