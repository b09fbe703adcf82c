// The tablet's recommendations panel over a long list: the panel maximized in a portrait
// window (768 x 1024, the grid 570 high under the panel's header) over the local
// backend's 240 recommendations of article 2101, paged in by infinite scrolling
// ("SortimentArticleBatchSize" a page), scrolled to the end one grid height at a time,
// each step laid out and drawn offscreen, bookseller avatars and their pictures loaded.
// Against the article collection screen in grid mode in the same frame over the category
// data source, paging 240 articles of the large category (its fetch limit) with the same
// page size, scrolled and drawn the same way, in one run and in turns. Every round starts
// with empty image caches and new screens. A step at the end of the loaded list waits
// for the page its last cell asked for, as a user would.
//
// Counters: both times and their ratio; each time split into laying out, waiting for
// pages and drawing; the most cells alive at once in each, and the panel's bound (the
// rows that can be in view plus one); the reviewer requests beside the distinct
// booksellers of the loaded links, and the bookseller picture and cover requests.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleDetailRecommendationsComponentViewController_iPad.h"
#include "MZRArticleDetailView_iPad.h"
#include "MZRConfiguration.h"
#include "MZRImageManager.h"
#include "MZRJSONMapping.h"
#include "MZRRecommendationViewState.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRUnlimitedRecommendationCollectionDataSource.h"
#include "MZRWZWLink.h"

#include "NavigationRoutes.h"
#include "SampleBackend.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Panel = MZRArticleDetailRecommendationsComponentViewController_iPad;

constexpr qint64 kArticleId = 2101;
constexpr int kArticleCount = 240;
constexpr QSizeF kWindowSize(768, 1024);

// The grid of the maximized portrait panel: three rows high under its header, at the
// bottom of the window.
QRectF gridFrame()
{
    const double height = MZRArticleDetailView_iPad::kRecommendationRowHeight * MZRArticleDetailView_iPad::kMaximumRecommendationRows;
    return QRectF(0, kWindowSize.height() - height, kWindowSize.width(), height);
}

// Article 2101 as the article page has it.
std::shared_ptr<MZRShopArticle> recommendedFor()
{
    QFile file(QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory()) + QStringLiteral("/articles.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array())
        if (record.toObject().value(QStringLiteral("artikelId")).toInteger() == kArticleId)
            return MZRShopArticle::mzr_objectWithJSONDictionary(record.toObject());
    qFatal("article %lld is not in the fixtures", static_cast<long long>(kArticleId));
}

// A screen that shows one child screen in a frame of its view, as the tablet page shows
// the panel.
class Host : public platform::ui::ViewController {
public:
    Host(platform::ui::ViewController* child, const QRectF& frame) : m_child(child), m_frame(frame) {}

protected:
    void viewDidLoad() override
    {
        addChildViewController(m_child);
        view()->addSubview(m_child->view());
        m_child->view()->setFrame(m_frame);
    }
    QList<platform::ui::ViewController*> shownChildViewControllers() const override { return {m_child}; }

private:
    platform::ui::ViewController* m_child;
    QRectF m_frame;
};

struct ScrollRun {
    double microseconds = 0;
    double layoutMicroseconds = 0;
    double waitMicroseconds = 0;
    double drawMicroseconds = 0;
    int steps = 0;
    int mostLiveCells = 0;
    int cellsMade = 0;
    qsizetype items = 0;
};

// Scrolls the shown list to its end one view height at a time. At each step the list is
// laid out (the last loaded cell asks for the next page), a page on its way is waited
// for, and the list is drawn.
void scrollToEnd(platform::ui::CollectionView& collection, const MZRFetchMoreArrayCollectionViewDataSource& source,
                 QImage& canvas, ScrollRun& run)
{
    const double step = collection.bounds().height();
    for (double y = collection.contentOffset().y();;) {
        bench::Stopwatch layout;
        layout.start();
        collection.setContentOffset(QPointF(collection.contentOffset().x(), y));
        collection.layoutIfNeeded();
        layout.stop();
        bench::Stopwatch waiting;
        waiting.start();
        if (!bench::runUntil([&source] { return !source.isLoadingMore(); }))
            qFatal("a page did not come");
        waiting.stop();
        bench::Stopwatch drawing;
        drawing.start();
        collection.layoutIfNeeded();
        collection.render(&canvas);
        drawing.stop();
        run.layoutMicroseconds += layout.microseconds();
        run.waitMicroseconds += waiting.microseconds();
        run.drawMicroseconds += drawing.microseconds();
        run.mostLiveCells = std::max(run.mostLiveCells, bench::liveCells(collection));
        ++run.steps;
        const double maximum = collection.maximumContentOffset().y();
        if (y >= maximum)
            break;
        y = std::min(y + step, maximum);
    }
    run.cellsMade = collection.numberOfCreatedViews();
    run.items = source.displayData().size();
}

// Waits, untimed, for the pictures still on their way, so that none of them lands in
// the next round and every request of this one is counted.
void settle()
{
    if (!bench::runUntil([] { return MZRImageManager::sharedInstance().loadsInFlight() == 0; }))
        qFatal("pictures did not come");
}

struct PanelRun : ScrollRun {
    int booksellers = 0;
    int cellsPerRow = 0;
};

PanelRun runPanel(QImage& canvas)
{
    PanelRun run;
    MZRImageManager::sharedInstance().removeAllCachedImages();
    bench::Stopwatch watch;
    watch.start();
    auto* panel = new Panel;
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), kWindowSize));
    window->setRootViewController(new Host(panel, gridFrame()));
    window->makeKeyAndVisible();
    // As the tablet page does for a maximized panel.
    panel->setRecommendationViewState(MZRRecommendationViewStateMaximized);
    panel->setupWithArticle(recommendedFor());
    panel->updateVisibleItems();
    panel->loadIfEmpty();
    window->layoutIfNeeded();
    if (!panel->collectionView())
        qFatal("the panel has no grid");
    scrollToEnd(*panel->collectionView(), *panel->dataSource(), canvas, run);
    watch.stop();
    run.microseconds = watch.microseconds();
    settle();
    if (run.items != kArticleCount + qsizetype(panel->article()->complementingArticles().size()))
        qFatal("the panel showed %lld recommendations", static_cast<long long>(run.items));
    // No favourite booksellers here: a link's first bookseller is the one shown.
    QSet<qint64> booksellers;
    for (const auto& link : panel->dataSource()->wzwLinks())
        if (link && !link->booksellerIds().isEmpty())
            booksellers.insert(mzr_number::integerValue(link->booksellerIds().first()));
    run.booksellers = int(booksellers.size());
    run.cellsPerRow = int(panel->dataSource()->numberOfArticleCellsInRow());
    window->setRootViewController(nullptr);
    return run;
}

