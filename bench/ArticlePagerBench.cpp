// Swiping through the article pages of a category: the swipe screen over the local
// backend's category of 200 articles, on a fixed Wi-Fi monitor (three pages loaded ahead on
// each side), in an offscreen phone window. The list is loaded whole beforehand.
//
// BM_ArticlePagerSwipe times the swipe itself: from the first article to the last, each
// step moves to the next page as a finished swipe does, lays the window out and draws it.
// The window draws as it does on screen, through its backing store (repaint()): grabbing
// it into an image (render()) first walks every widget of the window, shown or not, to
// send pending moves and resizes, a cost the screen's drawing never has and one that grows
// with the pages the pager keeps ready.
// Before each step, outside the time, the coming page has its full record and its cover and
// the events of the step before have run (the page the window builds after a frame among
// them), as they have between two swipes of a hand. Against the page shown alone: the same
// kind of page with its record and cover, waiting out of sight in a plain screen, moved
// into view in place of the one before, laid out and drawn, as the pager's scroll view does
// at its core.
// Counters: both times per step and their ratio (the aim), the slowest steps; and beside
// them, per step, the main thread's time in the event loop's turns right after the frame,
// where the pager does what it moved after the frame (the page three ahead built, the page
// that left the window emptied, the history written): not in the swipe's time, as it does
// not hold up the frame, but work of every swipe all the same.
//
// BM_ArticlePagerSwipesApart swipes every 150 ms with the records loading meanwhile, as a
// quick reader does, and gives the 50th and 90th percentile and the slowest of the swipes'
// frames (the aim: the 90th within one frame of 8.3 ms), the same of the work after each
// frame (as above), the most pages alive, and the full-record requests (all, and the most
// for one article).
//
// It talks to the local backend, so it needs a developer build.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailPageViewController.h"
#include "MZRArticleDetailViewControllerHelper.h"
#include "MZRImageManager.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRWebService.h"

#include "NavigationRoutes.h"

#include "foundation/Device.h"
#include "ui/NavigationController.h"
#include "ui/PageViewController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using platform::ui::PageViewController;

constexpr qsizetype kArticles = samplebackend::kSwipeCategoryArticleCount;
// Swipes of the spaced run, and the time between two.
constexpr int kSpacedSwipes = 60;
constexpr qint64 kSwipeIntervalMs = 150;

std::shared_ptr<MZRShopCategoryCollectionViewDataSource> loadedList()
{
    auto list = std::make_shared<MZRShopCategoryCollectionViewDataSource>(MZRShopCategory::categoryWithIdAndName(
        QString::fromLatin1(samplebackend::kSwipeCategoryId), QStringLiteral("Zweihundert Artikel")));
    while (list->displayData().size() < kArticles) {
        const qsizetype before = list->displayData().size();
        list->loadMore();
        if (!bench::runUntil([&] { return !list->isLoadingMore(); }) || list->displayData().size() == before)
            qFatal("the category's articles did not load");
    }
    return list;
}

bool hasRecord(MZRArticleDetailPageViewController::Page* page)
{
    auto* detail = dynamic_cast<MZRArticleDetailBaseViewController*>(page);
    return detail && detail->helper() && detail->helper()->hasFullMetaData();
}

bool loadsDone()
{
    return MZRWebService::networkActivityCount() == 0 && MZRImageManager::sharedInstance().loadsInFlight() == 0;
}

// The events that are there now, and those they post, without waiting for more.
void runPendingEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::size_t fullRecordRequests(const samplebackend::SampleBackend& backend, std::size_t* mostForOne)
{
    std::map<std::string, std::size_t> perArticle;
    std::size_t all = 0;
    for (const auto& request : backend.requests()) {
        const std::string& path = request.path;
        if (path.rfind("/rest/articles/", 0) != 0 || path.size() < 7 || path.compare(path.size() - 7, 7, "/detail") != 0)
            continue;
        ++all;
        *mostForOne = std::max(*mostForOne, ++perArticle[path]);
    }
    return all;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(std::clamp(share * double(values.size()) - 1, 0.0, double(values.size() - 1)) + 0.5);
    return values[at];
}

