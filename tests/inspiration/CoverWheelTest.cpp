/*
 * Checks the cover wheel from its zoom formula up to the carousel cell that loads a category's
 * articles into it. The wheel shows a working list, the articles plus copies of the last ones in
 * front and of the first ones behind, so that it can jump from one end to the other unseen. Two
 * index spaces follow from this: selection and offsets count articles, while the carousel view and
 * its taps count working items, shifted by the copies at each end. Most numbers rest on a wheel
 * 320 wide with covers 66 wide and 86 from start to start. The loading tests add the backend, and
 * with it late and repeated answers.
 */
#include "ServiceTestSupport.h"

#include "MZRCarouselCollectionViewCell.h"
#include "MZRCarouselLayout.h"
#include "MZRCoverWheelView.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRShopArticle.h"
#include "MZRWebService.h"

#include "SyntheticTap.h"
#include "ui/ActivityIndicatorView.h"

#include <QSignalSpy>

#include <cmath>

using platform::ui::CarouselView;

namespace {

// Every call makes a new array, which matters because the wheel tells arrays apart by identity.
// The ids run upwards from firstId; a count of 0 gives an empty array, not a null one.
MZRCoverWheelView::Items articles(int count, int firstId = 1)
{
    auto made = std::make_shared<std::vector<std::shared_ptr<MZRShopArticle>>>();
    for (int i = 0; i < count; ++i)
        made->push_back(MZRShopArticle::createWithArticleId(firstId + i, QString(), QString(), QString()));
    return made;
}

// Keeps the article pointers as they come, so a test can prove that a tapped copy hands over the
// very article it stands for.
struct Recorder : CoverWheelViewDelegate {
    std::vector<std::shared_ptr<MZRShopArticle>> chosen;
    void coverWheelViewDidSelectItem(MZRCoverWheelView&, const std::shared_ptr<MZRShopArticle>& item) override
    {
        chosen.push_back(item);
    }
};

// The carousel cell's wheel, 320 wide: covers 66 x 105, 86 apart from start to start.
class CoverWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cell = new MZRCarouselCollectionViewCell(QRectF(0, 0, 320, 175));
        wheel = cell->coverWheelView();
        // The recorder is a member of the fixture and so outlives the cell, which TearDown
        // deletes.
        wheel->setDelegate(&recorder);
        // The cell is laid out while it is still empty, so articles set later meet a wheel that
        // already knows its size.
        cell->show();
        cell->layoutIfNeeded();
    }
    void TearDown() override { delete cell; }

    // The layout pass after the items makes the offsets and frames read next belong to the new
    // list.
    void show(const MZRCoverWheelView::Items& items)
    {
        wheel->setItems(items);
        cell->layoutIfNeeded();
    }
    // The raw scroll position, which counts the leading copies: with 20 articles the first one is
    // centred at 303, not at 0.
    double offset() const { return wheel->collectionView()->contentOffset().x(); }

    MZRCarouselCollectionViewCell* cell = nullptr;
    MZRCoverWheelView* wheel = nullptr;
    Recorder recorder;
};

} // namespace

TEST(CarouselLayoutTest, ZoomCurveWithZoomFactorOneHalf)
{
    MZRCarouselLayout layout;
    layout.setZoomFactor(0.5);
    layout.setActiveDistance(400);
    // nd is the distance from the centre as a share of the active distance 400. The shift factor
    // is (2 - e^(nd²)) / 3.2: 1 / 3.2 = 0.3125 at the centre and about 0.2237 at 0.5. The zIndex
    // is 100 times the scale rounded to nearest, so 0.8375 gives 84.
    const struct {
        double nd, scale, shiftFactor;
        int zIndex;
    } cases[] = {
        {0, 1.5, 0.3125, 150},
        {0.5, 1.2725, (2 - std::exp(0.25)) / 3.2, 127},
        {-0.5, 1.2725, (2 - std::exp(0.25)) / 3.2, 127},
        {0.75, 0.8375, (2 - std::exp(0.5625)) / 3.2, 84},
        {0.97, 0, (2 - std::exp(0.9409)) / 3.2, 0},
        {1.0, 1, 0, 0}, // at the active distance: untouched
    };
    for (const auto& c : cases) {
        MZRCarouselLayout::Attributes item;
        const double d = c.nd * 400;
        // Puts the cover's centre d to the left of 1000; 33 is half its width. For nd 0.5, d is
        // 200, the frame starts at 767 and its centre lies at 800.
        item.frame = QRectF(1000 - d - 33, 0, 66, 105);
        layout.applyZoom(item, 1000);
        // The expected scales have four decimals, so half a unit of the last one is allowed.
        EXPECT_NEAR(item.scale, c.scale, 5e-5) << c.nd;
        EXPECT_EQ(item.zIndex, c.zIndex) << c.nd;
        // A cover left of the centre moves further left: at nd 0.5 by 200 x 0.2237, about 44.7.
        EXPECT_NEAR(item.translationX, -d * c.shiftFactor, 1e-9) << c.nd;
    }
}

