#include "GraphFixture.h"

#include "SyntheticTap.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/PinchGestureRecognizer.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <QWheelEvent>

using platform::ui::IndexPath;

namespace {

// A point as text, for failure messages.
std::string text(const QPointF& point) { return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()).toStdString(); }

// The segments of a path of separate two-point lines.
QList<QLineF> segmentsOf(const QPainterPath& path)
{
    QList<QLineF> lines;
    for (int i = 0; i + 1 < path.elementCount(); i += 2)
        lines << QLineF(path.elementAt(i), path.elementAt(i + 1));
    return lines;
}

// Whether the point lies on the rectangle's edge.
bool onEdge(const QRectF& rect, const QPointF& point)
{
    constexpr double kTolerance = 1e-6;
    const bool within = point.x() > rect.left() - kTolerance && point.x() < rect.right() + kTolerance
                        && point.y() > rect.top() - kTolerance && point.y() < rect.bottom() + kTolerance;
    return within
           && (std::abs(point.x() - rect.left()) < kTolerance || std::abs(point.x() - rect.right()) < kTolerance
               || std::abs(point.y() - rect.top()) < kTolerance || std::abs(point.y() - rect.bottom()) < kTolerance);
}

// Whether the point lies on the line through a and b.
bool onLineThrough(const QPointF& a, const QPointF& b, const QPointF& point)
{
    const QPointF d = b - a;
    const QPointF p = point - a;
    return std::abs(d.x() * p.y() - d.y() * p.x()) < 1e-6 * std::max(1.0, std::hypot(d.x(), d.y()));
}

// An item view that draws only a part of its frame, as a cover narrower or lower than its
// item does.
class PartlyDrawnItemView : public GVKNetworkGraphItemView {
public:
    explicit PartlyDrawnItemView(QMarginsF undrawn) : m_undrawn(undrawn) {}
    QRectF drawnRectForSize(const QSizeF& size) const override
    {
        return QRectF(QPointF(), size).marginsRemoved(m_undrawn);
    }

private:
    QMarginsF m_undrawn;
};

} // namespace

using GraphInteraction = GraphFixture;

TEST_F(GraphInteraction, ItemsWithoutASlotHideUnderTheButtonWithoutLines)
{
    // Half the default size at twice the spacing: the same ring of four slots, with room for
    // lines between the frames.
    graph.setItemSize(QSizeF(40, 60));
    graph.setSpacing(2.0);
    setTree(6);
    reload();

    const QPointF slot0 = position(IndexPath{0, 0});
    auto* button = graph.overflowButton();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->center(), slot0);
    for (const qsizetype i : {0, 4, 5}) {
        SCOPED_TRACE(i);
        auto* view = item(IndexPath{0, i})->view();
        EXPECT_EQ(view->center(), slot0);
        EXPECT_EQ(view->alpha(), 0);
        EXPECT_TRUE(view->isHidden());
    }
    for (const qsizetype i : {1, 2, 3}) {
        auto* view = item(IndexPath{0, i})->view();
        EXPECT_EQ(view->center(), position(IndexPath{0, i}));
        EXPECT_EQ(view->frame().size(), QSizeF(40, 60));
        EXPECT_EQ(view->alpha(), 1);
        EXPECT_FALSE(view->isHidden());
    }
    // Lines from the centre to items 1, 2, 3 and to the button's slot, each from the edge
    // of the centre's frame to the edge of the item's or the button's.
    const QList<QLineF> lines = segmentsOf(graph.linePath());
    ASSERT_EQ(lines.size(), 4);
    const QList<QRectF> ends{button->frame(), item(IndexPath{0, 1})->view()->frame(),
                             item(IndexPath{0, 2})->view()->frame(), item(IndexPath{0, 3})->view()->frame()};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(onEdge(item(IndexPath{0})->view()->frame(), lines[i].p1())) << text(lines[i].p1());
        EXPECT_TRUE(onEdge(ends[i], lines[i].p2())) << text(lines[i].p2());
        EXPECT_TRUE(onLineThrough(center(), ends[i].center(), lines[i].p1()));
        EXPECT_TRUE(onLineThrough(center(), ends[i].center(), lines[i].p2()));
    }
    EXPECT_FALSE(graph.areLinesHidden());
}

