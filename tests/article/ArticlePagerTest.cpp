#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailPageSlideViewControllerDelegate.h"
#include "MZRArticleDetailPageViewController.h"
#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PageViewController.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScroller>

#include <gtest/gtest.h>

using platform::net::Reachability;
using platform::ui::ViewController;
using Pager = MZRArticleDetailPageViewController;

namespace {

std::shared_ptr<MZRShopArticle> articleNumber(qint64 index)
{
    return MZRShopArticle::createWithArticleId(1000 + index, QStringLiteral("Artikel %1").arg(index), {}, {});
}

// A list of which `loaded` items are there, of `total` on the server; a page asked for
// is counted and waits until the test answers it.
class FakeList : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    FakeList(quint64 total, qsizetype loaded, bool more) : total(total), more(more)
    {
        QVariantList items;
        for (qsizetype i = 0; i < loaded; ++i)
            items.append(QVariant::fromValue(articleNumber(i)));
        setDisplayData(items);
    }
    quint64 totalNumberOfItems() const override { return total; }
    bool isMoreDataAvailable() const override { return more; }
    // Answers the page asked for with `count` more items.
    void answer(qsizetype count)
    {
        QVariantList items;
        for (qsizetype i = 0; i < count; ++i)
            items.append(QVariant::fromValue(articleNumber(displayData().size() + i)));
        auto completion = std::exchange(pending, {});
        completion(items, {});
    }

    quint64 total;
    bool more;
    int requests = 0;
    LoadMoreCompletionHandler pending;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override
    {
        ++requests;
        pending = std::move(completion);
    }
};

// A page that counts what the pager does to it; with `panel` it has the tablet's
// recommendations panel.
class FakePage : public ViewController, public MZRArticleDetailViewControllerProtocol {
public:
    void successfullyLoadedFullMetaData() override {}
    void selectedStoreChanged(const std::shared_ptr<MZRStoreInfo>&) override {}
    void didDisplay() override { ++displays; }
    void hideContent(bool) override {}
    void updateWishlistAndShopingCartButtonIfNeeded() override {}
    void prepareForReuse() override { ++reuses; }
    void reloadArticle() override
    {
        ++reloads;
        paintsAtReload = paints;
    }
    std::shared_ptr<MZRShopArticle> article() const override { return m_article; }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) override { m_article = article; }
    platform::ui::Button* writeReviewButton() const override { return nullptr; }
    qsizetype pageIndex() const override { return m_index; }
    void setPageIndex(qsizetype index) override { m_index = index; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const override { return nullptr; }
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& source) override { list = source; }
    platform::ui::ViewController& pageViewController() override { return *this; }

    int displays = 0;
    int reloads = 0;
    int reuses = 0;
    // The widgets' paint events the application had sent when the page last reloaded.
    int paintsAtReload = -1;
    static inline int paints = 0;
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> list;

private:
    std::shared_ptr<MZRShopArticle> m_article;
    qsizetype m_index = -1;
};

class TabletPage : public FakePage, public MZRRecommendationViewStateSupport {
public:
    int recommendationViewState() const override { return state; }
    void setRecommendationViewState(int newState) override { state = newState; }
    int state = 0;
};

struct Recorder : MZRArticleDetailPageViewControllerDelegate {
    QList<qsizetype> displayed;
    int willMove = 0;
    int didMove = 0;
    void didDisplayArticleAtIndex(Pager&, qsizetype index) override { displayed.append(index); }
    void willMoveToViewController(Pager&, MZRArticleDetailViewControllerProtocol*, MZRArticleDetailViewControllerProtocol*) override
    {
        ++willMove;
    }
    void didMoveToViewController(Pager&, MZRArticleDetailViewControllerProtocol*) override { ++didMove; }
};

Pager::PageFactory fakePages(bool tablet = false)
{
    return [tablet](const std::shared_ptr<MZRShopArticle>& article, qsizetype index) -> Pager::Page* {
        FakePage* page = tablet ? new TabletPage : new FakePage;
        page->setArticle(article);
        page->setPageIndex(index);
        return page;
    };
}

