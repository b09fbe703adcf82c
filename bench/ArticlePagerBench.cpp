// Swiping through a whole list of article pages: the swipe screen over the local backend's
// category of 200 articles, on a fixed Wi-Fi monitor (three pages loaded ahead on each
// side), in an offscreen phone window. From the first article to the last one step at a
// time without animation; each step waits until the shown page has its full record and
// draws the screen. The list is loaded whole beforehand, outside the time. Against a
// plain QStackedWidget of seven pages of labels that asks for the same full record at each
// step, fills one page's labels from it and draws. Counters: both times and their ratio,
// the most pages alive at once, the full-record requests (all, and the most for one
// article), and the other requests of each (a page also loads its cover and its loyalty
// points; a full record brings its reviews), and the pager's time split into moving, waiting
// for the shown page's record and drawing. It talks to the local backend, so it needs a developer build.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailViewControllerHelper.h"
#include "MZRBackendService.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"

#include "NavigationRoutes.h"

#include "foundation/Device.h"
#include "net/Reachability.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

constexpr int kBaselinePages = 7;

std::shared_ptr<MZRShopCategoryCollectionViewDataSource> loadedList()
{
    auto list = std::make_shared<MZRShopCategoryCollectionViewDataSource>(MZRShopCategory::categoryWithIdAndName(
        QString::fromLatin1(samplebackend::kSwipeCategoryId), QStringLiteral("Zweihundert Artikel")));
    while (list->displayData().size() < samplebackend::kSwipeCategoryArticleCount) {
        const qsizetype before = list->displayData().size();
        list->loadMore();
        if (!bench::runUntil([&] { return !list->isLoadingMore(); }) || list->displayData().size() == before)
            qFatal("the category's articles did not load");
    }
    return list;
}

struct Requests {
    std::size_t all = 0;
    std::size_t mostForOne = 0;
    // Everything else the run asked the backend for (covers, reviews, loyalty points).
    std::size_t covers = 0;
    std::size_t other = 0;
};

Requests countRequests(const samplebackend::SampleBackend& backend)
{
    std::map<std::string, std::size_t> perArticle;
    Requests requests;
    for (const auto& request : backend.requests()) {
        const std::string& path = request.path;
        if (path.rfind("/images/covers/", 0) == 0) {
            ++requests.covers;
            continue;
        }
        if (path.rfind("/rest/articles/", 0) != 0 || path.size() < 7 || path.compare(path.size() - 7, 7, "/detail") != 0) {
            ++requests.other;
            continue;
        }
        ++requests.all;
        requests.mostForOne = std::max(requests.mostForOne, ++perArticle[path]);
    }
    return requests;
}

struct PagerRun {
    double microseconds = 0;
    qsizetype mostPages = 0;
    // The parts of the steps: the move itself, the wait for the record, the drawing.
    double moveMicroseconds = 0;
    double waitMicroseconds = 0;
    double drawMicroseconds = 0;
};

PagerRun runPager(const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& list, QImage& canvas)
{
    PagerRun run;
    bench::Stopwatch watch;
    watch.start();
    auto* screen = new MZRArticleDetailPageSlideViewController(list);
    platform::ui::Window window(QRectF(QPointF(), platform::Device::screenSize()));
    window.setRootViewController(new platform::ui::NavigationController(screen));
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    for (qsizetype index = 0; index < samplebackend::kSwipeCategoryArticleCount; ++index) {
        bench::Stopwatch moving;
        moving.start();
        screen->setSelectedArticleIndex(index, false);
        moving.stop();
        run.moveMicroseconds += moving.microseconds();
        bench::Stopwatch waiting;
        waiting.start();
        auto* page = dynamic_cast<MZRArticleDetailBaseViewController*>(
            screen->pageViewController()->displayedArticleViewController());
        if (!page || !bench::runUntil([page] { return page->helper() && page->helper()->hasFullMetaData(); }))
            qFatal("the page of article %lld did not load", static_cast<long long>(index));
        waiting.stop();
        run.waitMicroseconds += waiting.microseconds();
        bench::Stopwatch drawing;
        drawing.start();
        window.layoutIfNeeded();
        screen->view()->render(&canvas);
        drawing.stop();
        run.drawMicroseconds += drawing.microseconds();
        run.mostPages = std::max(run.mostPages, screen->pageViewController()->pageCount());
    }
    watch.stop();
    run.microseconds = watch.microseconds();
    return run;
}

