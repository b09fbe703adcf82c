// The swipe screen with real article pages over a category of the local backend.

#include "ArticleListFixture.h"
#include "ArticlePageFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleDetailContentScrollView.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailReviewTableViewController.h"
#include "MZRArticleDetailView.h"
#include "MZRArticleDetailViewControllerHelper.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "NavigationRoutes.h"

#include "net/Reachability.h"
#include "ArticleRoutes.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/IndexPath.h"
#include "ui/NavigationItem.h"
#include "ui/PageViewController.h"

#include <gtest/gtest.h>

using platform::net::Reachability;

namespace {

// The category's pages, with the server's total as the list's. While `holdPages` is set,
// a page's answer waits until the test releases it.
class SwipeCategory : public articlelists::CategoryArticles {
public:
    SwipeCategory() : CategoryArticles(QString::fromLatin1(samplebackend::kSwipeCategoryId)) {}
    quint64 totalNumberOfItems() const override
    {
        return paging->pagingData ? quint64(std::max<qint64>(paging->pagingData->totalNumberOfItems(), 0)) : 0;
    }
    // Hands the held answer to the list; false when none has come.
    bool releasePage()
    {
        if (!held)
            return false;
        std::exchange(held, {})();
        return true;
    }

    bool holdPages = false;
    std::function<void()> held;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override
    {
        if (!holdPages) {
            CategoryArticles::loadNextPage(std::move(completion));
            return;
        }
        CategoryArticles::loadNextPage([this, completion](const QVariantList& items, const platform::Error& error) {
            held = [completion, items, error] { completion(items, error); };
        });
    }
};

qint64 swipeArticleId(qsizetype index) { return samplebackend::kSwipeCategoryFirstArticleId + index; }

class ArticleSwipeScreenTest : public articletest::ArticlePageTest {
protected:
    void SetUp() override
    {
        ArticlePageTest::SetUp();
        if (HasFatalFailure())
            return;
        list->loadMore();
        ASSERT_TRUE(waitFor([this] { return list->displayData().size() == 20 && !list->isLoadingMore(); }));
        settle();
        backend.clearRequests();
    }
    void TearDown() override
    {
        MZRArticleFeatureHooks::shared().makeArticlePager = previousPager;
        ArticlePageTest::TearDown();
        Reachability::setShared(previousMonitor);
    }
    // The swipe screen as a tap on the list's item opens it.
    MZRArticleDetailPageSlideViewController* openFromList(qsizetype index)
    {
        MZRArticleDetailPageSlideViewController::installArticlePager();
        auto* articles = new MZRShopArticleDisplayViewController(MZRShopTypeBooks);
        articles->setDataSource(list);
        navigation->pushViewController(articles, false);
        articles->didSelectArticleAtIndexPath(*articles->articleCollectionViewController(), QVariant(),
                                              platform::ui::IndexPath::forItem(index, 0));
        window.layoutIfNeeded();
        return qobject_cast<MZRArticleDetailPageSlideViewController*>(navigation->topViewController());
    }
    MZRArticleDetailBaseViewController* shownPage(MZRArticleDetailPageSlideViewController* screen) const
    {
        return dynamic_cast<MZRArticleDetailBaseViewController*>(
            screen->pageViewController()->displayedArticleViewController());
    }
    bool hasFullRecord(MZRArticleDetailBaseViewController* page)
    {
        return waitFor([page] { return page->helper() && page->helper()->hasFullMetaData(); });
    }
    // On a mobile network (one page ready each side), opened at `index` with its record in.
    MZRArticleDetailPageSlideViewController* openOnMobileAt(qsizetype index)
    {
        monitor->setStatus(Reachability::Status::ReachableViaWWAN);
        auto* screen = new MZRArticleDetailPageSlideViewController(list, index);
        navigation->pushViewController(screen, false);
        window.layoutIfNeeded();
        EXPECT_TRUE(hasFullRecord(shownPage(screen)));
        settle();
        backend.clearRequests();
        return screen;
    }
    // Opened at the last article loaded, swiped to the page past the loaded end, with
    // `fault` on the list's next page; the waiting page once the list's answer is in.
    MZRArticleDetailBaseViewController* swipePastTheLoadedEnd(const samplebackend::Fault& fault)
    {
        auto* screen = openOnMobileAt(19);
        backend.addFault(fault);
        if (!screen->pageViewController()->pageViewController()->showNeighbour(
                platform::ui::PageViewController::NavigationDirection::Forward))
            return nullptr;
        MZRArticleDetailBaseViewController* waiting = shownPage(screen);
        if (!waiting || waiting->pageIndex() != 20)
            return nullptr;
        if (!waitFor([&] { return !requestsTo(articlelists::kArticlesPath).empty() && !list->isLoadingMore(); }))
            return nullptr;
        settle();
        return waiting;
    }

