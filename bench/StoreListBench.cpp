// A region's store list over the 500 generated stores of the local backend: the store list
// screen in a phone window, filled through setStoreInfoData and scrolled from top to bottom
// one screen at a time, drawn at each step; against a plain QListView of the same stores'
// name, address and opening hours as word-wrapped text, scrolled and drawn the same way.
// Each iteration runs both, one after the other, so load on the machine hits both alike.
// The counters give both times and ours over the list view's.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRStoreInfo.h"
#include "MZRStoreInfoTableViewController.h"

#include "GeneratedStores.h"

#include "foundation/Device.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <memory>

namespace {

using Stores = MZRStoreInfoTableViewController::Stores;

// Mapped as the backend service maps a region's answer.
Stores generatedStores()
{
    return MZRStoreInfo::mzr_arrayOfObjectsWithJSONArray(samplebackend::generatedRegionStores());
}

QString plainText(const MZRStoreInfo& store)
{
    return QStringLiteral("%1\n%2, %3 %4\n%5")
        .arg(store.name(), store.address(), store.postalCode(), store.city(), store.openingHours());
}

struct ListRun {
    double microseconds = 0;
    int steps = 0;
};

ListRun runStoreList(const Stores& stores, QImage& canvas)
{
    ListRun run;
    bench::Stopwatch watch;
    watch.start();
    auto* screen = new MZRStoreInfoTableViewController;
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), platform::Device::screenSize()));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    screen->setStoreInfoData(stores);
    platform::ui::TableView* table = screen->tableView();
    table->layoutIfNeeded();
    const double step = table->bounds().height();
    for (double y = table->contentOffset().y();; y = std::min(y + step, table->maximumContentOffset().y())) {
        table->setContentOffset(QPointF(table->contentOffset().x(), y));
        table->layoutIfNeeded();
        table->render(&canvas);
        ++run.steps;
        if (y >= table->maximumContentOffset().y())
            break;
    }
    watch.stop();
    run.microseconds = watch.microseconds();
    window.reset();
    return run;
}

ListRun runListView(const Stores& stores, QImage& canvas)
{
    ListRun run;
    bench::Stopwatch watch;
    watch.start();
    QStandardItemModel model;
    for (const auto& store : stores)
        model.appendRow(new QStandardItem(plainText(*store)));
    QListView view;
    view.setWordWrap(true);
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(platform::Device::screenSize().toSize());
    view.setModel(&model);
    view.show();
    view.doItemsLayout();
    QScrollBar* bar = view.verticalScrollBar();
    const int step = view.viewport()->height();
    for (int y = 0;; y = std::min(y + step, bar->maximum())) {
        bar->setValue(y);
        view.render(&canvas);
        ++run.steps;
        if (y >= bar->maximum())
            break;
    }
    watch.stop();
    run.microseconds = watch.microseconds();
    return run;
}

void BM_StoreListScrollAgainstListView(benchmark::State& state)
{
    const Stores stores = generatedStores();
    if (stores.size() != std::size_t(samplebackend::kGeneratedRegionStoreCount))
        qFatal("the generated region has %zu stores", stores.size());
    QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    double ours = 0;
    double plain = 0;
    ListRun lastOurs;
    ListRun lastPlain;
    for (auto _ : state) {
        lastOurs = runStoreList(stores, canvas);
        ours += lastOurs.microseconds;
        lastPlain = runListView(stores, canvas);
        plain += lastPlain.microseconds;
    }
    const double iterations = double(state.iterations());
    state.counters["store_list_ms"] = ours / iterations / 1000.0;
    state.counters["qlistview_ms"] = plain / iterations / 1000.0;
    state.counters["store_list_per_qlistview"] = ours / plain;
    state.counters["store_list_steps"] = lastOurs.steps;
    state.counters["qlistview_steps"] = lastPlain.steps;
}
BENCHMARK(BM_StoreListScrollAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