TEST(CarouselLayoutTest, CoverSizeFollowsTheCellHeight)
{
    // The cover takes 0.6 of the cell's height, 105 of 175 and 180 of 300, and its width grows
    // along in whole points.
    EXPECT_EQ(MZRCarouselCollectionViewCell::coverSizeForCellHeight(175), QSizeF(66, 105));
    EXPECT_EQ(MZRCarouselCollectionViewCell::coverSizeForCellHeight(300), QSizeF(114, 180));
}

TEST_F(CoverWheelTest, CopiesFiveAtEachEndAndPlacesEveryArticleByFormula)
{
    const auto items = articles(20);
    show(items);
    ASSERT_TRUE(wheel->isZoomed());
    EXPECT_EQ(wheel->zoomFactor(), 0.5);
    const auto& working = wheel->workingData();
    // 20 articles and 5 copies at each end. Working index i shows article i - 5, wrapped into 0 to
    // 19: index 0 shows article 15 and index 25 article 0.
    ASSERT_EQ(working.size(), 30u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(working[size_t(i)], (*items)[size_t(15 + i)]) << "the same article objects";
        EXPECT_EQ(working[size_t(25 + i)], (*items)[size_t(i)]);
    }
    // 5 x 86 - (320 - 66) / 2
    EXPECT_EQ(wheel->itemOffset(), 303);
    // One cover is 86, so the last article's leading copy is centred at 303 - 86 = 217. Index 20
    // lies at 2023, where the first trailing copy looks just like article 0 at 303; the wrap jumps
    // between these two.
    EXPECT_EQ(wheel->offsetForItemAtIndex(-1), 217);
    EXPECT_EQ(wheel->offsetForItemAtIndex(20), 303 + 20 * 86);
    EXPECT_EQ(offset(), 303) << "the first article centred";
    // The distance from 303 divided by 86 and rounded, halves away from zero: 42.9 gives 0, 43
    // gives 1 and -43 gives -1. Snapping treats a tie differently and takes the earlier cover.
    const struct {
        double offset;
        int index;
    } indexes[] = {{303, 0}, {303 + 42.9, 0}, {303 + 43, 1}, {303 - 43, -1}, {303 - 42.9, 0}, {303 + 86 * 19.5, 20}};
    for (const auto& c : indexes)
        EXPECT_EQ(wheel->indexOfItemAtOffset(c.offset), c.index) << c.offset;

    // The centred cover is the largest and on top.
    CarouselView* view = wheel->collectionView();
    // Item 5 is article 0: 5 x 86 + 33 - 303 = 160, the middle of the wheel, and 66 x 1.5 = 99 is
    // its zoomed width.
    const QRectF centre = view->drawnRectOfItem(5);
    EXPECT_NEAR(centre.center().x(), 160, 1e-9);
    EXPECT_NEAR(centre.width(), 99, 1e-9);
    EXPECT_EQ(view->indexOfItemAtPoint(QPointF(160, 87.5)), 5);
    EXPECT_LT(view->drawnRectOfItem(6).width(), centre.width());
}

// The wheel is laid out before its articles come (empty, it stands still): the articles
// arrive with their copies at once, not one layout pass later, and a short list without.
TEST_F(CoverWheelTest, NewArticlesComeWithTheirCopiesBeforeTheNextLayout)
{
    // Copies are limited by the list's length: 20 + 2 x 5 = 30, but 3 + 2 x 3 = 9. Returning to 20
    // after the short lists shows that standing still has not stuck.
    const struct {
        int articles;
        int shown;
        bool zoomed;
    } cases[] = {{20, 30, true}, {2, 2, false}, {3, 9, true}, {20, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.articles);
        wheel->setItems(articles(c.articles));
        // Read before the layout pass and again after it, since a count put right by layout alone
        // would show the wheel without copies for a moment.
        EXPECT_EQ(wheel->collectionView()->itemCount(), c.shown);
        EXPECT_EQ(wheel->isZoomed(), c.zoomed);
        cell->layoutIfNeeded();
        EXPECT_EQ(wheel->collectionView()->itemCount(), c.shown);
    }
}