FakePage* fake(Pager::Page* page) { return dynamic_cast<FakePage*>(page); }

class ArticlePagerTest : public ::testing::Test {
protected:
    // The pager on screen over the list at the index.
    void show(const std::shared_ptr<FakeList>& source, qsizetype index, Reachability::Status status)
    {
        window.setRootViewController(nullptr);
        pager = new Pager(fakePages());
        monitor->setStatus(status);
        list = source;
        pager->setDataSource(list);
        pager->setDelegate(&recorder);
        pager->setSelectedArticleIndex(index);
        window.setRootViewController(pager);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        testsupport::drainEvents();
        // The width read on appearing counts from the next move: move there again.
        pager->setSelectedArticleIndex(index);
        testsupport::drainEvents();
    }
    QList<qsizetype> inService() const { return pager->currentArticleControllers().keys(); }
    FakePage* shown() const { return fake(pager->displayedArticleViewController()); }
    FakePage* after()
    {
        return dynamic_cast<FakePage*>(
            pager->viewControllerAfterViewController(*pager->pageViewController(), &shown()->pageViewController()));
    }

    testsupport::TemporaryHome home{true};
    std::shared_ptr<Reachability> monitor = Reachability::fixed(Reachability::Status::ReachableViaWiFi);
    std::shared_ptr<Reachability> previousMonitor = Reachability::setShared(monitor);
    platform::ui::Window window{QRectF(0, 0, 320, 480)};
    std::shared_ptr<FakeList> list;
    Recorder recorder;
    // The window's once shown.
    Pager* pager = nullptr;

    void TearDown() override
    {
        window.setRootViewController(nullptr);
        Reachability::setShared(previousMonitor);
    }
};

QList<qsizetype> range(qsizetype first, qsizetype last)
{
    QList<qsizetype> indices;
    for (qsizetype i = first; i <= last; ++i)
        indices.append(i);
    return indices;
}

} // namespace

TEST_F(ArticlePagerTest, TheWindowFollowsTheNetworkAndEachNewPageLoadsOnce)
{
    struct Case {
        Reachability::Status status;
        qsizetype index;
        QList<qsizetype> pages;
    };
    const Case cases[] = {
        {Reachability::Status::ReachableViaWiFi, 10, range(7, 13)},
        {Reachability::Status::ReachableViaWWAN, 10, range(9, 11)},
        {Reachability::Status::NotReachable, 0, range(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        show(std::make_shared<FakeList>(100, 100, false), c.index, c.status);
        EXPECT_EQ(inService(), c.pages);
        for (qsizetype i : c.pages) {
            FakePage* page = fake(pager->currentArticleControllers().value(i));
            ASSERT_TRUE(page);
            EXPECT_EQ(page->pageIndex(), i);
            EXPECT_EQ(page->article()->artikelId().toLongLong(), 1000 + i);
            EXPECT_EQ(page->displays, 1) << "a new page loads its record once, when it is made";
            EXPECT_EQ(page->reloads, 0);
            EXPECT_EQ(page->list.lock(), list);
        }
        EXPECT_EQ(shown()->pageIndex(), c.index);
        EXPECT_EQ(pager->reusableArticleControllers().size(), 0);
    }
}

// A pager shown at its first move on Wi-Fi: without the whole window the first swipe would
// make the page after its neighbour inside the swipe.
// A list handed over before its first page (an inspiration module's articles: no total yet)
// opens at the article tapped, among the ones it holds.
// A list replaced under the pager (a module's articles by the full list, in another order):
// selected again, each place shows the article the list now has there.
TEST_F(ArticlePagerTest, AListReplacedUnderThePagerShowsAtEachPlaceTheArticleNowThere)
{
    show(std::make_shared<FakeList>(4, 4, false), 1, Reachability::Status::ReachableViaWiFi);
    ASSERT_EQ(shown()->article()->artikelId().toLongLong(), 1001);
    QVariantList replaced{QVariant::fromValue(articleNumber(9))};
    replaced.append(list->displayData());
    list->setDisplayData(replaced); // 1009, 1000, 1001, 1002, 1003
    list->total = 5;
    pager->setSelectedArticleIndex(2);
    testsupport::drainEvents();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->article()->artikelId().toLongLong(), 1001);
    for (qsizetype index : inService())
        EXPECT_EQ(fake(pager->currentArticleControllers().value(index))->article()->artikelId().toLongLong(),
                  replaced.at(index).value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong())
            << "at " << index;
}

TEST_F(ArticlePagerTest, AListWithoutItsTotalYetOpensAtTheArticleTapped)
{
    show(std::make_shared<FakeList>(0, 5, false), 2, Reachability::Status::ReachableViaWWAN);
    EXPECT_EQ(pager->selectedArticleIndex(), 2);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->article()->artikelId().toLongLong(), 1002);
}