// A page of labels for the fields the article page shows first.
struct LabelPage {
    QWidget* widget = nullptr;
    QList<QLabel*> labels;
};

double runBaseline(const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& list, QImage& canvas)
{
    bench::Stopwatch watch;
    watch.start();
    QStackedWidget stack;
    stack.resize(platform::Device::screenSize().toSize());
    std::vector<LabelPage> pages;
    for (int i = 0; i < kBaselinePages; ++i) {
        LabelPage page;
        page.widget = new QWidget;
        auto* layout = new QVBoxLayout(page.widget);
        for (int l = 0; l < 6; ++l) {
            auto* label = new QLabel;
            label->setWordWrap(true);
            layout->addWidget(label);
            page.labels.append(label);
        }
        layout->addStretch();
        stack.addWidget(page.widget);
        pages.push_back(page);
    }
    stack.show();
    const QVariantList& articles = list->displayData();
    for (qsizetype index = 0; index < articles.size(); ++index) {
        const auto listed = articles.at(index).value<std::shared_ptr<MZRShopArticle>>();
        std::shared_ptr<MZRShopArticle> full;
        MZRBackendService::updateArticleWithFullMetaData(
            listed, [&full](const std::shared_ptr<MZRShopArticle>& loaded, const platform::Error&, bool) { full = loaded; });
        if (!bench::runUntil([&full] { return bool(full); }))
            qFatal("the record of article %lld did not load", static_cast<long long>(index));
        LabelPage& page = pages[std::size_t(index % kBaselinePages)];
        page.labels[0]->setText(full->titel());
        page.labels[1]->setText(full->ean());
        page.labels[2]->setText(full->verkaufspreis());
        page.labels[3]->setText(full->werkId().toString());
        page.labels[4]->setText(full->artikelId().toString());
        page.labels[5]->setText(full->coverbild());
        stack.setCurrentWidget(page.widget);
        stack.render(&canvas);
    }
    watch.stop();
    return watch.microseconds();
}

void BM_ArticlePager(benchmark::State& state)
{
    auto& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    const auto previousMonitor = platform::net::Reachability::setShared(
        platform::net::Reachability::fixed(platform::net::Reachability::Status::ReachableViaWiFi));
    const auto list = loadedList();
    QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Warm: connections open, fonts and images cached.
    runBaseline(list, canvas);
    double pager = 0;
    double baseline = 0;
    double move = 0;
    double wait = 0;
    double draw = 0;
    qsizetype mostPages = 0;
    Requests requests;
    Requests baselineRequests;
    for (auto _ : state) {
        environment.backend.clearRequests();
        const PagerRun run = runPager(list, canvas);
        pager += run.microseconds;
        move += run.moveMicroseconds;
        wait += run.waitMicroseconds;
        draw += run.drawMicroseconds;
        mostPages = std::max(mostPages, run.mostPages);
        const Requests round = countRequests(environment.backend);
        requests.all = std::max(requests.all, round.all);
        requests.mostForOne = std::max(requests.mostForOne, round.mostForOne);
        requests.covers = std::max(requests.covers, round.covers);
        requests.other = std::max(requests.other, round.other);
        environment.backend.clearRequests();
        baseline += runBaseline(list, canvas);
        baselineRequests.other = std::max(baselineRequests.other, countRequests(environment.backend).other);
    }
    const double iterations = double(state.iterations());
    state.counters["pager_ms"] = pager / iterations / 1000.0;
    state.counters["pager_move_ms"] = move / iterations / 1000.0;
    state.counters["pager_wait_ms"] = wait / iterations / 1000.0;
    state.counters["pager_draw_ms"] = draw / iterations / 1000.0;
    state.counters["baseline_ms"] = baseline / iterations / 1000.0;
    state.counters["pager_per_baseline"] = pager / baseline;
    state.counters["most_pages_alive"] = double(mostPages);
    state.counters["full_record_requests"] = double(requests.all);
    state.counters["most_requests_for_one"] = double(requests.mostForOne);
    state.counters["pager_cover_requests"] = double(requests.covers);
    state.counters["pager_other_requests"] = double(requests.other);
    state.counters["baseline_other_requests"] = double(baselineRequests.other);
    platform::net::Reachability::setShared(previousMonitor);
}
BENCHMARK(BM_ArticlePager)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