    std::shared_ptr<Reachability> monitor = Reachability::fixed(Reachability::Status::ReachableViaWiFi);
    std::shared_ptr<Reachability> previousMonitor = Reachability::setShared(monitor);
    std::function<platform::ui::ViewController*(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>&)>
        previousPager = MZRArticleFeatureHooks::shared().makeArticlePager;
    std::shared_ptr<SwipeCategory> list = std::make_shared<SwipeCategory>();
};

} // namespace

TEST_F(ArticleSwipeScreenTest, ATapInAnArticleListOpensTheSwipeScreenAtThatArticle)
{
    auto* screen = openFromList(2);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("3 / 200"));
    MZRArticleDetailBaseViewController* page = shownPage(screen);
    ASSERT_TRUE(page);
    ASSERT_TRUE(hasFullRecord(page));
    EXPECT_EQ(page->article()->artikelId().toLongLong(), swipeArticleId(2));
    // Opened on Wi-Fi, it keeps three pages ready on each side from the start (0 to 5),
    // so the first swipe makes no page; each record is asked for once.
    ASSERT_TRUE(waitFor([&] { return detailRequests(swipeArticleId(5)) == 1; }));
    settle();
    for (qsizetype i = 0; i <= 6; ++i)
        EXPECT_EQ(detailRequests(swipeArticleId(i)), i <= 5 ? 1u : 0u) << i;
    EXPECT_EQ(screen->pageViewController()->currentArticleControllers().keys(),
              (QList<qsizetype>{0, 1, 2, 3, 4, 5}));

    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Forward));
    EXPECT_EQ(screen->title(), QStringLiteral("4 / 200"));
    ASSERT_TRUE(waitFor([&] { return detailRequests(swipeArticleId(6)) == 1; }));
    settle();
    for (qsizetype i = 0; i <= 7; ++i)
        EXPECT_EQ(detailRequests(swipeArticleId(i)), i <= 6 ? 1u : 0u) << i;
    EXPECT_EQ(screen->pageViewController()->currentArticleControllers().keys(),
              (QList<qsizetype>{0, 1, 2, 3, 4, 5, 6}));
}

// The race past the loaded end: the user reaches item 20 before the list has it. The page
// asks the list for its next page, once, and shows its article when the page arrives.
TEST_F(ArticleSwipeScreenTest, APagePastTheLoadedEndGetsItsArticleWhenTheListLoadsIt)
{
    auto* screen = openOnMobileAt(19);

    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Forward));
    MZRArticleDetailBaseViewController* waiting = shownPage(screen);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->pageIndex(), 20);
    EXPECT_FALSE(waiting->article());
    ASSERT_TRUE(hasFullRecord(waiting));
    EXPECT_EQ(waiting->article()->artikelId().toLongLong(), swipeArticleId(20));
    settle();
    EXPECT_EQ(requestsTo(articlelists::kArticlesPath).size(), 1u);
    EXPECT_EQ(list->displayData().size(), 40);
    EXPECT_EQ(detailRequests(swipeArticleId(20)), 1u);
    EXPECT_EQ(screen->title(), QStringLiteral("21 / 200"));
}