TEST_F(ArticlePagerTest, TheFirstMoveFillsTheWindowAsWideAsTheNetworkAllows)
{
    monitor->setStatus(Reachability::Status::ReachableViaWiFi);
    list = std::make_shared<FakeList>(100, 100, false);
    pager = new Pager(fakePages());
    pager->setDataSource(list);
    pager->setSelectedArticleIndex(10);
    window.setRootViewController(pager);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    testsupport::drainEvents();
    EXPECT_EQ(inService(), range(7, 13));
}

TEST_F(ArticlePagerTest, PagesLeavingTheWindowWaitInThePoolAndComeBackLastFirst)
{
    show(std::make_shared<FakeList>(100, 100, false), 10, Reachability::Status::ReachableViaWWAN);
    FakePage* nine = fake(pager->currentArticleControllers().value(9));
    FakePage* ten = shown();
    FakePage* eleven = fake(pager->currentArticleControllers().value(11));

    pager->setSelectedArticleIndex(20);
    // The pages that left are emptied after the move's frame; the one taken at once before.
    EXPECT_EQ(eleven->reuses, 1);
    EXPECT_EQ(nine->reuses, 0);
    testsupport::drainEvents();
    EXPECT_EQ(inService(), range(19, 21));
    for (FakePage* page : {nine, ten, eleven})
        EXPECT_EQ(page->reuses, 1);
    // 20 and its neighbour 21 are made while the pool is still empty; then 9, 10, 11 go
    // to the pool, and 19 takes the last of them.
    EXPECT_EQ(pager->reusableArticleControllers(), (QList<Pager::Page*>{nine, ten}));
    EXPECT_EQ(pager->currentArticleControllers().value(19), eleven);
    EXPECT_EQ(eleven->reloads, 1) << "a reused page reloads its new article";
    EXPECT_EQ(eleven->displays, 1);
    EXPECT_EQ(eleven->pageIndex(), 19);
    EXPECT_EQ(eleven->article()->artikelId().toLongLong(), 1019);
    EXPECT_EQ(ten->reloads, 0);

    // Moving along the whole list makes no more pages than the window and the pool hold.
    const qsizetype made = pager->pageCount();
    for (qsizetype i = 21; i < 100; ++i)
        pager->setSelectedArticleIndex(i);
    EXPECT_EQ(pager->pageCount(), made);
    EXPECT_EQ(shown()->pageIndex(), 99);
}

