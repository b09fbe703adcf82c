// The recommendations on the phone's article page over the local backend: two rows until
// the button, the avatar that hangs over the cell's edge.

#include "ArticlePageFixture.h"

#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailRecommendationsComponentViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRArticleDetailViewController.h"
#include "MZRBooksellerHooks.h"
#include "MZRImageManager.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRRecommendationCellView.h"
#include "MZRRecommendationCollectionDataSource.h"
#include "MZRRecommendationCollectionViewCell.h"
#include "MZRReviewer.h"
#include "SyntheticTap.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace articletest;
using platform::ui::IndexPath;

// The helpers return null when a page does not open or load, because a fatal gtest assertion can
// only stand in a function that returns void. Each test therefore checks the pointer before using
// it.
class PhoneRecommendations : public ArticlePageTest {
protected:
    MZRArticleDetailViewController* openLoaded(qint64 articleId)
    {
        auto* page = qobject_cast<MZRArticleDetailViewController*>(open(articleId));
        if (!page || !loaded(page))
            return nullptr;
        return page;
    }
    // Article 1001's page with its 13 recommendations in and laid out.
    MZRArticleDetailViewController* openWithRecommendations()
    {
        auto* page = openLoaded(1001);
        // The null check comes first, so the wait never touches a page that did not open.
        if (!page || !waitFor([&] { return page->recommendationsComponent()->dataSource()->displayData().size() == 13; }))
            return nullptr;
        // The list being complete does not mean that the grid has been laid out for it, and
        // callers read item counts and heights right away.
        window.layoutIfNeeded();
        return page;
    }
};

TEST_F(PhoneRecommendations, TwoRowsUntilTheButtonThenAll)
{
    auto* page = openLoaded(1001);
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    ASSERT_NE(component, nullptr);
    platform::ui::CollectionView* grid = component->collectionView();
    // The result of the wait is left to the next assertion, which on a timeout reports how many
    // entries did arrive.
    waitFor([&] { return component->dataSource()->displayData().size() == 13; });
    ASSERT_EQ(component->dataSource()->displayData().size(), 13);
    window.layoutIfNeeded();
    // 375 points: (375 + 10) / (90 + 10) = 3 per row.
    EXPECT_EQ(component->numberOfArticleCellsInRowForWidth(320), 3u);
    EXPECT_EQ(component->dataSource()->numberOfArticleCellsInRow(), 3u);
    // Three per row in two rows show 6 of the 13, so 7 are left for the button.
    EXPECT_EQ(grid->numberOfItemsInSection(0), 6);
    EXPECT_FALSE(page->loadMoreRecommendationsButton()->isHidden());
    EXPECT_DOUBLE_EQ(page->recommendationsView()->frame().height(), grid->contentSize().height());
    // Two rows of 155 points with one gap of 15 make 325.
    EXPECT_DOUBLE_EQ(grid->contentSize().height(), 2 * 155 + 15);

    testsupport::tap(page->loadMoreRecommendationsButton());
    window.layoutIfNeeded();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 13);
    EXPECT_TRUE(page->loadMoreRecommendationsButton()->isHidden());
    // 13 items at 3 per row need 5 rows, the last with a single item. With 4 gaps that is 775 + 60
    // = 835 points.
    EXPECT_DOUBLE_EQ(page->recommendationsView()->frame().height(), 5 * 155 + 4 * 15);
}

// A window wide enough for every loaded recommendation in the two rows offers no button:
// it would show nothing more.
TEST_F(PhoneRecommendations, TheButtonIsOfferedOnlyForMoreThanTheTwoRowsShow)
{
    // Seven or more per row: the 13 fit in two.
    window.setFrame(QRectF(0, 0, 820, 667));
    // The window got its width before the page opens, so the rows are counted for it from the
    // start. Seven per row already give 14 places for the 13 entries.
    auto* page = openWithRecommendations();
    ASSERT_NE(page, nullptr);
    settle();
    window.layoutIfNeeded();
    EXPECT_EQ(page->recommendationsComponent()->collectionView()->numberOfItemsInSection(0), 13);
    EXPECT_TRUE(page->loadMoreRecommendationsButton()->isHidden());
}