// Lines run between the parts of the items that are drawn, from edge to edge: an item that
// draws only its upper half is reached at that half's edge, never through the empty part
// below it; frames that cover each other's centres get no line at all.
TEST_F(GraphInteraction, LinesEndAtTheEdgesOfWhatTheItemsDraw)
{
    const struct {
        const char* name;
        QMarginsF undrawn; // of a 40 x 60 item
        QSizeF itemSize;
        double spacing;
        int lines;
    } cases[] = {
        {"whole frames", {}, {40, 60}, 1.0, 6},
        {"upper halves", {0, 0, 0, 30}, {40, 60}, 1.0, 6},
        {"narrow and low", {15, 25, 15, 0}, {40, 60}, 1.0, 6},
        {"frames over each other's centres", {}, {400, 600}, 0.01, 0},
    };
    // A ring of 200 points, its children 120 points out.
    graph.setSpreadFactor(1.0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeView = [&c] { return new PartlyDrawnItemView(c.undrawn); };
        graph.setItemSize(c.itemSize);
        graph.setSpacing(c.spacing);
        setTree(3, 1);
        reload();
        const auto drawn = [&](const IndexPath& path) {
            const GVKNetworkGraphItemView* view = item(path)->view();
            return view->drawnRectForSize(view->frame().size()).translated(view->frame().topLeft());
        };
        // The pairs joined: the root and each main item, each main item and its child.
        QList<std::pair<QRectF, QRectF>> pairs;
        for (qsizetype i = 0; i < 3; ++i) {
            pairs.append({drawn(IndexPath{0}), drawn(IndexPath{0, i})});
            pairs.append({drawn(IndexPath{0, i}), drawn(IndexPath{0, i, 0})});
        }
        const QList<QLineF> lines = segmentsOf(graph.linePath());
        ASSERT_EQ(lines.size(), c.lines);
        for (const QLineF& line : lines) {
            // One pair's drawn parts, edge to edge, on the line between their centres.
            const bool joinsAPair = std::any_of(pairs.begin(), pairs.end(), [&line](const auto& pair) {
                const auto& [from, to] = pair;
                return onEdge(from, line.p1()) && onEdge(to, line.p2())
                       && onLineThrough(from.center(), to.center(), line.p1())
                       && onLineThrough(from.center(), to.center(), line.p2());
            });
            EXPECT_TRUE(joinsAPair) << text(line.p1()) << " - " << text(line.p2());
        }
    }
}

TEST_F(GraphInteraction, AnOverflowPressSchedulesItsSteps)
{
    // Six main items in four slots, two left out, unless the spacing leaves one slot.
    const struct {
        unsigned behavior;
        double spacing;
        QList<qsizetype> firstVisibleAt0And02And1; // firstVisibleIndex after 0 s, 0.2 s, 1 s
    } cases[] = {
        {0, 1.0, {5, 5, 5}},
        {4, 1.0, {5, 4, 4}},
        {1, 1.0, {5, 4, 4}},
        {3, 3.0, {0, 0, 0}}, // one slot: 1 - 2 = -1 steps
        {5, 1.0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "behavior " << c.behavior << ", spacing " << c.spacing);
        graph.setSpacing(c.spacing);
        graph.setOverflowBehavior(c.behavior);
        setTree(6);
        reload();
        calls.clear();

        testsupport::tap(graph.overflowButton());
        // Told at once, also when nothing was scheduled.
        EXPECT_EQ(calls, QStringList{QStringLiteral("overflow")});
        EXPECT_EQ(graph.firstVisibleIndex(), 0);
        QList<qsizetype> seen;
        home.clock().advance(0);
        seen << graph.firstVisibleIndex();
        home.clock().advance(0.2);
        seen << graph.firstVisibleIndex();
        home.clock().advance(0.8);
        seen << graph.firstVisibleIndex();
        EXPECT_EQ(seen, c.firstVisibleAt0And02And1);
        settle();
    }
}