// The list's next page fails while a page waits past the loaded end: the page says so,
// and its retry asks the list again and shows the article.
TEST_F(ArticleSwipeScreenTest, APagePastTheLoadedEndWhoseListPageFailsSaysSoAndItsRetryLoadsIt)
{
    MZRArticleDetailBaseViewController* waiting =
        swipePastTheLoadedEnd({.path = articlelists::kArticlesPath, .count = -1, .status = 503});
    ASSERT_TRUE(waiting);
    const QList<GVKFloatingAlert> alerts = waiting->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(waiting->article());

    backend.clearFaults();
    ASSERT_FALSE(alerts.first().actions().isEmpty());
    alerts.first().actions().first()->actionBlock()([] {});
    ASSERT_TRUE(hasFullRecord(waiting));
    EXPECT_EQ(waiting->article()->artikelId().toLongLong(), swipeArticleId(20));
    EXPECT_TRUE(waiting->floatingAlertsViewController()->floatingAlerts().isEmpty());
}

// A list page that brings nothing for the waiting page, without failing, says so as a
// failed one does: no load follows by itself, and the spinner turned for good.
TEST_F(ArticleSwipeScreenTest, APagePastTheLoadedEndThatTheListsAnswerDoesNotReachSaysSo)
{
    MZRArticleDetailBaseViewController* waiting =
        swipePastTheLoadedEnd({.path = articlelists::kArticlesPath, .count = 1, .body = "{\"artikelliste\": []}"});
    ASSERT_TRUE(waiting);
    const QList<GVKFloatingAlert> alerts = waiting->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(waiting->article());
    const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*waiting);
    EXPECT_FALSE(spinner && spinner->activityIndicatorContainerView() && spinner->activityIndicatorContainerView()->superview());

    ASSERT_FALSE(alerts.first().actions().isEmpty());
    alerts.first().actions().first()->actionBlock()([] {});
    EXPECT_TRUE(hasFullRecord(waiting)) << "the retry asks the list again";
}

// A page leaves the window while its record is on its way and is reused for another
// article: the late record must not land on it, and its new article loads.
TEST_F(ArticleSwipeScreenTest, AReusedPageShowsItsNewArticleNotTheLateRecordOfTheOldOne)
{
    monitor->setStatus(Reachability::Status::ReachableViaWWAN);
    // Built through QString: gcc 12 at -O3 takes the string concatenation for an overflow.
    const std::string slowPath = QStringLiteral("/rest/articles/%1/detail").arg(swipeArticleId(1)).toStdString();
    backend.addFault(samplebackend::Fault{slowPath, "", 1, 0, 300});
    auto* screen = new MZRArticleDetailPageSlideViewController(list, 0);
    navigation->pushViewController(screen, false);
    window.layoutIfNeeded();
    MZRArticleDetailPageViewController* pager = screen->pageViewController();
    auto* slow = dynamic_cast<MZRArticleDetailBaseViewController*>(pager->currentArticleControllers().value(1));
    ASSERT_TRUE(slow);
    ASSERT_TRUE(slow->helper()->isLoadingFullMetaData());

    // 0 and 1 go to the pool; 4 takes the page still loading article 1.
    screen->setSelectedArticleIndex(5, false);
    ASSERT_EQ(pager->currentArticleControllers().value(4), slow);
    ASSERT_TRUE(waitFor([&] { return detailRequests(swipeArticleId(1)) == 1 && detailRequests(swipeArticleId(4)) == 1; }));
    settle();
    ASSERT_TRUE(hasFullRecord(slow));
    EXPECT_EQ(slow->article()->artikelId().toLongLong(), swipeArticleId(4));
    EXPECT_EQ(slow->pageIndex(), 4);
}

// A page scrolled down and then reused from the pool shows its next article from the top,
// not at the place it kept for the article it showed.
TEST_F(ArticleSwipeScreenTest, AReusedPageShowsItsNewArticleFromTheTop)
{
    auto* screen = openOnMobileAt(0);
    MZRArticleDetailBaseViewController* first = shownPage(screen);
    ASSERT_TRUE(first && first->helper()->hasFullMetaData());
    window.layoutIfNeeded();
    platform::ui::ScrollView* scroll = first->contentView()->contentScrollView();
    ASSERT_GT(scroll->maximumContentOffset().y(), 600);
    scroll->setContentOffset(QPointF(0, 600));

    MZRArticleDetailPageViewController* pager = screen->pageViewController();
    for (const qsizetype index : {5, 6, 7}) {
        screen->setSelectedArticleIndex(index, false);
        settle();
    }
    const qsizetype reusedAt = pager->currentArticleControllers().key(first, -1);
    ASSERT_GT(reusedAt, 0) << "the first page went to the pool and came back";
    screen->setSelectedArticleIndex(reusedAt, false);
    ASSERT_TRUE(hasFullRecord(first));
    settle();
    window.layoutIfNeeded();
    EXPECT_EQ(first->article()->artikelId().toLongLong(), swipeArticleId(reusedAt));
    EXPECT_EQ(scroll->contentOffset(), scroll->minimumContentOffset());
}