// A failed answer shows the complementing article alone, so the list is not empty: the page
// asks again when it appears again, and the recommendations follow it.
TEST_F(PhoneRecommendations, AFailedListIsAskedForAgainWhenThePageAppearsAgain)
{
    const std::string path = "/rest/recommendations/mzr-wzwempfehlungen";
    // Set before the page opens, so that its first request for the list already fails.
    backend.addFault({.path = path, .count = -1, .status = 500});
    auto* page = openLoaded(1001);
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    ASSERT_TRUE(waitFor([&] { return !component->dataSource()->displayData().isEmpty(); }));
    // The wait above ends with the first entry. Settling gives further entries time to show up, so
    // that the count of 1 means something.
    settle();
    ASSERT_EQ(component->dataSource()->displayData().size(), 1) << "the complementing article alone";
    backend.clearFaults();
    // Counted after the failed loading has settled, so the difference below comes from the page's
    // second appearance alone.
    const std::size_t asked = requestsTo(path).size();

    // Covering the page with an empty controller and uncovering it makes the same page object
    // appear again, without animation.
    navigation->pushViewController(new platform::ui::ViewController, false);
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return component->dataSource()->displayData().size() == 13; }));
    EXPECT_EQ(requestsTo(path).size(), asked + 1);
    window.layoutIfNeeded();
    // The recovered list starts with two rows again, 6 of its 13 entries.
    EXPECT_EQ(component->collectionView()->numberOfItemsInSection(0), 6);
}

// Another format's list whose two rows take the height the first list's took still decides
// the button: it is offered for what the rows leave out, and taken away when they show all.
TEST_F(PhoneRecommendations, AnotherFormatsListOfTheSameHeightDecidesTheButtonAnew)
{
    // Six per row: the two rows leave one of 1001's 13 out and show all of 2101's first 12.
    window.setFrame(QRectF(0, 0, 640, 667));
    auto* page = openWithRecommendations();
    ASSERT_NE(page, nullptr);
    settle();
    window.layoutIfNeeded();
    auto* component = page->recommendationsComponent();
    platform::ui::CollectionView* grid = component->collectionView();
    // Six per row show 12 of the 13, so the button has to be there first for its later absence to
    // tell anything.
    ASSERT_FALSE(page->loadMoreRecommendationsButton()->isHidden());
    // Kept to show below that the height did not change, so a change of height cannot be what
    // updates the button.
    const double twoRows = grid->contentSize().height();

    MZRLinkedArticlesViewController picker;
    // The choice of another format is reported to the page's helper directly. The picker only
    // serves as the sender and is never put on screen.
    page->helper()->linkedArticlesViewControllerDidSelectArticle(picker, fixtureArticle(2101));
    // The id is part of the condition because the list of 1001 is still a filled list at first.
    // Without it the wait could end on the old article.
    ASSERT_TRUE(waitFor([&] {
        return page->helper()->hasFullMetaData() && page->article()->artikelId().toLongLong() == 2101
               && !component->dataSource()->displayData().isEmpty();
    }));
    settle();
    window.layoutIfNeeded();
    // Twelve entries fill the two rows of six exactly, the limit at which the button is no longer
    // needed.
    ASSERT_EQ(component->dataSource()->displayData().size(), 12);
    EXPECT_EQ(grid->numberOfItemsInSection(0), 12);
    EXPECT_DOUBLE_EQ(grid->contentSize().height(), twoRows);
    EXPECT_TRUE(page->loadMoreRecommendationsButton()->isHidden()) << "the two rows show all";
}

TEST_F(PhoneRecommendations, NothingToShowCollapsesTheGridAndHidesTheButton)
{
    auto* page = openLoaded(1103);
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    // An empty list looks the same before and after loading, so there is no condition to wait for
    // and the test lets the page settle instead.
    settle();
    window.layoutIfNeeded();
    EXPECT_TRUE(component->dataSource()->displayData().isEmpty());
    EXPECT_DOUBLE_EQ(component->collectionView()->contentSize().height(), 0);
    EXPECT_DOUBLE_EQ(page->recommendationsView()->frame().height(), 0);
    EXPECT_TRUE(page->loadMoreRecommendationsButton()->isHidden());
}

