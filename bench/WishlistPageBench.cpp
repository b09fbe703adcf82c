// The wish list page, logged out, with 100 books in list layout and a selected store, so
// every book row drawn asks its availability: from the page's appearance to its first
// drawn frame, then scrolled to the end one screen at a time and back, drawn at each step;
// against a QListView (list mode, uniform sizes) over a QStandardItemModel of the same
// titles with a cover-sized icon, shown and scrolled the same way. Each iteration runs
// both, one after the other. The counters give both times, ours over the list view's, the
// rows drawn and the availability requests after the way down and after the way back
// (one per book row drawn, none more on the way back). It talks to the local backend, so
// it needs a developer build (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRNavigationController.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserSettings.h"
#include "MZRWishlistArticleCollectionViewController.h"
#include "MZRWishlistViewController.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/Window.h"

#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kArticleCount = 100;
constexpr qint64 kStoreId = 4711;
const std::string kAvailabilityPath = "/rest/availability/store/4711";

std::vector<std::shared_ptr<MZRShopArticle>> books()
{
    std::vector<std::shared_ptr<MZRShopArticle>> made;
    for (int index = 0; index < kArticleCount; ++index) {
        auto book = std::make_shared<MZRShopArticle>();
        book->setArtikelId(700001 + index);
        book->setWerkId(70001 + index);
        book->setShopType(MZRShopTypeBooks);
        book->setTitel(QStringLiteral("Wunschbuch Nummer %1").arg(index + 1));
        book->setEan(QStringLiteral("9783007%1").arg(index + 1, 6, 10, QLatin1Char('0')));
        book->setVerkaufspreis(QStringLiteral("%1,00 €").arg(10 + index % 20));
        made.push_back(book);
    }
    return made;
}

struct Run {
    double firstFrameMicroseconds = 0;
    double microseconds = 0;
    int steps = 0;
    int rowsDrawn = 0;
    std::size_t requestsDown = 0;
    std::size_t requestsBack = 0;
};

// Scrolls to the end and back one screen at a time, `draw` after each step.
template <typename Move, typename Draw>
int scrollDownAndBack(double maximum, double step, Move move, Draw draw)
{
    int steps = 0;
    for (double y = 0;; y = std::min(y + step, maximum)) {
        move(y);
        draw();
        ++steps;
        if (y >= maximum)
            break;
    }
    for (double y = maximum;; y = std::max(y - step, 0.0)) {
        move(y);
        draw();
        ++steps;
        if (y <= 0)
            break;
    }
    return steps;
}

Run runWishlist(bench::LocalShopEnvironment& environment, QImage& canvas)
{
    Run run;
    environment.backend.clearRequests();
    bench::Stopwatch total;
    bench::Stopwatch firstFrame;
    total.start();
    firstFrame.start();
    auto* page = new MZRWishlistViewController;
    auto* navigation = new MZRNavigationController(page);
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), platform::Device::screenSize()));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    window->render(&canvas);
    firstFrame.stop();

    platform::ui::CollectionView* collection = page->wishlistCollectionViewController()->collectionView();
    const double step = collection->bounds().height();
    QSet<qsizetype> drawn;
    const auto move = [collection](double y) {
        collection->setContentOffset(QPointF(collection->contentOffset().x(), y));
        collection->layoutIfNeeded();
    };
    const auto draw = [&] {
        collection->render(&canvas);
        for (const auto& indexPath : collection->indexPathsForVisibleItems())
            if (indexPath.section() == 0)
                drawn.insert(indexPath.item());
    };
    const double maximum = collection->maximumContentOffset().y();
    // Down first: the requests of the way down come in before the way back starts.
    for (double y = 0;; y = std::min(y + step, maximum)) {
        move(y);
        draw();
        ++run.steps;
        if (y >= maximum)
            break;
    }
    total.stop();
    const int expected = int(drawn.size());
    bench::runUntil([&] { return int(environment.backend.requestsTo(kAvailabilityPath).size()) >= expected; });
    run.requestsDown = environment.backend.requestsTo(kAvailabilityPath).size();
    total.start();
    for (double y = maximum;; y = std::max(y - step, 0.0)) {
        move(y);
        draw();
        ++run.steps;
        if (y <= 0)
            break;
    }
    total.stop();
    // Time for any request of the way back to be answered (there should be none).
    QElapsedTimer settling;
    settling.start();
    bench::runUntil([&settling] { return settling.elapsed() > 300; });
    run.requestsBack = environment.backend.requestsTo(kAvailabilityPath).size();
    run.rowsDrawn = int(drawn.size());
    run.microseconds = total.microseconds();
    run.firstFrameMicroseconds = firstFrame.microseconds();
    window.reset();
    return run;
}