// The pager gives the page past the loaded end a page from its pool, whose record of its
// old article is still on its way: that late record must not land on the waiting page,
// which takes its own article once the list has it.
TEST_F(ArticleSwipeScreenTest, APooledPageWaitingPastTheLoadedEndDropsTheLateRecordOfItsOldArticle)
{
    monitor->setStatus(Reachability::Status::ReachableViaWWAN);
    list->holdPages = true;
    auto* screen = new MZRArticleDetailPageSlideViewController(list, 10);
    navigation->pushViewController(screen, false);
    window.layoutIfNeeded();
    MZRArticleDetailPageViewController* pager = screen->pageViewController();
    QHash<MZRArticleDetailPageViewController::Page*, qint64> before;
    for (auto it = pager->currentArticleControllers().begin(); it != pager->currentArticleControllers().end(); ++it) {
        auto* page = dynamic_cast<MZRArticleDetailBaseViewController*>(it.value());
        ASSERT_TRUE(page && page->helper()->isLoadingFullMetaData()) << it.key();
        before.insert(it.value(), page->article()->artikelId().toLongLong());
    }

    // Fast swipes: the pages around 10 go to the pool, and the page past the loaded end is
    // one of them, its record still on its way.
    screen->setSelectedArticleIndex(14, false);
    screen->setSelectedArticleIndex(20, false);
    EXPECT_EQ(screen->title(), QStringLiteral("21 / 200"));
    auto* waiting = dynamic_cast<MZRArticleDetailBaseViewController*>(pager->displayedArticleViewController());
    ASSERT_TRUE(waiting && before.contains(waiting));
    const qint64 old = before.value(waiting);
    EXPECT_FALSE(waiting->article());
    ASSERT_TRUE(waitFor([&] { return detailRequests(old) == 1; }));
    settle();
    EXPECT_FALSE(waiting->article()) << "the record of " << old << " came after the page moved on";
    EXPECT_FALSE(waiting->helper()->hasFullMetaData());

    ASSERT_TRUE(list->releasePage());
    ASSERT_TRUE(hasFullRecord(waiting));
    settle();
    EXPECT_EQ(waiting->article()->artikelId().toLongLong(), swipeArticleId(20));
    EXPECT_EQ(waiting->titleComponentView()->titleLabel()->text(), waiting->article()->titel());
    EXPECT_EQ(list->displayData().size(), 40);
}

// A page from the pool offered for the place past the loaded end waits for its article
// under the spinner: the article it showed before must not slide in with a swipe.
TEST_F(ArticleSwipeScreenTest, APooledPageOfferedPastTheLoadedEndShowsNothingOfItsOldArticle)
{
    auto* screen = openOnMobileAt(15);
    // Back and forth: the page past the loaded end is then one that showed an article.
    for (const qsizetype index : {19, 16, 19}) {
        screen->setSelectedArticleIndex(index, false);
        settle();
    }
    MZRArticleDetailPageViewController* pager = screen->pageViewController();
    auto* next = dynamic_cast<MZRArticleDetailBaseViewController*>(pager->currentArticleControllers().value(20));
    ASSERT_TRUE(next);
    ASSERT_EQ(next->pageIndex(), 20);
    EXPECT_FALSE(next->article());
    ASSERT_FALSE(next->titleComponentView()->titleLabel()->text().isEmpty()) << "a page that showed an article";
    const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*next);
    EXPECT_TRUE(spinner && spinner->activityIndicatorContainerView() && spinner->activityIndicatorContainerView()->superview());
}