TEST_F(PhoneRecommendations, TheAvatarTakesAClickOutsideTheCellAndOpensTheProfile)
{
    // Stays null until the hook runs, which tells a tap that opened nothing from one that opened
    // the wrong profile.
    std::shared_ptr<MZRReviewer> shown;
    auto previous = MZRBooksellerHooks::shared().showBooksellerProfile;
    MZRBooksellerHooks::shared().showBooksellerProfile = [&](const std::shared_ptr<MZRReviewer>& bookseller,
                                                             platform::ui::ViewController&) { shown = bookseller; };
    auto* page = openLoaded(1001);
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    platform::ui::CollectionView* grid = component->collectionView();
    MZRRecommendationCollectionViewCell* cell = nullptr;
    // The first recommendation (after the complementing article) has booksellers 77 and 78.
    ASSERT_TRUE(waitFor([&] {
        // Laid out on each try, because the grid has a cell to return only once the item has been
        // laid out. The cell is also fetched anew each time, so no pointer from an earlier try is
        // kept.
        window.layoutIfNeeded();
        cell = qobject_cast<MZRRecommendationCollectionViewCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
        return cell && cell->recommendationView()->reviewer();
    }));
    window.layoutIfNeeded();
    MZRRecommendationCellView* view = cell->recommendationView();
    // Of the two booksellers the view shows the first.
    EXPECT_EQ(view->reviewer()->reviewerId().toLongLong(), 77);
    EXPECT_FALSE(view->booksellerImageView()->isHidden());

    // The price sits 4 points under the stars.
    EXPECT_DOUBLE_EQ(view->currentPriceLabel()->frame().top(), view->ratingBar()->frame().bottom() + 4);

    // A point of the avatar right of the cell's layout frame.
    const QRectF layoutFrame = cell->layoutFrame();
    // The avatar's origin is converted into the grid's coordinates, so that it can be compared
    // with the cell's layout frame and used for the tap.
    const QRectF avatar(view->booksellerImageView()->convertPointToView(QPointF(), grid), view->booksellerImageView()->bounds().size());
    const QPointF outside(layoutFrame.right() + 2, avatar.center().y());
    // These two checks make sure that the point lies left of the avatar's right edge and yet
    // outside the cell. Otherwise the tap would prove nothing about the overhang.
    ASSERT_GT(avatar.right(), outside.x());
    ASSERT_FALSE(layoutFrame.contains(outside));
    // The tap goes to the grid at a point, not to the avatar's button, so finding the avatar
    // beyond the cell's edge is part of what is tested.
    testsupport::tap(grid, outside);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->reviewerId().toLongLong(), 77);
    MZRBooksellerHooks::shared().showBooksellerProfile = previous;
}

TEST_F(PhoneRecommendations, TheSameReviewerAgainLoadsNothingAndReuseClearsTheAvatar)
{
    // A cell on its own, without a grid, so that each request for the picture comes from the calls
    // below.
    MZRRecommendationCollectionViewCell cell;
    MZRRecommendationCellView* view = cell.recommendationView();
    EXPECT_TRUE(view->booksellerImageView()->isHidden());
    auto reviewer = std::make_shared<MZRReviewer>();
    reviewer->setReviewerId(77);
    reviewer->setProfilImageUrl(QStringLiteral("p77.png"));
    // The reviewer carries only the file name, and the request goes to this full path.
    const std::string picture = "/images/booksellers/p77.png";

    view->setReviewer(reviewer);
    EXPECT_FALSE(view->booksellerImageView()->isHidden());
    EXPECT_TRUE(view->booksellerButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return requestsTo(picture).size() == 1; }));
    view->setReviewer(reviewer);
    // A second request would need time to reach the backend, so the count is read only after
    // settling.
    settle();
    EXPECT_EQ(requestsTo(picture).size(), 1u);

    // Reuse has to bring back the state of a new cell: no reviewer, a hidden avatar and a button
    // that takes no taps.
    cell.prepareForReuse();
    EXPECT_EQ(view->reviewer(), nullptr);
    EXPECT_TRUE(view->booksellerImageView()->isHidden());
    EXPECT_FALSE(view->booksellerButton()->isEnabled());
}

TEST_F(PhoneRecommendations, ALateBooksellerPictureStaysOffTheCellReusedMeanwhile)
{
    const std::string late = "/images/booksellers/late77.png";
    backend.addFault({late, "", 1, 0, 400});
    MZRRecommendationCollectionViewCell cell;
    MZRRecommendationCellView* view = cell.recommendationView();
    auto earlier = std::make_shared<MZRReviewer>();
    earlier->setReviewerId(77);
    earlier->setProfilImageUrl(QStringLiteral("late77.png"));
    view->setReviewer(earlier);
    // The request has to be under way before the cell is reused, or there would be no late answer
    // to keep out.
    ASSERT_TRUE(waitFor([&] { return requestsTo(late).size() == 1; }));

    // Reused for a bookseller without a picture before the first one's came.
    cell.prepareForReuse();
    auto later = std::make_shared<MZRReviewer>();
    later->setReviewerId(78);
    view->setReviewer(later);
    // With no picture of its own, the second bookseller shows the default icon. It is remembered
    // here and must still be there once the first one's picture has come.
    const platform::ui::Image defaultIcon = view->booksellerImageView()->booksellerIcon()->image();
    ASSERT_FALSE(defaultIcon.isNull());
    // Asked again here, the picture comes after the cell's own answer.
    platform::ui::Image picture;
    // Kept apart from the picture, so that an answer without an image also ends the wait and then
    // fails at the null check.
    bool arrived = false;
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *earlier, nullptr, [&](const platform::ui::Image& image, const platform::Error&) {
            picture = image;
            arrived = true;
        });
    ASSERT_TRUE(waitFor([&] { return arrived; }));
    ASSERT_FALSE(picture.isNull());
    settle();
    EXPECT_EQ(view->booksellerImageView()->booksellerIcon()->image(), defaultIcon);
    // One request in all means that the call above shared the cell's answer, so its arrival shows
    // that the cell's picture had come too.
    EXPECT_EQ(requestsTo(late).size(), 1u);
}