TEST_F(CoverWheelTest, ARowThatFitsStandsStillUnscaledAndCentred)
{
    // 320 / 86 fits three: two stand still, three make a wheel.
    show(articles(2));
    EXPECT_FALSE(wheel->isZoomed());
    // The given factor is remembered while the wheel stands still; otherwise the three articles
    // further down could not zoom again.
    EXPECT_EQ(wheel->originalZoomFactor(), 0.5);
    CarouselView* view = wheel->collectionView();
    EXPECT_EQ(view->itemCount(), 2) << "no copies";
    // Two covers take 86 + 66 = 152, which leaves (320 - 152) / 2 = 84 on either side.
    EXPECT_EQ(view->contentInset(), QMarginsF(84, 0, 84, 0));
    EXPECT_EQ(view->minimumContentOffsetX(), view->maximumContentOffsetX()) << "nothing to scroll";
    // Unscaled, 35 = (175 - 105) / 2 from the top; the second one starts at 84 + 86 = 170.
    EXPECT_EQ(view->drawnRectOfItem(0), QRectF(84, 35, 66, 105));
    EXPECT_EQ(view->drawnRectOfItem(1), QRectF(170, 35, 66, 105));
    // x 200 lies within the second cover, which reaches from 170 to 236. With no copies its view
    // index is also its article index.
    testsupport::tap(view, QPointF(200, 80));
    ASSERT_EQ(recorder.chosen.size(), 1u);
    EXPECT_EQ(recorder.chosen[0], (*wheel->items())[1]);

    // Exactly as many as fit: the wheel with the zoom factor it was given, and copies of
    // the three only, as there are fewer than five.
    show(articles(3));
    // 320 / 86 is 3.7, so three fit, and a wheel needs no more than that number.
    EXPECT_TRUE(wheel->isZoomed());
    EXPECT_EQ(wheel->zoomFactor(), 0.5);
    EXPECT_EQ(wheel->copiesAtEachEnd(), 3);
    EXPECT_EQ(view->itemCount(), 9);
    EXPECT_EQ(view->contentInset(), QMarginsF());
    EXPECT_EQ(wheel->itemOffset(), 3 * 86 - 127);
    EXPECT_EQ(offset(), wheel->itemOffset());
}

TEST_F(CoverWheelTest, SnapsToTheNearestCoverAndTheEarlierOnATie)
{
    show(articles(20));
    // Asks the layout directly where a proposed offset would come to rest, without scrolling, so
    // any position can be tried from the same start.
    const auto target = [&](double proposed) {
        return wheel->collectionViewLayout()
            .targetContentOffsetForProposedContentOffset(QPointF(proposed, 0), QSizeF(320, 175),
                                                         wheel->collectionView()->itemAttributes())
            .x();
    };
    const double first = wheel->offsetForItemAtIndex(0);
    // Centres lie 86 apart, so 333 goes back to 303 and 353 on to 389. At 346 and 260 two covers
    // are equally near, and the earlier one wins: 303 and 217.
    EXPECT_EQ(target(first + 30), first);
    EXPECT_EQ(target(first + 50), first + 86);
    EXPECT_EQ(target(first + 43), first) << "a tie goes to the earlier cover";
    EXPECT_EQ(target(first - 43), first - 86);
}