// A page in the pool listens to the list no more: the list's next page neither loads the
// record of the article it showed nor takes away the spinner it waits under.
TEST_F(ArticleSwipeScreenTest, APooledPageLoadsNothingWhenTheListLoadsMore)
{
    auto* screen = openOnMobileAt(15);
    screen->setSelectedArticleIndex(19, false);
    settle();
    MZRArticleDetailPageViewController* pager = screen->pageViewController();
    ASSERT_GE(pager->reusableArticleControllers().size(), 2);
    backend.clearRequests();

    ASSERT_TRUE(pager->pageViewController()->showNeighbour(platform::ui::PageViewController::NavigationDirection::Forward));
    ASSERT_TRUE(waitFor([this] { return list->displayData().size() == 40 && !list->isLoadingMore(); }));
    settle();
    ASSERT_FALSE(pager->reusableArticleControllers().isEmpty());
    for (auto* pooled : pager->reusableArticleControllers()) {
        auto* page = dynamic_cast<MZRArticleDetailBaseViewController*>(pooled);
        ASSERT_TRUE(page && page->article());
        const qint64 old = page->article()->artikelId().toLongLong();
        SCOPED_TRACE(old);
        EXPECT_EQ(detailRequests(old), 0u);
        const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*page);
        EXPECT_TRUE(spinner && spinner->activityIndicatorContainerView() && spinner->activityIndicatorContainerView()->superview());
    }
}

// The pages are the pager's, shown inside the swipe screen: the one shown finds the
// navigation stack, so its cover opens the images and its other taps push or present.
TEST_F(ArticleSwipeScreenTest, TheShownPageActsOnTheSwipeScreensNavigationStack)
{
    auto* screen = openFromList(2);
    ASSERT_TRUE(screen);
    MZRArticleDetailBaseViewController* first = shownPage(screen);
    ASSERT_TRUE(first);
    ASSERT_TRUE(hasFullRecord(first));
    EXPECT_EQ(first->navigationController(), navigation);
    settle();

    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Forward));
    MZRArticleDetailBaseViewController* second = shownPage(screen);
    ASSERT_TRUE(second && second != first);
    ASSERT_TRUE(hasFullRecord(second));
    EXPECT_EQ(second->navigationController(), navigation);
    EXPECT_FALSE(first->navigationController()) << "a page out of sight acts on nothing";
    // The page next in line filled itself before it was shown, without a stack to title.
    const auto backTitle = [this] {
        const platform::ui::BarButtonItem* back = navigation->topViewController()->navigationItem()->backBarButtonItem();
        return back ? back->title() : QString();
    };
    EXPECT_EQ(backTitle(), second->article()->titel()) << "a screen pushed from the page names its article";
    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Reverse));
    ASSERT_EQ(shownPage(screen), first);
    EXPECT_EQ(backTitle(), first->article()->titel());
    // One back item, retitled with every page: none piles up on the screen's item.
    EXPECT_EQ(navigation->topViewController()->navigationItem()->findChildren<platform::ui::BarButtonItem*>(
                  QString(), Qt::FindDirectChildrenOnly).size(),
              1);
    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Forward));
    EXPECT_TRUE(second->helper()->showFullscreenImagesWithMinimumSize(QSizeF(100, 150)));
    EXPECT_TRUE(navigation->presentedViewController());
}

