/*
 * Checks when views run layoutSubviews: requests are collected and served on the next turn of the
 * event loop, superviews first, unless layoutIfNeeded or a first show runs the pass sooner. Views
 * that log each pass into a shared list make both the number and the order of passes visible.
 */
#include "ui/View.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using platform::ui::View;

namespace {

// Records every layout pass into a shared log.
class LoggingView : public View {
public:
    // The log is borrowed and must outlive the view.
    explicit LoggingView(std::vector<LoggingView*>* log, QRectF frame = QRectF()) : View(frame), m_log(log) {}
    int passes = 0;

protected:
    void layoutSubviews() override
    {
        ++passes;
        m_log->push_back(this);
    }

private:
    std::vector<LoggingView*>* m_log;
};

// Delivers the events already posted, among them the deferred layout pass.
void runOneLoopTurn() { QCoreApplication::processEvents(); }

class ViewLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = new LoggingView(&log, QRectF(0, 0, 100, 100));
        child = new LoggingView(&log, QRectF(0, 0, 50, 50));
        root.addSubview(parent);
        parent->addSubview(child);
        // New views have layout pending. Let it run and then clear the records, so each test
        // counts only its own passes.
        runOneLoopTurn();
        log.clear();
        parent->passes = child->passes = 0;
    }

    // Declared before root so that it is destroyed after the views that point to it.
    std::vector<LoggingView*> log;
    View root;
    LoggingView* parent = nullptr;
    LoggingView* child = nullptr;
};

// child asks before parent, yet parent is laid out first: the order follows the tree, not the
// requests.
TEST_F(ViewLayout, ManyRequestsInOneTurnGiveOnePassOnTheNextTurn)
{
    child->setNeedsLayout();
    parent->setNeedsLayout();
    child->setNeedsLayout();
    parent->setFrame(QRectF(0, 0, 120, 100)); // a size change asks for layout too
    EXPECT_EQ(parent->passes, 0) << "layout waits for the event loop";

    runOneLoopTurn();
    EXPECT_EQ(parent->passes, 1);
    EXPECT_EQ(child->passes, 1);
    EXPECT_EQ(log, (std::vector<LoggingView*>{parent, child})) << "superview before subview";

    runOneLoopTurn();
    EXPECT_EQ(parent->passes, 1) << "nothing pending, nothing runs";
}

// Each posted event wakes the event loop: a turn's requests, from any number of views and
// roots, are one event, and a view gone before it runs is skipped.
TEST_F(ViewLayout, ATurnsRequestsFromManyRootsArePostedOnce)
{
    // A queued call arrives as a MetaCall event. A filter on the application object sees the
    // events of other objects too, so the receiver is checked as well.
    struct PostedCalls : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
                ++count;
            // False lets the event go on to its receiver; true would swallow the layout call
            // itself.
            return false;
        }
    } posted;
    View otherRoot(QRectF(0, 0, 100, 100));
    auto* other = new LoggingView(&log, QRectF(0, 0, 40, 40));
    otherRoot.addSubview(other);
    auto* gone = new LoggingView(&log, QRectF(0, 0, 40, 40));
    otherRoot.addSubview(gone);
    runOneLoopTurn();
    log.clear();
    // Installed after the turn above, so the events from building the second tree are not counted.
    QCoreApplication::instance()->installEventFilter(&posted);

    child->setNeedsLayout();
    gone->setNeedsLayout();
    other->setNeedsLayout();
    parent->setNeedsLayout();
    // Its request is still pending here; the pass must drop it and still serve the others.
    delete gone;
    runOneLoopTurn();
    QCoreApplication::instance()->removeEventFilter(&posted);
    EXPECT_EQ(posted.count, 1);
    EXPECT_EQ(log, (std::vector<LoggingView*>{parent, child, other}));

    // Asked again after the turn: a new event, a new pass.
    const int passes = other->passes;
    other->setNeedsLayout();
    runOneLoopTurn();
    EXPECT_EQ(other->passes, passes + 1);
}

// The early pass settles the request, so the turn that follows finds nothing left to do for
// parent.
TEST_F(ViewLayout, LayoutIfNeededRunsThePendingPassAtOnceAndOnlyOnce)
{
    parent->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->passes, 1);
    EXPECT_EQ(child->passes, 0) << "the subview did not ask";
    runOneLoopTurn();
    EXPECT_EQ(parent->passes, 1);
}

TEST_F(ViewLayout, ASubviewResizedDuringItsSuperviewsPassIsLaidOutInTheSamePass)
{
    class Resizing : public LoggingView {
    public:
        using LoggingView::LoggingView;
        View* target = nullptr;

    protected:
        void layoutSubviews() override
        {
            // Calls the base first to record the pass. Resizing target then asks for layout in the
            // middle of the pass: half of 100 gives width 50, and one loop turn must serve both
            // views.
            LoggingView::layoutSubviews();
            target->setFrame(QRectF(0, 0, bounds().width() / 2, 10));
        }
    };
    auto* resizing = new Resizing(&log, QRectF(0, 0, 100, 100));
    auto* inner = new LoggingView(&log);
    // Has to be set before the loop runs, as layoutSubviews uses target without a check.
    resizing->target = inner;
    resizing->addSubview(inner);
    root.addSubview(resizing);
    runOneLoopTurn();
    EXPECT_EQ(resizing->passes, 1);
    EXPECT_EQ(inner->passes, 1);
    EXPECT_EQ(inner->frame().width(), 50);
}

// No loop turn follows show(), so the pass has to run within it.
TEST(ViewLayoutRoot, ARootViewIsLaidOutWhenFirstShown)
{
    std::vector<LoggingView*> log;
    LoggingView root(&log, QRectF(0, 0, 10, 10));
    root.show();
    EXPECT_EQ(root.passes, 1);
}

} // namespace
