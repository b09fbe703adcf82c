// One layout pass of the radial graph: a tree of 1 + 20 + 20 x 9 = 201 items with plain
// item views in a 375 x 600 graph view, offscreen. Each pass has no animation and places
// every item, sets every frame, builds the line path, rebuilds the stacking order as after
// a reload, and sets the content size and insets; the height changes by two points
// between passes, so the centre moves by one and every frame changes. In the same run
// the same 201 child widgets are each moved by one point with setGeometry. Counters: the
// pass with and without the stacking rebuild, the moves, and the pass over the moves.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "GVKNetworkGraphItemView.h"
#include "GVKNetworkGraphView.h"
#include "GVKNetworkGraphViewDataSource.h"

#include <QCoreApplication>

#include <vector>

namespace {

constexpr qsizetype kMainItems = 20;
constexpr qsizetype kChildrenPerMainItem = 9;
constexpr qsizetype kItems = 1 + kMainItems + kMainItems * kChildrenPerMainItem;

class Tree : public GVKNetworkGraphViewDataSource {
public:
    qsizetype numberOfSubItemsAtIndexPath(GVKNetworkGraphView& /*graphView*/, const platform::ui::IndexPath& indexPath) override
    {
        return indexPath.length() == 1 ? kMainItems : indexPath.length() == 2 ? kChildrenPerMainItem : 0;
    }
    GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView& /*graphView*/,
                                                    const platform::ui::IndexPath& /*indexPath*/) override
    {
        return new GVKNetworkGraphItemView;
    }
};

struct Graph {
    Tree tree;
    GVKNetworkGraphView view{QRectF(0, 0, 375, 600)};
    std::vector<QWidget*> itemViews;

    Graph()
    {
        view.setDataSource(&tree);
        view.show();
        view.reloadData();
        // A batch left open keeps size changes from starting animated passes of their own.
        view.beginUpdates();
        view.layoutIfNeeded();
        view.invalidateLayoutWithAnimationDuration(0);
        QCoreApplication::processEvents();
        for (QObject* child : view.children()) {
            if (auto* itemView = qobject_cast<GVKNetworkGraphItemView*>(child))
                itemViews.push_back(itemView);
        }
        if (qsizetype(itemViews.size()) != kItems)
            qFatal("the graph has %d item views, not %d", int(itemViews.size()), int(kItems));
    }
    ~Graph() { view.setDataSource(nullptr); }

    double pass(int round, bool restack)
    {
        view.setFrame(QRectF(0, 0, 375, round % 2 == 0 ? 602 : 600));
        bench::Stopwatch watch;
        watch.start();
        if (restack)
            view.setNeedsZPositionUpdate();
        view.invalidateLayoutWithAnimationDuration(0);
        watch.stop();
        // The end of the pass's counted update and the view's own layout, outside the time.
        QCoreApplication::processEvents();
        return watch.microseconds();
    }

    double moves(int round)
    {
        const int step = round % 2 == 0 ? 1 : -1;
        bench::Stopwatch watch;
        watch.start();
        for (QWidget* widget : itemViews)
            widget->setGeometry(widget->geometry().translated(0, step));
        watch.stop();
        QCoreApplication::processEvents();
        return watch.microseconds();
    }
};

void BM_GraphLayoutPassAgainstMovingTheViews(benchmark::State& state)
{
    Graph graph;
    double restacked = 0;
    double plain = 0;
    double moved = 0;
    int round = 0;
    for (auto _ : state) {
        restacked += graph.pass(round, true);
        plain += graph.pass(round + 1, false);
        moved += graph.moves(round);
        round += 2;
    }
    const double iterations = double(state.iterations());
    state.counters["pass_us"] = restacked / iterations;
    state.counters["pass_without_restacking_us"] = plain / iterations;
    state.counters["setgeometry_moves_us"] = moved / iterations;
    state.counters["pass_per_moves"] = restacked / moved;
    state.counters["pass_without_restacking_per_moves"] = plain / moved;
}
BENCHMARK(BM_GraphLayoutPassAgainstMovingTheViews)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