TEST_F(CoverWheelTest, WrapsAtBothEndsAndACopyTellsItsArticle)
{
    const auto items = articles(20);
    show(items);
    CarouselView* view = wheel->collectionView();
    const double minimum = wheel->offsetForItemAtIndex(0);
    const double maximum = wheel->offsetForItemAtIndex(20);
    // Past either end the offset jumps to the exact opposite one: 2024 becomes 303 and 302 becomes
    // 2023. The overshoot of 1 is not carried over.
    view->setContentOffset(QPointF(maximum + 1, 0));
    EXPECT_EQ(offset(), minimum);
    view->setContentOffset(QPointF(maximum, 0));
    EXPECT_EQ(offset(), maximum) << "the end itself stays";
    view->setContentOffset(QPointF(minimum - 1, 0));
    EXPECT_EQ(offset(), maximum);
    EXPECT_EQ(wheel->selectedItem(), 0) << "the wrap does not change the selection";

    // A leading copy (index 0 shows article 15), a trailing one (index 25 shows article 0).
    wheel->scrollToItemAtIndex(0, false);
    // Called with working indexes, as the carousel view would do. The article behind is (index -
    // 5) wrapped by 20, so 0, 25 and 5 give 15, 0 and 0.
    wheel->collectionViewDidSelectItemAtIndex(0);
    wheel->collectionViewDidSelectItemAtIndex(25);
    wheel->collectionViewDidSelectItemAtIndex(5);
    ASSERT_EQ(recorder.chosen.size(), 3u);
    EXPECT_EQ(recorder.chosen[0], (*items)[15]);
    EXPECT_EQ(recorder.chosen[1], (*items)[0]);
    EXPECT_EQ(recorder.chosen[2], (*items)[0]);
    EXPECT_EQ(wheel->selectedItem(), 0);
    // A trailing copy past the first (index 26 shows article 1) brings that article to rest.
    wheel->collectionViewDidSelectItemAtIndex(26);
    EXPECT_EQ(recorder.chosen.back(), (*items)[1]);
    EXPECT_EQ(wheel->selectedItem(), 1);
    // The wheel scrolls there with an animation, so the offset is awaited while the selection is
    // already set.
    ASSERT_TRUE(testsupport::runUntil([&] { return offset() == wheel->offsetForItemAtIndex(1); }));

    // The end of a swipe between two covers settles on the nearer.
    view->setContentOffset(QPointF(minimum + 3 * 86 + 50, 0));
    // 303 + 258 + 50 = 611 lies (611 - 303) / 86 = 3.6 covers in, so article 4 is the nearer. The
    // callback is made by hand because setting the offset is no swipe.
    wheel->scrollViewDidEndDecelerating();
    EXPECT_EQ(wheel->selectedItem(), 4);
    ASSERT_TRUE(testsupport::runUntil([&] { return offset() == wheel->offsetForItemAtIndex(4); }));
}

TEST_F(CoverWheelTest, ASwipeComesToRestWithACoverCentred)
{
    show(articles(20));
    CarouselView* view = wheel->collectionView();
    // Connected before the drag, so the signal can't be missed however soon the wheel stops.
    QSignalSpy ended(view, &CarouselView::didEndDecelerating);
    ASSERT_TRUE(testsupport::drag(view, QPointF(300, 80), QPointF(40, 80), [&] { return offset() > 303 + 100; }));
    ASSERT_TRUE(testsupport::runUntil([&] { return ended.size() > 0 && !view->isMoving(); }));
    EXPECT_GT(wheel->selectedItem(), 0);
    EXPECT_NEAR(offset(), wheel->offsetForItemAtIndex(wheel->selectedItem()), 0.5);
    // The hit test answers with a working index, hence the copies added to the selected article.
    EXPECT_EQ(view->indexOfItemAtPoint(QPointF(160, 87.5)), wheel->copiesAtEachEnd() + wheel->selectedItem());
}

TEST_F(CoverWheelTest, TheSameArrayChangesNothingAnEqualOneRebuilds)
{
    const auto items = articles(20);
    show(items);
    wheel->scrollToItemAtIndex(7, false);
    QSignalSpy changes(wheel, &MZRCoverWheelView::itemsChanged);
    // The same array again must do nothing at all; a rebuild would announce a change.
    show(items);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(wheel->selectedItem(), 7);

    // A new array holding the same article objects. The wheel doesn't compare contents, so it
    // rebuilds once, yet keeps the selection at 7.
    const auto equal = std::make_shared<const std::vector<std::shared_ptr<MZRShopArticle>>>(*items);
    show(equal);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(wheel->items(), equal);
    EXPECT_EQ(wheel->workingData().size(), 30u);
    EXPECT_EQ(wheel->selectedItem(), 7);
}

namespace {

const std::string kNavigationPath = "/rest/navigation/articles";

class CarouselLoadingTest : public servicetest::ServiceTest {
protected:
    // Makes a new module object at each call, so a cell that compared modules by identity would
    // load the same category twice.
    static QVariant module(int categoryId)
    {
        auto carousel = std::make_shared<MZRInspirationModuleCarousel>();
        carousel->setCarouselItemsNavigationsId(categoryId);
        return QVariant::fromValue(carousel);
    }
    // An empty wheel gives an empty string, as element 0 may not be read then.
    static QString firstId(MZRCoverWheelView* wheel)
    {
        return wheel->itemCount() ? (*wheel->items())[0]->artikelId().toString() : QString();
    }
    // The category must be followed by & or end the query; a bare search for 71 would also count
    // 710.
    int loadsOf(const std::string& category) const
    {
        int count = 0;
        for (const auto& request : backend.requests())
            count += request.query.find("bereich=" + category + "&") != std::string::npos
                     || request.query.ends_with("bereich=" + category);
        return count;
    }