// A page three ahead loads its article when it is made; within the swipe that would hold up
// the frame that shows the swipe's end.
TEST_F(ArticlePagerTest, PagesPastTheNeighboursAreMadeAfterTheSwipeIsDrawn)
{
    struct PaintCounter : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++FakePage::paints;
            return QObject::eventFilter(watched, event);
        }
    } counter;
    show(std::make_shared<FakeList>(100, 100, false), 10, Reachability::Status::ReachableViaWiFi);
    ASSERT_EQ(inService(), range(7, 13));
    FakePage* leaving = fake(pager->currentArticleControllers().value(7));
    QCoreApplication::instance()->installEventFilter(&counter);
    FakePage::paints = 0;

    ASSERT_TRUE(pager->pageViewController()->showNeighbour(platform::ui::PageViewController::NavigationDirection::Forward));
    EXPECT_EQ(inService(), range(8, 13)) << "the neighbours are there at once, the page three ahead is not";
    EXPECT_EQ(leaving->reuses, 0) << "the page that left is emptied after the frame too";
    EXPECT_EQ(leaving->reloads, 0);

    EXPECT_TRUE(testsupport::runUntil([&] { return inService() == range(8, 14); }));
    EXPECT_EQ(pager->currentArticleControllers().value(14), leaving) << "it takes the page that left";
    EXPECT_EQ(leaving->reuses, 1);
    EXPECT_EQ(leaving->reloads, 1);
    EXPECT_GT(leaving->paintsAtReload, 0) << "made after the window drew the swipe's end";
    QCoreApplication::instance()->removeEventFilter(&counter);

    // Every page of the window waits in the scroll view at the pages' size, those past the
    // neighbours out of sight, so the swipe that makes one a neighbour only moves it.
    platform::ui::PageViewController* pages = pager->pageViewController();
    for (qsizetype i : range(8, 14)) {
        const platform::ui::View* view = pager->currentArticleControllers().value(i)->pageViewController().view();
        EXPECT_EQ(view->superview(), pages->scrollView()) << i;
        EXPECT_EQ(view->frame().size(), pages->view()->bounds().size()) << i;
        if (i < 10 || i > 12) {
            EXPECT_FALSE(view->frame().intersects(pages->scrollView()->bounds())) << i;
        }
    }

    // Moves in a row before the window is drawn fill the window of the last one.
    pager->setSelectedArticleIndex(30);
    pager->setSelectedArticleIndex(50);
    EXPECT_EQ(inService(), range(49, 51));
    testsupport::drainEvents();
    EXPECT_EQ(inService(), range(47, 53));
}

TEST_F(ArticlePagerTest, ANewNetworkWidthTakesEffectAtTheNextMove)
{
    show(std::make_shared<FakeList>(100, 100, false), 10, Reachability::Status::ReachableViaWiFi);
    ASSERT_EQ(inService(), range(7, 13));
    monitor->setStatus(Reachability::Status::ReachableViaWWAN);
    EXPECT_EQ(inService(), range(7, 13));
    ASSERT_TRUE(pager->pageViewController()->showNeighbour(platform::ui::PageViewController::NavigationDirection::Forward));
    EXPECT_EQ(inService(), range(10, 12));
    EXPECT_EQ(pager->reusableArticleControllers().size(), 4);
    EXPECT_EQ(recorder.displayed.last(), 11);
}