// On mobile data the window reaches one page each side: back from 1 to 0, the page of
// item 2 goes to the pool and is emptied after the frame; forward again, the pool hands the
// same page back for item 2, its own article. It fills itself again: its reviews show.
TEST_F(ArticleSwipeScreenTest, APageBackFromThePoolForItsOwnArticleFillsItselfAgain)
{
    Reachability::setShared(Reachability::fixed(Reachability::Status::ReachableViaWWAN));
    auto* screen = openFromList(0);
    ASSERT_TRUE(screen);
    platform::ui::PageViewController* pager = screen->pageViewController()->pageViewController();
    const auto swipe = [&](platform::ui::PageViewController::NavigationDirection direction) {
        EXPECT_TRUE(pager->showNeighbour(direction));
        EXPECT_TRUE(hasFullRecord(shownPage(screen)));
        settle();
    };
    const auto reviews = [](MZRArticleDetailBaseViewController* page) {
        return std::pair(page->booksellerReviewTableViewController()->dataSource().displayData().size(),
                         page->customerReviewTableViewController()->dataSource().displayData().size());
    };
    ASSERT_TRUE(hasFullRecord(shownPage(screen)));
    settle();
    swipe(platform::ui::PageViewController::NavigationDirection::Forward);
    auto* third = dynamic_cast<MZRArticleDetailBaseViewController*>(
        screen->pageViewController()->currentArticleControllers().value(2));
    ASSERT_TRUE(third);
    ASSERT_TRUE(hasFullRecord(third));
    settle();
    const auto shownBefore = reviews(third);
    ASSERT_GT(shownBefore.first + shownBefore.second, 0);
    swipe(platform::ui::PageViewController::NavigationDirection::Reverse);
    swipe(platform::ui::PageViewController::NavigationDirection::Forward);
    swipe(platform::ui::PageViewController::NavigationDirection::Forward);
    ASSERT_EQ(shownPage(screen), third) << "the pool handed the same page back";
    EXPECT_EQ(third->article()->artikelId().toLongLong(), swipeArticleId(2));
    EXPECT_EQ(reviews(third), shownBefore);
}

// A neighbour loaded ahead whose article no longer exists keeps its alert until it is the
// shown page: the page being read is not covered by it.
TEST_F(ArticleSwipeScreenTest, ANeighboursGoneAlertWaitsUntilItIsShown)
{
    auto pair = std::make_shared<MZRFetchMoreArrayCollectionViewDataSource>();
    pair->setDisplayData({QVariant::fromValue(articletest::articleFromJSON(R"({"artikelId":1101,"shop":{"identNr":1,"text":"books"}})")),
                          QVariant::fromValue(articletest::articleFromJSON(R"({"artikelId":9101,"shop":{"identNr":1,"text":"books"}})"))});
    pair->setLimitOfFetchedArticles(2);
    auto* screen = new MZRArticleDetailPageSlideViewController(pair, 0);
    navigation->pushViewController(screen, false);
    window.layoutIfNeeded();
    MZRArticleDetailBaseViewController* first = shownPage(screen);
    ASSERT_TRUE(first && hasFullRecord(first));
    ASSERT_TRUE(waitFor([&] { return screen->pageViewController()->currentArticleControllers().contains(1); }));
    auto* gone = dynamic_cast<MZRArticleDetailBaseViewController*>(
        screen->pageViewController()->currentArticleControllers().value(1));
    ASSERT_TRUE(gone);
    ASSERT_TRUE(waitFor([&] { return detailRequests(samplebackend::kEmptyDetailArticleId) == 1; }));
    settle();
    EXPECT_FALSE(gone->presentedViewController());
    EXPECT_FALSE(first->presentedViewController());

    ASSERT_TRUE(screen->pageViewController()->pageViewController()->showNeighbour(
        platform::ui::PageViewController::NavigationDirection::Forward));
    settle();
    ASSERT_EQ(shownPage(screen), gone);
    EXPECT_TRUE(qobject_cast<platform::ui::AlertController*>(gone->presentedViewController()));
}

// Opened in the middle of the list, the screen goes back as well as on: at once after
// opening, and step by step on mobile data, whose window reaches one page each side.
TEST_F(ArticleSwipeScreenTest, TheScreenGoesBackFromWhereItOpened)
{
    for (const auto status : {Reachability::Status::ReachableViaWiFi, Reachability::Status::ReachableViaWWAN}) {
        SCOPED_TRACE(int(status));
        Reachability::setShared(Reachability::fixed(status));
        auto* screen = openFromList(5);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(hasFullRecord(shownPage(screen)));
        settle();
        platform::ui::PageViewController* pager = screen->pageViewController()->pageViewController();
        for (const qsizetype expected : {4, 3, 2}) {
            ASSERT_TRUE(pager->showNeighbour(platform::ui::PageViewController::NavigationDirection::Reverse)) << expected;
            ASSERT_TRUE(hasFullRecord(shownPage(screen)));
            EXPECT_EQ(shownPage(screen)->article()->artikelId().toLongLong(), swipeArticleId(expected));
            settle();
        }
        navigation->popToRootViewController(false);
        settle();
    }
}