TEST_F(GraphInteraction, AStepMovesTheRingOnAndAnimatesForItsDuration)
{
    setTree(6);
    reload();
    graph.setOverflowBehavior(0);
    graph.overflowButtonPressed();
    home.clock().advance(0);

    // Item 0 comes out from under the button into slot 1, item 5 goes under it, and
    // item 3 loses its place.
    ASSERT_EQ(graph.firstVisibleIndex(), 5);
    auto* coming = item(IndexPath{0, 0})->view();
    auto* going = item(IndexPath{0, 3})->view();
    EXPECT_EQ(coming->alpha(), 1);
    EXPECT_FALSE(coming->isHidden());
    EXPECT_TRUE(graph.areLinesHidden());
    home.clock().advance(0.2);
    EXPECT_GT(going->alpha(), 0);
    EXPECT_LT(going->alpha(), 1);
    settle(0.2);
    EXPECT_EQ(coming->center(), position(IndexPath{0, 0}));
    EXPECT_EQ(going->alpha(), 0);
    EXPECT_TRUE(going->isHidden());
    EXPECT_FALSE(graph.areLinesHidden());
}

TEST_F(GraphInteraction, TapsSelectItemsAndEmptySpaceSelectsNothing)
{
    setTree(4);
    reload();
    const QPointF onItem1 = position(IndexPath{0, 1}) + QPointF(0, 40); // below the root's frame
    const QPointF empty(10, 10);

    // Without a selection, empty space only tells "nothing selected".
    testsupport::tap(&graph, empty);
    EXPECT_EQ(calls, QStringList{QStringLiteral("select none")});

    calls.clear();
    testsupport::tap(&graph, onItem1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("select {0, 1}")});
    EXPECT_EQ(graph.indexPathForSelectedItem(), (IndexPath{0, 1}));
    EXPECT_TRUE(item(IndexPath{0, 1})->view()->isSelected());

    // The same item again: both calls again.
    calls.clear();
    testsupport::tap(&graph, onItem1);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("deselect {0, 1}"), QStringLiteral("select {0, 1}")}));

    calls.clear();
    testsupport::tap(&graph, position(IndexPath{0}));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("deselect {0, 1}"), QStringLiteral("select {0}")}));
    EXPECT_FALSE(item(IndexPath{0, 1})->view()->isSelected());
    EXPECT_TRUE(item(IndexPath{0})->view()->isSelected());

    calls.clear();
    testsupport::tap(&graph, empty);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("deselect {0}"), QStringLiteral("select none")}));
    EXPECT_EQ(graph.indexPathForSelectedItem(), std::nullopt);
}

TEST_F(GraphInteraction, SelectingWithoutATreeIsLoggedAndChangesNothing)
{
    QStringList lines;
    const auto previous = platform::log::setSink([&lines](const QString& line) { lines << line; });
    graph.selectItemAtIndexPath(IndexPath{0, 1});
    platform::log::setSink(previous);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(graph.indexPathForSelectedItem(), std::nullopt);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Could not select index path {0, 1} because it does not exist.")))
        << lines[0].toStdString();

    // A path past the end of a branch is kept as it is.
    setTree(2);
    reload();
    graph.selectItemAtIndexPath(IndexPath{0, 1, 4});
    EXPECT_EQ(graph.indexPathForSelectedItem(), (IndexPath{0, 1, 4}));
}

TEST_F(GraphInteraction, APinchSpreadsTheRingFromTheSpreadItStartedAt)
{
    setTree(4);
    reload();
    graph.setSpreadFactor(0.7, false);
    calls.clear();
    auto* pinch = graph.pinchGestureRecognizer();

    // One finger does nothing.
    pinch->pinchBegan(1);
    pinch->pinchChanged(2.0, 1);
    pinch->pinchEnded();
    EXPECT_DOUBLE_EQ(graph.spreadFactor(), 0.7);

    // Twice the finger distance asks for 1.4, held to the maximum of 1.0.
    pinch->pinchBegan(2);
    pinch->pinchChanged(1.2, 2);
    EXPECT_NEAR(graph.spreadFactor(), 0.84, 1e-12);
    pinch->pinchChanged(2.0, 2);
    pinch->pinchEnded();
    EXPECT_DOUBLE_EQ(graph.spreadFactor(), 1.0);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("spread 0.84"), QStringLiteral("spread 1")}));
    // Each change relays out with the 0.3 s move.
    EXPECT_TRUE(graph.areLinesHidden());
    settle(0.3);
    EXPECT_FALSE(graph.areLinesHidden());
}