ScrollRun runBaseline(QImage& canvas)
{
    ScrollRun run;
    MZRImageManager::sharedInstance().removeAllCachedImages();
    bench::Stopwatch watch;
    watch.start();
    auto source = std::make_shared<MZRShopCategoryCollectionViewDataSource>(MZRShopCategory::categoryWithIdAndName(
        QString::fromLatin1(samplebackend::kLargeCategoryId), QStringLiteral("Gro\u00dfes Sortiment")));
    source->setLimitOfFetchedArticles(kArticleCount);
    auto* screen = new MZRShopArticleCollectionViewController(source, MZRShopTypeBooks);
    screen->setExclusiveLayoutMode(true);
    screen->setLayoutMode(0);
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), kWindowSize));
    window->setRootViewController(new Host(screen, gridFrame()));
    // Its first page starts as it appears.
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    scrollToEnd(*screen->collectionView(), *source, canvas, run);
    watch.stop();
    run.microseconds = watch.microseconds();
    settle();
    if (run.items != kArticleCount)
        qFatal("the collection screen showed %lld articles", static_cast<long long>(run.items));
    window->setRootViewController(nullptr);
    return run;
}

struct Requests {
    int reviewers = 0;
    int booksellerPictures = 0;
    int covers = 0;
    int pages = 0;
};

Requests countRequests(const samplebackend::SampleBackend& backend)
{
    Requests requests;
    for (const auto& request : backend.requests()) {
        if (request.path.rfind("/rest/reviews/bewerter/", 0) == 0)
            ++requests.reviewers;
        else if (request.path.rfind("/images/booksellers/", 0) == 0)
            ++requests.booksellerPictures;
        else if (request.path.rfind("/images/covers/", 0) == 0)
            ++requests.covers;
        else if (request.path == "/rest/recommendations/mzr-wzwempfehlungen" || request.path == "/rest/navigation/articles")
            ++requests.pages;
    }
    return requests;
}

void addTimes(ScrollRun& total, const ScrollRun& one)
{
    total.microseconds += one.microseconds;
    total.layoutMicroseconds += one.layoutMicroseconds;
    total.waitMicroseconds += one.waitMicroseconds;
    total.drawMicroseconds += one.drawMicroseconds;
}