TEST_F(ArticlePagerTest, TheEndOfTheLoadedPartOffersOnePageThatWaits)
{
    struct Case {
        const char* name;
        quint64 total;
        qsizetype loaded;
        bool more;
        qsizetype index;
        std::optional<qsizetype> after;
        QList<qsizetype> withoutArticle;
    };
    const Case cases[] = {
        {"more on the server", 100, 20, true, 19, 20, {20, 21, 22}},
        {"all loaded, more said", 20, 20, true, 19, 20, {20}},
        {"all loaded", 20, 20, false, 19, std::nullopt, {}},
        {"first page", 20, 20, false, 0, 1, {}},
        // A reviewer's count above the articles the catalogue still has: the list is done.
        {"a total the list cannot deliver", 100, 20, false, 19, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(std::make_shared<FakeList>(c.total, c.loaded, c.more), c.index, Reachability::Status::ReachableViaWiFi);
        FakePage* next = after();
        EXPECT_EQ(next ? std::optional<qsizetype>(next->pageIndex()) : std::nullopt, c.after);
        if (next && *c.after >= c.loaded) {
            EXPECT_FALSE(next->article());
        }
        QList<qsizetype> empty;
        for (auto it = pager->currentArticleControllers().begin(); it != pager->currentArticleControllers().end(); ++it)
            if (!it.value()->article())
                empty.append(it.key());
        EXPECT_EQ(empty, c.withoutArticle);
        if (next && c.more && c.total == quint64(c.loaded)) {
            EXPECT_FALSE(pager->viewControllerAfterViewController(*pager->pageViewController(), next))
                << "one page waits past the end, no more";
        }
        if (c.index == 0) {
            EXPECT_FALSE(pager->viewControllerBeforeViewController(*pager->pageViewController(), &shown()->pageViewController()));
        }
        EXPECT_EQ(list->requests, 0) << "the pager never loads the list itself";
    }
}

// Pages made to wait past the loaded end, when the list ends shorter than its total said:
// past the new end nothing is offered, and those pages leave the window.
TEST_F(ArticlePagerTest, PagesMadePastAnEndThatCameShorterAreNotOffered)
{
    struct Case {
        const char* name;
        quint64 total;
        qsizetype loaded;
        qsizetype index;
        qsizetype lastPage; // what the list's last answer brings
        qsizetype moveTo;
    };
    const Case cases[] = {
        {"a total the list cannot deliver", 31, 29, 28, 1, 29},
        {"a last page exactly full", 20, 20, 19, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(std::make_shared<FakeList>(c.total, c.loaded, true), c.index, Reachability::Status::ReachableViaWiFi);
        ASSERT_TRUE(inService().contains(c.loaded)) << "a page waits past the loaded end";
        list->more = false;
        list->loadMore();
        list->answer(c.lastPage);
        const int requests = list->requests;
        pager->setSelectedArticleIndex(c.moveTo);
        testsupport::drainEvents();
        const qsizetype end = c.loaded + c.lastPage;
        ASSERT_TRUE(shown());
        ASSERT_EQ(shown()->pageIndex(), end - 1);
        EXPECT_FALSE(after()) << "nothing past the end";
        for (const qsizetype index : inService())
            EXPECT_LT(index, end);
        EXPECT_EQ(list->requests, requests);
    }
}

TEST_F(ArticlePagerTest, WithoutListThereIsNoPage)
{
    pager = new Pager(fakePages());
    pager->setDelegate(&recorder);
    pager->setSelectedArticleIndex(3);
    window.setRootViewController(pager);
    window.makeKeyAndVisible();
    EXPECT_TRUE(pager->pageViewController()->viewControllers().isEmpty());
    EXPECT_EQ(pager->pageCount(), 0);
    EXPECT_TRUE(recorder.displayed.isEmpty());
}

// The race of the page past the loaded end: the user swipes onto it before the list has
// its item. The page asks the list (through its helper) and the pager waits for the load.
TEST_F(ArticlePagerTest, APageWithoutArticleAsksForMoreAndThePagerWaitsForTheLoad)
{
    show(std::make_shared<FakeList>(20, 20, true), 19, Reachability::Status::ReachableViaWiFi);
    recorder.displayed.clear();
    ASSERT_TRUE(pager->pageViewController()->showNeighbour(platform::ui::PageViewController::NavigationDirection::Forward));
    FakePage* waiting = shown();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->pageIndex(), 20);
    EXPECT_FALSE(waiting->article());
    EXPECT_EQ(waiting->reloads, 1) << "the page is told to get its article";
    EXPECT_EQ(recorder.displayed, QList<qsizetype>{20});
    EXPECT_FALSE(after()) << "nothing after the waiting page yet";
    // Another list's load (a page's recommendations, emptied as it leaves) is not the one
    // the pager waits for.
    const int otherList = 0;
    platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification, &otherList);
    EXPECT_EQ(recorder.displayed, QList<qsizetype>{20});

    // The list grows; the page's helper would now take item 20. The pager asks again for
    // the neighbours and tells the screen, once.
    waiting->setArticle(articleNumber(20));
    list->total = 40;
    list->loadMore();
    list->answer(20);
    EXPECT_EQ(recorder.displayed, (QList<qsizetype>{20, 20}));
    ASSERT_TRUE(after());
    EXPECT_EQ(after()->pageIndex(), 21);
    platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification, list.get());
    EXPECT_EQ(recorder.displayed.size(), 2) << "the pager stopped waiting";
}