    // The spinner's timer is always due: the fixture's runUntil would move the clock on
    // until the request timed out.
    static void quiet()
    {
        // A failed ASSERT here leaves this helper only and the calling test goes on, though it is
        // still marked as failed.
        ASSERT_TRUE(testsupport::runUntil([] { return MZRWebService::networkActivityCount() == 0; }));
        testsupport::drainEvents();
    }

    MZRCarouselCollectionViewCell cell{QRectF(0, 0, 320, 175)};
};

} // namespace

TEST_F(CarouselLoadingTest, LoadsTwentyArticlesOfTheCategoryOnce)
{
    cell.prepareWithObject(module(710));
    EXPECT_TRUE(cell.activityIndicator() && !cell.activityIndicator()->isHidden());
    ASSERT_TRUE(testsupport::runUntil([&] { return cell.coverWheelView()->itemCount() > 0; }));
    EXPECT_EQ(cell.coverWheelView()->itemCount(), 20);
    EXPECT_TRUE(cell.activityIndicator()->isHidden());
    cell.prepareWithObject(module(710));
    quiet();
    EXPECT_EQ(loadsOf("710"), 1) << "a wheel with the module's articles loads nothing";
}

// The wheel draws its covers itself: each loaded cover has to reach the carousel view.
TEST_F(CarouselLoadingTest, EveryCoverReachesTheWheelCopiesToo)
{
    cell.prepareWithObject(module(710));
    MZRCoverWheelView* wheel = cell.coverWheelView();
    ASSERT_TRUE(testsupport::runUntil([&] { return wheel->itemCount() > 0; }));
    CarouselView* view = wheel->collectionView();
    ASSERT_EQ(view->itemCount(), 30);
    // Thirty places share twenty articles, so a cover that belongs near an end has to be set on
    // the article and on its copy. Filling just the first match would leave a copy blank and this
    // wait would fail.
    ASSERT_TRUE(testsupport::runUntil([&] {
        for (int index = 0; index < view->itemCount(); ++index)
            if (view->itemImage(index).isNull())
                return false;
        return true;
    }));
    EXPECT_EQ(view->itemImage(25), view->itemImage(5)) << "the first trailing copy shows the first article's cover";
    EXPECT_EQ(view->itemImage(0), view->itemImage(20)) << "the first leading copy shows article 15's cover";
}

// A reused cell or a changed configuration brings another category: its articles replace
// the earlier ones, and a late answer for the category no longer shown is dropped.
TEST_F(CarouselLoadingTest, AnotherModuleReloadsAndALateAnswerOfTheEarlierOneIsDropped)
{
    cell.prepareWithObject(module(710));
    ASSERT_TRUE(testsupport::runUntil([&] { return cell.coverWheelView()->itemCount() > 0; }));
    const QString first710 = firstId(cell.coverWheelView());

    cell.prepareWithObject(module(101));
    // Checked without running the event loop in between: the old covers must not stay up while the
    // new category loads.
    EXPECT_EQ(cell.coverWheelView()->itemCount(), 0) << "the earlier covers go at once";
    ASSERT_TRUE(testsupport::runUntil([&] { return cell.coverWheelView()->itemCount() > 0; }));
    const QString first101 = firstId(cell.coverWheelView());
    EXPECT_NE(first101, first710);
    EXPECT_EQ(cell.loadedCategoryId(), "101");

    // The answer for 710 comes after the one for 102, which is shown.
    samplebackend::Fault slow;
    // The delay applies to category 710 alone, which makes its answer arrive after the one for 102
    // although it was asked for first.
    slow.path = kNavigationPath;
    slow.query = "bereich=710";
    slow.delayMs = 300;
    backend.addFault(slow);
    // Both calls come without a wait between them, so the request for 710 is still open when the
    // cell turns to 102.
    cell.prepareWithObject(module(710));
    cell.prepareWithObject(module(102));
    // The second load of 710 must have reached the backend; otherwise there would be no late
    // answer and the test would prove nothing.
    ASSERT_TRUE(testsupport::runUntil([&] { return loadsOf("710") == 2 && cell.coverWheelView()->itemCount() > 0; }));
    const QString first102 = firstId(cell.coverWheelView());
    // Until the late answer has come and gone.
    quiet();
    EXPECT_EQ(firstId(cell.coverWheelView()), first102);
    // If both categories began with the same article, the check before this could not tell a
    // dropped answer from a shown one.
    EXPECT_NE(first102, first710);
}