void BM_TabletRecommendationsPanel(benchmark::State& state)
{
    // A Release build trusts no backend on this machine; this one is ours.
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    const auto previousIdiom = platform::Device::idiom();
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    auto& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    QImage canvas(gridFrame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Warm: connections open, fonts and the backend's answers made once.
    runPanel(canvas);
    runBaseline(canvas);

    ScrollRun panelTotal;
    ScrollRun baselineTotal;
    PanelRun panel;
    ScrollRun baseline;
    Requests panelRequests;
    Requests baselineRequests;
    for (auto _ : state) {
        environment.backend.clearRequests();
        const PanelRun round = runPanel(canvas);
        const Requests roundRequests = countRequests(environment.backend);
        environment.backend.clearRequests();
        const ScrollRun baselineRound = runBaseline(canvas);
        const Requests baselineRoundRequests = countRequests(environment.backend);
        addTimes(panelTotal, round);
        addTimes(baselineTotal, baselineRound);
        panel.mostLiveCells = std::max(panel.mostLiveCells, round.mostLiveCells);
        panel.cellsMade = std::max(panel.cellsMade, round.cellsMade);
        panel.steps = round.steps;
        panel.booksellers = round.booksellers;
        panel.cellsPerRow = round.cellsPerRow;
        baseline.mostLiveCells = std::max(baseline.mostLiveCells, baselineRound.mostLiveCells);
        baseline.cellsMade = std::max(baseline.cellsMade, baselineRound.cellsMade);
        baseline.steps = baselineRound.steps;
        panelRequests.reviewers = std::max(panelRequests.reviewers, roundRequests.reviewers);
        panelRequests.booksellerPictures = std::max(panelRequests.booksellerPictures, roundRequests.booksellerPictures);
        panelRequests.covers = std::max(panelRequests.covers, roundRequests.covers);
        panelRequests.pages = std::max(panelRequests.pages, roundRequests.pages);
        baselineRequests.covers = std::max(baselineRequests.covers, baselineRoundRequests.covers);
        baselineRequests.pages = std::max(baselineRequests.pages, baselineRoundRequests.pages);
    }
    // Rows a grid of that height can touch at once, plus one.
    const double rowPitch = Panel::kItemHeight + Panel::kItemSpacing;
    const int cellBound = panel.cellsPerRow * (int(std::ceil(gridFrame().height() / rowPitch)) + 2);

    const double iterations = double(state.iterations());
    state.counters["panel_ms"] = panelTotal.microseconds / iterations / 1000.0;
    state.counters["panel_layout_ms"] = panelTotal.layoutMicroseconds / iterations / 1000.0;
    state.counters["panel_wait_ms"] = panelTotal.waitMicroseconds / iterations / 1000.0;
    state.counters["panel_draw_ms"] = panelTotal.drawMicroseconds / iterations / 1000.0;
    state.counters["baseline_ms"] = baselineTotal.microseconds / iterations / 1000.0;
    state.counters["baseline_layout_ms"] = baselineTotal.layoutMicroseconds / iterations / 1000.0;
    state.counters["baseline_wait_ms"] = baselineTotal.waitMicroseconds / iterations / 1000.0;
    state.counters["baseline_draw_ms"] = baselineTotal.drawMicroseconds / iterations / 1000.0;
    state.counters["panel_per_baseline"] = panelTotal.microseconds / baselineTotal.microseconds;
    state.counters["panel_steps"] = panel.steps;
    state.counters["panel_page_requests"] = panelRequests.pages;
    state.counters["baseline_page_requests"] = baselineRequests.pages;
    state.counters["baseline_steps"] = baseline.steps;
    state.counters["panel_most_live_cells"] = panel.mostLiveCells;
    state.counters["panel_cell_bound"] = cellBound;
    state.counters["panel_cells_made"] = panel.cellsMade;
    state.counters["baseline_most_live_cells"] = baseline.mostLiveCells;
    state.counters["baseline_cells_made"] = baseline.cellsMade;
    state.counters["reviewer_requests"] = panelRequests.reviewers;
    state.counters["booksellers"] = panel.booksellers;
    state.counters["bookseller_picture_requests"] = panelRequests.booksellerPictures;
    state.counters["panel_cover_requests"] = panelRequests.covers;
    state.counters["baseline_cover_requests"] = baselineRequests.covers;
    platform::Device::setIdiom(previousIdiom);
}
BENCHMARK(BM_TabletRecommendationsPanel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