Run runListView(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, QImage& canvas)
{
    Run run;
    bench::Stopwatch total;
    bench::Stopwatch firstFrame;
    total.start();
    firstFrame.start();
    QPixmap cover(60, 90);
    cover.fill(Qt::lightGray);
    const QIcon icon(cover);
    QStandardItemModel model;
    for (const auto& article : articles)
        model.appendRow(new QStandardItem(icon, article->titel()));
    QListView view;
    view.setViewMode(QListView::ListMode);
    view.setUniformItemSizes(true);
    view.setIconSize(cover.size());
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(platform::Device::screenSize().toSize());
    view.setModel(&model);
    view.show();
    view.doItemsLayout();
    view.render(&canvas);
    firstFrame.stop();
    QScrollBar* bar = view.verticalScrollBar();
    run.steps = scrollDownAndBack(
        bar->maximum(), view.viewport()->height(), [bar](double y) { bar->setValue(int(y)); }, [&] { view.render(&canvas); });
    total.stop();
    run.microseconds = total.microseconds();
    run.firstFrameMicroseconds = firstFrame.microseconds();
    return run;
}

void BM_WishlistPageScrollAgainstListView(benchmark::State& state)
{
    // A Release build trusts no backend on this machine; this one is ours.
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    auto& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    const auto articles = books();
    MZRArticleList::defaultWishlist().setArticles(articles);
    MZRUserSettings().setLayoutMode(1);
    auto store = std::make_shared<MZRStoreInfo>();
    store->setStoreId(kStoreId);
    MZRStoreInfo::setMainStore(store);
    QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Both warm: connections open, fixtures read, fonts cached.
    runWishlist(environment, canvas);
    runListView(articles, canvas);
    double ours = 0;
    double plain = 0;
    double oursFirst = 0;
    double plainFirst = 0;
    Run lastOurs;
    Run lastPlain;
    for (auto _ : state) {
        lastOurs = runWishlist(environment, canvas);
        ours += lastOurs.microseconds;
        oursFirst += lastOurs.firstFrameMicroseconds;
        lastPlain = runListView(articles, canvas);
        plain += lastPlain.microseconds;
        plainFirst += lastPlain.firstFrameMicroseconds;
    }
    const double iterations = double(state.iterations());
    state.counters["wishlist_ms"] = ours / iterations / 1000.0;
    state.counters["wishlist_first_frame_ms"] = oursFirst / iterations / 1000.0;
    state.counters["qlistview_ms"] = plain / iterations / 1000.0;
    state.counters["qlistview_first_frame_ms"] = plainFirst / iterations / 1000.0;
    state.counters["wishlist_per_qlistview"] = ours / plain;
    state.counters["wishlist_steps"] = lastOurs.steps;
    state.counters["qlistview_steps"] = lastPlain.steps;
    state.counters["book_rows_drawn"] = lastOurs.rowsDrawn;
    state.counters["availability_requests_down"] = double(lastOurs.requestsDown);
    state.counters["availability_requests_after_back"] = double(lastOurs.requestsBack);
}
BENCHMARK(BM_WishlistPageScrollAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