// A tap on a recommendation opens the swipe screen over the recommendations at it.
TEST_F(PhoneRecommendations, ATapOpensTheSwipeScreenOverTheRecommendationsAtTheTappedOne)
{
    // Saves the pager hook when it is constructed and puts it back when the test ends, also when a
    // failed assertion leaves early. It has to be declared before the pager is installed, or it
    // would save the new hook.
    struct RestoredPager {
        ~RestoredPager() { MZRArticleFeatureHooks::shared().makeArticlePager = previous; }
        decltype(MZRArticleFeatureHooks::makeArticlePager) previous = MZRArticleFeatureHooks::shared().makeArticlePager;
    } restored;
    MZRArticleDetailPageSlideViewController::installArticlePager();
    auto* page = openLoaded(1001);
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    platform::ui::CollectionView* grid = component->collectionView();
    platform::ui::CollectionViewCell* cell = nullptr;
    ASSERT_TRUE(waitFor([&] {
        window.layoutIfNeeded();
        // Item 2 is the second recommendation, since the complementing article takes item 0.
        cell = grid->cellForItemAtIndexPath(IndexPath::forItem(2, 0));
        return cell != nullptr;
    }));
    testsupport::tap(cell);
    auto* pager = qobject_cast<MZRArticleDetailPageSlideViewController*>(navigation->topViewController());
    ASSERT_NE(pager, nullptr);
    // The pager works on the very data source of the grid, not on a copy, so an item's number in
    // the grid is also its index in the pager.
    EXPECT_EQ(pager->dataSource(), component->dataSource());
    EXPECT_EQ(pager->selectedArticleIndex(), 2);
    settle();
}

// A page taken out of service drops its recommendations and loads none for the article it
// showed, as when it comes on screen before its next record.
TEST_F(PhoneRecommendations, APageOutOfServiceShowsAndLoadsNoRecommendations)
{
    auto* page = openWithRecommendations();
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    platform::ui::CollectionView* grid = component->collectionView();
    // There has to be something on show first, or the empty grid below would prove nothing.
    ASSERT_GT(grid->numberOfItemsInSection(0), 0);
    // Taken before the page is retired, so any request made after that would raise the count.
    const std::size_t asked = requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size();

    page->prepareForReuse();
    settle();
    window.layoutIfNeeded();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 0);
    // Even a direct call to load more must send no request while the page is out of service.
    component->dataSource()->loadMore();
    settle();
    EXPECT_EQ(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size(), asked);
    EXPECT_TRUE(component->dataSource()->displayData().isEmpty());
}

TEST_F(PhoneRecommendations, APageCoveredWhileTheWindowTurnedCountsItsRowsForItsNewWidth)
{
    auto* page = openWithRecommendations();
    ASSERT_NE(page, nullptr);
    auto* component = page->recommendationsComponent();
    platform::ui::CollectionView* grid = component->collectionView();
    ASSERT_EQ(grid->numberOfItemsInSection(0), 6);

    navigation->pushViewController(new platform::ui::ViewController, false);
    window.layoutIfNeeded();
    // The window turns while another controller covers the page, so the page has to catch up with
    // the new width when it comes back.
    window.setFrame(QRectF(0, 0, 667, 375));
    window.layoutIfNeeded();
    navigation->popViewController(false);
    window.layoutIfNeeded();

    // The expected count is worked out from the width the view really has after the turn, not from
    // the window's.
    const quint64 fits = component->numberOfArticleCellsInRowForWidth(component->view()->bounds().width());
    // Rules out that the width stayed as it was, in which case the checks below would hold without
    // any recount.
    EXPECT_GT(fits, 3u);
    EXPECT_EQ(component->dataSource()->numberOfArticleCellsInRow(), fits);
    // This holds while two rows have no more places than the list has entries. Six per row, for
    // example, show 12 of the 13.
    EXPECT_EQ(grid->numberOfItemsInSection(0), qsizetype(2 * fits));
    // The height is the same 325 points as before the turn, since a wider grid puts more cells in
    // each row but keeps two rows.
    EXPECT_DOUBLE_EQ(grid->contentSize().height(), 2 * 155 + 15);
    settle();
}