TEST_F(ArticlePagerTest, AGivenUpDragChangesNothingAndPresentingTheSameIndexMovesAgain)
{
    show(std::make_shared<FakeList>(100, 100, false), 10, Reachability::Status::ReachableViaWWAN);
    recorder.displayed.clear();
    recorder.willMove = 0;
    recorder.didMove = 0;
    platform::ui::ScrollView* scrollView = pager->pageViewController()->scrollView();
    const double start = scrollView->contentOffset().x();
    bool finished = false;
    testsupport::drag(scrollView, QPointF(300, 200), QPointF(236, 200), [&] {
        if (scrollView->contentOffset().x() < start + 60)
            return false;
        QScroller::scroller(scrollView)->stop();
        return true;
    });
    testsupport::runUntil([&] { return QScroller::scroller(scrollView)->state() == QScroller::Inactive && (finished = true); });
    testsupport::drainEvents();
    EXPECT_TRUE(finished);
    EXPECT_EQ(recorder.willMove, 1);
    EXPECT_EQ(recorder.didMove, 0);
    EXPECT_TRUE(recorder.displayed.isEmpty());
    EXPECT_EQ(pager->selectedArticleIndex(), 10);
    EXPECT_EQ(inService(), range(9, 11));

    pager->setSelectedArticleIndex(10);
    EXPECT_EQ(recorder.didMove, 1);
    EXPECT_EQ(recorder.displayed, QList<qsizetype>{10});
    EXPECT_EQ(shown()->pageIndex(), 10);
}

// --- the swipe screen

namespace {

struct ShownIndices : MZRArticleDetailPageSlideViewControllerDelegate {
    QList<qsizetype> indices;
    void didDisplayArticleAtIndex(ViewController&, qsizetype index) override { indices.append(index); }
};

MZRArticleDetailPageSlideViewController* swipeScreen(const std::shared_ptr<FakeList>& list, qsizetype index,
                                                     bool tablet = false)
{
    auto* screen = new MZRArticleDetailPageSlideViewController(list);
    screen->setPageFactory(fakePages(tablet));
    screen->setSelectedArticleIndex(index, false);
    return screen;
}

} // namespace