TEST_F(GraphInteraction, CtrlAndTheWheelPinchOnTheDesktop)
{
    setTree(4);
    reload();
    const auto wheel = [this](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 300);
        QWheelEvent event(at, graph.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&graph, &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(graph.spreadFactor(), 0.55, 1e-9);
    wheel(240, Qt::ControlModifier);
    EXPECT_NEAR(graph.spreadFactor(), 0.5 * std::pow(1.1, 3), 1e-9);
    // The pinch ends after a pause; the next notch starts from the spread of then.
    settle(platform::ui::PinchGestureRecognizer::kWheelIdleSeconds);
    EXPECT_EQ(graph.pinchGestureRecognizer()->state(), platform::ui::PinchGestureRecognizer::State::Possible);
    const double before = graph.spreadFactor();
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(graph.spreadFactor(), before / 1.1, 1e-9);

    // Without Ctrl the wheel scrolls.
    const double spread = graph.spreadFactor();
    wheel(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(graph.spreadFactor(), spread);
}

TEST_F(GraphInteraction, LinesHideWhileItemsMoveAndComeBackAtTheNewPlaces)
{
    setTree(4);
    reload();
    graph.invalidateLayoutAnimated(true);
    EXPECT_TRUE(graph.areLinesHidden());
    home.clock().advance(0.1);
    graph.setLinesHidden(false);
    EXPECT_FALSE(graph.areLinesHidden());
    graph.setLinesHidden(true);
    home.clock().advance(0.19);
    EXPECT_TRUE(graph.areLinesHidden());
    home.clock().advance(0.01);
    EXPECT_FALSE(graph.areLinesHidden());
    EXPECT_EQ(graph.animatedUpdatesCount(), 0);

    // A pass without a move shows them on the next turn of the main queue.
    graph.invalidateLayoutWithAnimationDuration(0);
    EXPECT_TRUE(graph.areLinesHidden());
    testsupport::runUntilMainQueueIdle();
    EXPECT_FALSE(graph.areLinesHidden());
}

TEST_F(GraphInteraction, FlashingLinesPulseOnThePlatformClock)
{
    graph.startFlashingLines();
    EXPECT_TRUE(graph.isFlashingLines());
    EXPECT_DOUBLE_EQ(graph.linesOpacity(), 1.0);
    home.clock().advance(0.25);
    EXPECT_NEAR(graph.linesOpacity(), 0.6, 1e-9);
    home.clock().advance(0.25);
    EXPECT_NEAR(graph.linesOpacity(), 0.2, 1e-9);
    home.clock().advance(0.5);
    EXPECT_NEAR(graph.linesOpacity(), 1.0, 1e-9);
    home.clock().advance(10.1);
    EXPECT_NEAR(graph.linesOpacity(), 0.84, 1e-6);
    graph.stopFlashingLines();
    EXPECT_DOUBLE_EQ(graph.linesOpacity(), 1.0);
}

TEST_F(GraphInteraction, TheRootIsAboveItsRingAndTheButtonAboveAll)
{
    const auto expectStacking = [this](qsizetype childrenOfFirst) {
        const QList<platform::ui::View*> order = graph.subviews();
        const auto at = [&order](platform::ui::View* view) { return order.indexOf(view); };
        const qsizetype root = at(item(IndexPath{0})->view());
        for (qsizetype i = 0; i < 6; ++i) {
            const qsizetype main = at(item(IndexPath{0, i})->view());
            EXPECT_LT(main, root);
            // Below their own main item and below every other one.
            for (qsizetype j = 0; j < (i == 0 ? childrenOfFirst : 2); ++j) {
                for (qsizetype other = 0; other < 6; ++other)
                    EXPECT_LT(at(item(IndexPath{0, i, j})->view()), at(item(IndexPath{0, other})->view()));
            }
        }
        EXPECT_EQ(order.last(), graph.overflowButton());
    };
    setTree(6, 2);
    reload();
    expectStacking(2);

    // Children that arrive later, as the graph screen appends them.
    graph.beginUpdates();
    counts.insert(IndexPath{0, 0}, 3);
    graph.insertItemAtIndexPath(IndexPath{0, 0, 2});
    graph.endUpdates();
    graph.layoutIfNeeded();
    expectStacking(3);
}

TEST_F(GraphInteraction, HiddenItemViewsComeBackWithThePassButNotTheRoot)
{
    setTree(6);
    reload();
    graph.setItemViewsHidden(true);
    EXPECT_TRUE(graph.overflowButton()->isHidden());
    for (const qsizetype i : {0, 1, 5})
        EXPECT_TRUE(item(IndexPath{0, i})->view()->isHidden());

    graph.invalidateLayoutAnimated(true);
    EXPECT_FALSE(item(IndexPath{0, 1})->view()->isHidden());
    EXPECT_TRUE(item(IndexPath{0})->view()->isHidden());
    EXPECT_FALSE(graph.overflowButton()->isHidden());
    settle();
    EXPECT_TRUE(item(IndexPath{0, 5})->view()->isHidden());
    EXPECT_TRUE(item(IndexPath{0})->view()->isHidden());
}

// Views hidden while a move runs (a screen that loads anew hides the old tree's) stay
// hidden when the move ends; the end of the move only hides the views that faded out.
TEST_F(GraphInteraction, ViewsHiddenDuringAMoveStayHiddenWhenItEnds)
{
    setTree(6);
    reload();
    graph.invalidateLayoutAnimated(true);
    home.clock().advance(0.1);
    graph.setItemViewsHidden(true);
    settle();
    for (const qsizetype i : {1, 2, 3})
        EXPECT_TRUE(item(IndexPath{0, i})->view()->isHidden()) << i;
}

TEST_F(GraphInteraction, AReloadCancelsOverflowStepsStillToCome)
{
    setTree(6);
    reload();
    graph.setOverflowBehavior(4);
    graph.overflowButtonPressed();
    home.clock().advance(0);
    ASSERT_EQ(graph.firstVisibleIndex(), 5);
    graph.reloadData();
    settle();
    EXPECT_EQ(graph.firstVisibleIndex(), 0);
}

TEST_F(GraphInteraction, CentringScrollsTheRootIntoTheMiddleOnTheClock)
{
    graph.setSpreadFactor(1.0, false);
    setTree(6, 3);
    reload();
    graph.setContentOffset(QPointF(-100, 50));
    graph.centerViewAnimated(true);
    home.clock().advance(0.15);
    const QPointF halfway = graph.contentOffset();
    EXPECT_NE(halfway, QPointF(-100, 50));
    EXPECT_NE(halfway, QPointF(0, 0));
    home.clock().advance(0.2);
    EXPECT_EQ(graph.contentOffset(), QPointF(0, 0));
}

// On screen, the first item view inserted is shown at once, and showing lays the window
// out in the middle of the update; the pass the update's end asks for must still come.
TEST_F(GraphInteraction, ItemsInsertedIntoAShownGraphAreLaidOutAtTheEndOfTheUpdate)
{
    setTree(0);
    reload();
    graph.show();
    settle();
    counts.insert(IndexPath{0}, 3);
    graph.beginUpdates();
    for (qsizetype i = 0; i < 3; ++i)
        graph.insertItemAtIndexPath(IndexPath{0, i});
    graph.endUpdates();
    graph.layoutIfNeeded();
    settle();
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GVKNetworkGraphItemView* view = item(IndexPath{0, i})->view();
        EXPECT_EQ(view->frame().size(), graph.itemSize());
        EXPECT_NE(view->center(), center());
        EXPECT_EQ(view->center(), position(IndexPath{0, i}));
    }
    graph.hide();
}