// The swipe screen on screen at the first article.
struct SwipeScreen {
    explicit SwipeScreen(const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& list)
        : screen(new MZRArticleDetailPageSlideViewController(list))
    {
        window.setRootViewController(new platform::ui::NavigationController(screen));
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
    }
    MZRArticleDetailPageViewController& pager() { return *screen->pageViewController(); }
    MZRArticleDetailPageViewController::Page* page(qsizetype index)
    {
        return pager().currentArticleControllers().value(index);
    }
    // Moves on as a finished swipe does, lays out and draws.
    void swipe()
    {
        if (!pager().pageViewController()->showNeighbour(PageViewController::NavigationDirection::Forward))
            qFatal("no page after article %lld", static_cast<long long>(pager().selectedArticleIndex()));
        window.layoutIfNeeded();
        window.repaint();
    }

    MZRArticleDetailPageSlideViewController* screen;
    platform::ui::Window window{QRectF(QPointF(), platform::Device::screenSize())};
};

// Pages of the same kind with their records in a plain screen, one in view at a time; the
// others wait out of sight, laid out, as the pager's neighbours do.
struct PagesAlone {
    static constexpr qsizetype kPages = 3;

    PagesAlone(const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& list) : list(list)
    {
        auto* navigation = new platform::ui::NavigationController(stage);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        for (qsizetype i = 0; i < kPages; ++i) {
            auto* page = MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(article(i), i);
            page->setParent(stage);
            page->setDataSource(list);
            stage->view()->addSubview(page->view());
            page->view()->setFrame(aside());
            page->didDisplay();
            pages.push_back(page);
        }
        pages[0]->view()->setFrame(stage->view()->bounds());
        waitForRecord(0);
    }
    std::shared_ptr<MZRShopArticle> article(qsizetype index) const
    {
        return list->displayData().at(index).value<std::shared_ptr<MZRShopArticle>>();
    }
    QRectF aside() const
    {
        const QRectF bounds = stage->view()->bounds();
        return bounds.translated(-2 * bounds.width(), 0);
    }
    MZRArticleDetailBaseViewController* page(qsizetype index) const { return pages[std::size_t(index % kPages)]; }
    // The record, and the cover as on the pager's side: the loads done.
    void waitForRecord(qsizetype index)
    {
        if (!bench::runUntil([&] { return hasRecord(page(index)) && loadsDone(); }))
            qFatal("the record of article %lld did not load", static_cast<long long>(index));
    }
    // Outside the time: the page for the index has that article and its record.
    void prepare(qsizetype index)
    {
        MZRArticleDetailBaseViewController* coming = page(index);
        if (coming->pageIndex() != index) {
            coming->prepareForReuse();
            coming->setArticle(article(index));
            coming->setPageIndex(index);
            coming->reloadArticle();
        }
        waitForRecord(index);
        window.layoutIfNeeded();
        runPendingEvents();
    }
    void show(qsizetype index)
    {
        page(index - 1)->view()->setFrame(aside());
        page(index)->view()->setFrame(stage->view()->bounds());
        window.layoutIfNeeded();
        window.repaint();
    }

    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> list;
    platform::ui::ViewController* stage = new platform::ui::ViewController;
    std::vector<MZRArticleDetailBaseViewController*> pages;
    platform::ui::Window window{QRectF(QPointF(), platform::Device::screenSize())};
};

// The main thread's processor time of the events a frame left behind.
double afterFrameMicroseconds()
{
    bench::ThreadCpuStopwatch watch;
    watch.start();
    runPendingEvents();
    watch.stop();
    return watch.microseconds();
}

struct Steps {
    std::vector<double> pager;
    std::vector<double> alone;
    std::vector<double> pagerAfter;
    std::vector<double> aloneAfter;
};

Steps swipeAlongTheList(const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& list)
{
    Steps steps;
    {
        SwipeScreen screen(list);
        for (qsizetype index = 1; index < kArticles; ++index) {
            // The window's pages loaded, as between two swipes of a hand: loads still
            // under way would share the time (their threads take the allocator's locks the
            // drawing needs too), and the page alone has none either.
            if (!bench::runUntil([&] { return hasRecord(screen.page(index)) && loadsDone(); }))
                qFatal("the page of article %lld did not load", static_cast<long long>(index));
            runPendingEvents();
            bench::Stopwatch watch;
            watch.start();
            screen.swipe();
            watch.stop();
            steps.pager.push_back(watch.microseconds());
            steps.pagerAfter.push_back(afterFrameMicroseconds());
        }
    }
    {
        PagesAlone alone(list);
        for (qsizetype index = 1; index < kArticles; ++index) {
            alone.prepare(index);
            bench::Stopwatch watch;
            watch.start();
            alone.show(index);
            watch.stop();
            steps.alone.push_back(watch.microseconds());
            steps.aloneAfter.push_back(afterFrameMicroseconds());
        }
    }
    return steps;
}