TEST_F(ArticlePagerTest, TheSwipeScreenTitleIsThePositionInTheList)
{
    struct Case {
        platform::Device::Idiom idiom;
        quint64 total;
        bool wrapped;
        QString title;
        bool more = true;
        qsizetype index = 2;
    };
    const QString by = platform::localizedString(QStringLiteral("generic_by"));
    const Case cases[] = {
        {platform::Device::Idiom::Phone, 120, false, QStringLiteral("3 / 120")},
        {platform::Device::Idiom::Pad, 120, false, QStringLiteral("3 %1 120").arg(by)},
        {platform::Device::Idiom::Pad, 120, true, QStringLiteral("3 %1 120").arg(by)},
        {platform::Device::Idiom::Phone, 0, false, QString()},
        // The count the pages reach: a total the list cannot deliver, or one below what it holds.
        {platform::Device::Idiom::Phone, 100, false, QStringLiteral("3 / 20"), false},
        {platform::Device::Idiom::Phone, 10, false, QStringLiteral("3 / 20")},
        // The page that waits past the loaded end of a list counting only what it loaded.
        {platform::Device::Idiom::Phone, 20, false, QStringLiteral("21 / 21"), true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        testsupport::IdiomScope idiom(c.idiom);
        const auto source = std::make_shared<FakeList>(c.total, 20, c.more);
        auto* screen = swipeScreen(source, c.index);
        ShownIndices shownIndices;
        screen->setDelegate(&shownIndices);
        ViewController* top = screen;
        if (c.wrapped)
            top = new MZRBaseSearchViewController_iPad(screen);
        window.setRootViewController(new platform::ui::NavigationController(top));
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        testsupport::drainEvents();
        screen->setSelectedArticleIndex(c.index, false);
        EXPECT_EQ(top->title(), c.title);
        if (c.wrapped) {
            EXPECT_TRUE(screen->title().isEmpty()) << "the wrapper has the title";
        }
        if (c.total != 0) {
            EXPECT_EQ(shownIndices.indices.value(0), c.index);
            EXPECT_EQ(screen->selectedArticleIndex(), c.index);
        }
        screen->setDelegate(nullptr);
        window.setRootViewController(nullptr);
    }
}

TEST_F(ArticlePagerTest, ASwipeScreenOverAnotherMakesTheBackButtonPlain)
{
    // The screens hold their lists weakly.
    const auto lowerList = std::make_shared<FakeList>(120, 20, true);
    const auto upperList = std::make_shared<FakeList>(5, 5, false);
    auto* lower = swipeScreen(lowerList, 2);
    auto* navigation = new platform::ui::NavigationController(lower);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    auto* upper = swipeScreen(upperList, 0);
    navigation->pushViewController(upper, false);
    window.layoutIfNeeded();
    testsupport::drainEvents();
    ASSERT_TRUE(lower->navigationItem()->backBarButtonItem());
    EXPECT_EQ(lower->navigationItem()->backBarButtonItem()->title(), QStringLiteral("Zurück"));
    EXPECT_EQ(upper->title(), QStringLiteral("1 / 5"));
}

TEST_F(ArticlePagerTest, TheTabletPanelStateCarriesOverWhenSwiping)
{
    struct Case {
        bool tablet;
        int leaving;
        int coming;
    };
    const Case cases[] = {{true, 1, 1}, {true, 0, 0}, {true, 2, 0}, {false, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        const auto source = std::make_shared<FakeList>(10, 10, false);
        auto* screen = swipeScreen(source, 3, c.tablet);
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        testsupport::drainEvents();
        MZRArticleDetailPageViewController* pages = screen->pageViewController();
        auto* leaving = dynamic_cast<TabletPage*>(pages->displayedArticleViewController());
        auto* coming = dynamic_cast<TabletPage*>(pages->currentArticleControllers().value(4));
        if (c.tablet) {
            ASSERT_TRUE(leaving && coming);
            leaving->state = c.leaving;
            coming->state = 7;
        }
        ASSERT_TRUE(pages->pageViewController()->showNeighbour(platform::ui::PageViewController::NavigationDirection::Forward));
        if (c.tablet) {
            EXPECT_EQ(coming->state, c.coming);
        }
        EXPECT_EQ(pages->selectedArticleIndex(), 4);
        window.setRootViewController(nullptr);
    }
}

// Coming back to the app asks the list for more only when it has more and none is on its
// way: a second request would add the same items twice.
TEST_F(ArticlePagerTest, ComingBackLoadsMoreOnlyWhenTheListCanAndIsIdle)
{
    struct Case {
        const char* name;
        bool more;
        bool loading;
        int requests;
    };
    const Case cases[] = {
        {"idle with more", true, false, 1},
        {"nothing more", false, false, 0},
        {"a page on its way", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = std::make_shared<FakeList>(100, 20, c.more);
        if (c.loading)
            source->loadMore();
        auto* screen = swipeScreen(source, 0);
        window.setRootViewController(new platform::ui::NavigationController(screen));
        window.makeKeyAndVisible();
        testsupport::drainEvents();
        Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
        EXPECT_EQ(source->requests, c.requests);
        EXPECT_EQ(screen->title(), c.more ? QStringLiteral("1 / 100") : QStringLiteral("1 / 20")) << "the count the pages reach";
        // Hidden, it does not listen.
        window.setRootViewController(nullptr);
        Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
        EXPECT_EQ(source->requests, c.requests);
    }
}
