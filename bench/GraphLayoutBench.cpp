// One layout pass of the radial graph as the app shows it: a tree of 1 + 20 + 20 x 9 = 201
// items with plain item views in a 375 x 600 graph view, a child view of a phone-sized
// offscreen window. Each pass has no animation and places every item, sets every frame,
// builds the line path, rebuilds the stacking order from the one a reload leaves, and sets
// the content size and insets; the height changes by two points between passes, so the
// centre moves by one and every frame changes. The time of a pass runs from the new height
// to the end of the event turn that follows, the window's drawing of the changed graph
// included. In the same run the same 201 child widgets are each moved by one point with
// setGeometry, with the same event turn and drawing. Counters: the pass with and without the
// stacking rebuild, the moves, the pass over the moves, and the paint events per pass
// (at least one: the drawing is in the time).
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "GVKNetworkGraphItemView.h"
#include "GVKNetworkGraphView.h"
#include "GVKNetworkGraphViewDataSource.h"

#include "ui/Window.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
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

// Counts the paint events of the graph and its item views.
class Paints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

// The turn of events a change leaves: layout requests, the window's update and its paint.
void eventTurn()
{
    QCoreApplication::processEvents();
}

struct Graph {
    Tree tree;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    GVKNetworkGraphView* view = new GVKNetworkGraphView(QRectF(0, 0, 375, 600));
    std::vector<QWidget*> itemViews;
    // The stacking a reload leaves: each child right below its parent.
    QObjectList reloadOrder;
    Paints paints;

    Graph()
    {
        window.addSubview(view);
        window.makeKeyAndVisible();
        view->setDataSource(&tree);
        view->reloadData();
        reloadOrder = view->children();
        // A batch left open keeps size changes from starting animated passes of their own.
        view->beginUpdates();
        view->layoutIfNeeded();
        view->invalidateLayoutWithAnimationDuration(0);
        eventTurn();
        view->installEventFilter(&paints);
        for (QObject* child : view->children()) {
            if (auto* itemView = qobject_cast<GVKNetworkGraphItemView*>(child)) {
                itemViews.push_back(itemView);
                itemView->installEventFilter(&paints);
            }
        }
        if (qsizetype(itemViews.size()) != kItems)
            qFatal("the graph has %d item views, not %d", int(itemViews.size()), int(kItems));
    }
    ~Graph() { view->setDataSource(nullptr); }

    double pass(int round, bool restack)
    {
        if (restack) {
            for (QObject* child : reloadOrder) {
                if (auto* widget = qobject_cast<QWidget*>(child))
                    widget->raise();
            }
            eventTurn();
        }
        bench::Stopwatch watch;
        watch.start();
        view->setFrame(QRectF(0, 0, 375, round % 2 == 0 ? 602 : 600));
        if (restack)
            view->setNeedsZPositionUpdate();
        view->invalidateLayoutWithAnimationDuration(0);
        eventTurn();
        watch.stop();
        return watch.microseconds();
    }

    double moves(int round)
    {
        const int step = round % 2 == 0 ? 1 : -1;
        bench::Stopwatch watch;
        watch.start();
        for (QWidget* widget : itemViews)
            widget->setGeometry(widget->geometry().translated(0, step));
        eventTurn();
        watch.stop();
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
    int passPaints = 0;
    for (auto _ : state) {
        graph.paints.count = 0;
        restacked += graph.pass(round, true);
        passPaints = std::max(passPaints, graph.paints.count);
        plain += graph.pass(round + 1, false);
        moved += graph.moves(round);
        round += 2;
    }
    const double iterations = double(state.iterations());
    state.counters["paint_events_per_pass"] = passPaints;
    state.counters["pass_us"] = restacked / iterations;
    state.counters["pass_without_restacking_us"] = plain / iterations;
    state.counters["setgeometry_moves_us"] = moved / iterations;
    state.counters["pass_per_moves"] = restacked / moved;
    state.counters["pass_without_restacking_per_moves"] = plain / moved;
}
BENCHMARK(BM_GraphLayoutPassAgainstMovingTheViews)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