struct Fixture {
    Fixture() { list = loadedList(); }

    bench::LocalShopEnvironment& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> list;
};

void BM_ArticlePagerSwipe(benchmark::State& state)
{
    Fixture& fixture = bench::sharedFixture<Fixture>();
    // Warm: connections open, fonts and covers cached.
    swipeAlongTheList(fixture.list);
    std::vector<double> pager;
    std::vector<double> alone;
    std::vector<double> pagerAfter;
    std::vector<double> aloneAfter;
    for (auto _ : state) {
        const Steps steps = swipeAlongTheList(fixture.list);
        pager.insert(pager.end(), steps.pager.begin(), steps.pager.end());
        alone.insert(alone.end(), steps.alone.begin(), steps.alone.end());
        pagerAfter.insert(pagerAfter.end(), steps.pagerAfter.begin(), steps.pagerAfter.end());
        aloneAfter.insert(aloneAfter.end(), steps.aloneAfter.begin(), steps.aloneAfter.end());
    }
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.empty() ? 0 : sum / double(values.size());
    };
    state.counters["swipe_ms"] = mean(pager) / 1000.0;
    state.counters["page_alone_ms"] = mean(alone) / 1000.0;
    state.counters["swipe_per_page_alone"] = mean(pager) / mean(alone);
    state.counters["swipe_p90_ms"] = percentile(pager, 0.9) / 1000.0;
    state.counters["swipe_max_ms"] = percentile(pager, 1.0) / 1000.0;
    state.counters["page_alone_p90_ms"] = percentile(alone, 0.9) / 1000.0;
    state.counters["swipe_after_frame_ms"] = mean(pagerAfter) / 1000.0;
    state.counters["swipe_after_frame_p90_ms"] = percentile(pagerAfter, 0.9) / 1000.0;
    state.counters["page_alone_after_frame_ms"] = mean(aloneAfter) / 1000.0;
    state.counters["swipe_with_after_frame_per_page_alone"] =
        (mean(pager) + mean(pagerAfter)) / (mean(alone) + mean(aloneAfter));
}
BENCHMARK(BM_ArticlePagerSwipe)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArticlePagerSwipesApart(benchmark::State& state)
{
    Fixture& fixture = bench::sharedFixture<Fixture>();
    std::vector<double> frames;
    std::vector<double> afterFrames;
    std::size_t requests = 0;
    std::size_t mostForOne = 0;
    qsizetype mostPages = 0;
    for (auto _ : state) {
        fixture.environment.backend.clearRequests();
        SwipeScreen screen(fixture.list);
        QElapsedTimer clock;
        clock.start();
        for (int swipe = 0; swipe < kSpacedSwipes; ++swipe) {
            const qint64 due = clock.elapsed() + kSwipeIntervalMs;
            bench::runUntil([&] { return clock.elapsed() >= due; });
            bench::Stopwatch watch;
            watch.start();
            screen.swipe();
            watch.stop();
            frames.push_back(watch.microseconds());
            afterFrames.push_back(afterFrameMicroseconds());
            mostPages = std::max(mostPages, screen.pager().pageCount());
        }
        // The last records come in before the requests are counted.
        bench::runUntil([&] { return clock.elapsed() >= kSpacedSwipes * kSwipeIntervalMs + 500; });
        requests = std::max(requests, fullRecordRequests(fixture.environment.backend, &mostForOne));
    }
    state.counters["swipe_p50_ms"] = percentile(frames, 0.5) / 1000.0;
    state.counters["swipe_p90_ms"] = percentile(frames, 0.9) / 1000.0;
    state.counters["swipe_max_ms"] = percentile(frames, 1.0) / 1000.0;
    state.counters["after_frame_p50_ms"] = percentile(afterFrames, 0.5) / 1000.0;
    state.counters["after_frame_p90_ms"] = percentile(afterFrames, 0.9) / 1000.0;
    state.counters["after_frame_max_ms"] = percentile(afterFrames, 1.0) / 1000.0;
    state.counters["most_pages_alive"] = double(mostPages);
    state.counters["full_record_requests"] = double(requests);
    state.counters["most_requests_for_one"] = double(mostForOne);
}
BENCHMARK(BM_ArticlePagerSwipesApart)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
