/*
 * Runs view animations on a test clock and checks the values on the way, the end values and the
 * finished flag. The fixture puts one view into a root view; advance() moves the clock and then
 * drains events, which is when animations step and completions arrive. An animation runs its block
 * at once, yet the view keeps its old values until time passes. Completions come through the event
 * loop, so the tests look at the flag before and after draining.
 */
#include "ui/View.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::ui::View;

namespace {

class ViewAnimation : public ::testing::Test {
protected:
    // Also called by hand in ACutAnimationReportsNotFinished, so it has to build the whole scene
    // afresh.
    void SetUp() override
    {
        home = std::make_unique<testsupport::TemporaryHome>(true);
        root = std::make_unique<View>(QRectF(0, 0, 320, 480));
        view = new View(QRectF(0, 0, 100, 100));
        root->addSubview(view);
    }
    // The clock goes first, so the events drained after it see the new time. One call is one jump,
    // not a series of small steps.
    void advance(double seconds)
    {
        home->clock().advance(seconds);
        testsupport::drainEvents();
    }
    // Animates the alpha of `view` to 0 and records the finished flag.
    void fadeOut(double duration, double delay = 0)
    {
        View::animate(duration, delay, [this] { view->setAlpha(0); }, [this](bool done) { finished = done; });
    }

    // Declared before root and therefore destroyed after it, so the views never outlive it.
    std::unique_ptr<testsupport::TemporaryHome> home;
    std::unique_ptr<View> root;
    // Belongs to its superview; a test that takes it out has to delete it.
    View* view = nullptr;
    // Empty until a completion runs, which keeps "not reported yet" apart from "reported as cut
    // short".
    std::optional<bool> finished;
};

} // namespace

TEST_F(ViewAnimation, MovesOnTheClockAndReportsReachingTheEnd)
{
    View::animate(1.0, [this] { view->setFrame(QRectF(100, 200, 50, 50)); },
                  [this](bool done) { finished = done; });
    EXPECT_EQ(view->frame(), QRectF(0, 0, 100, 100)) << "nothing moves before the clock does";
    advance(0.5);
    // Bounds rather than an exact value, so the test does not depend on the easing curve.
    EXPECT_GT(view->frame().x(), 0);
    EXPECT_LT(view->frame().x(), 100);
    EXPECT_FALSE(finished.has_value());
    advance(0.5);
    EXPECT_EQ(view->frame(), QRectF(100, 200, 50, 50));
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(view->hasAnimations());
}

// A wall clock set back (a time service correcting a clock that ran ahead) neither holds an
// animation nor makes it jump: durations go by the time that passed.
TEST_F(ViewAnimation, AWallClockSetBackMidWayEndsTheAnimationOnTime)
{
    fadeOut(0.4);
    advance(0.2);
    // An hour back at 0.2 s of 0.4 s. Were the wall clock used, the elapsed time would turn
    // negative and the fade would not end below.
    home->clock().setNow(home->clock().now().addSecs(-3600));
    advance(0.1);
    EXPECT_GT(view->alpha(), 0.0);
    EXPECT_LT(view->alpha(), 0.5);
    advance(0.1);
    EXPECT_EQ(view->alpha(), 0.0);
    EXPECT_EQ(finished, true);
}

TEST_F(ViewAnimation, DelayKeepsTheStartValueUntilItHasPassed)
{
    fadeOut(0.5, 2.0);
    // The fade runs from 2.0 to 2.5 s. The stops are at 1.9 s, still in the delay, at 2.25 s, half
    // way, and at 2.5 s, the end.
    advance(1.9);
    EXPECT_EQ(view->alpha(), 1.0);
    advance(0.35);
    EXPECT_GT(view->alpha(), 0.0);
    EXPECT_LT(view->alpha(), 1.0);
    advance(0.25);
    EXPECT_EQ(view->alpha(), 0.0);
    EXPECT_EQ(finished, true);
}

TEST_F(ViewAnimation, ACutAnimationReportsNotFinished)
{
    // One way to cut a running fade from 1 to 0, with the alpha expected afterwards. Stopping and
    // removing jump to the end value 0; a plain set keeps its own value.
    struct Case {
        const char* name;
        std::function<void(View*)> cut;
        double alphaAfterCut; // < 0: anything between start and end
    };
    const Case cases[] = {
        {"later animation of the property",
         [](View* v) { View::animate(0.5, [v] { v->setAlpha(1); }); }, -1},
        {"plain set of the property", [](View* v) { v->setAlpha(0.3); }, 0.3},
        {"stop", [](View* v) { v->stopAnimations(); }, 0.0},
        {"removal", [](View* v) { v->removeFromSuperview(); }, 0.0},
        {"removal of the superview", [](View* v) { v->superview()->removeFromSuperview(); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's SetUp() runs once per test, so each case rebuilds the scene itself, views
        // before home. The flag is emptied too, or the last case's false would pass for this
        // one's.
        root.reset();
        home.reset();
        finished.reset();
        SetUp();
        // Stands between root and view, so that the last case can remove the view's superview and
        // leave root in place.
        auto* middle = new View(QRectF(0, 0, 200, 200));
        root->addSubview(middle);
        middle->addSubview(view);
        fadeOut(1.0);
        advance(0.5);
        c.cut(view);
        EXPECT_FALSE(finished.has_value()) << "never inside the cutting call";
        testsupport::drainEvents();
        EXPECT_EQ(finished, false);
        if (c.alphaAfterCut >= 0)
            EXPECT_DOUBLE_EQ(view->alpha(), c.alphaAfterCut);
        else
            EXPECT_GT(view->alpha(), 0.0);
        // Goes well past the fade's own end at 1.0 s; a late report of true would replace the
        // false.
        advance(2.0);
        EXPECT_EQ(finished, false) << "reported once";
        // A removed view has no owner left. In the last case the view still sits in middle, so
        // middle alone is deleted and takes the view with it.
        if (!view->superview())
            delete view;
        if (!middle->superview())
            delete middle;
    }
}

TEST_F(ViewAnimation, OtherPropertiesAndViewsKeepRunning)
{
    // The later animation takes the frame only; the alpha of the first still ends.
    std::optional<bool> frameFinished;
    fadeOut(1.0);
    View::animate(1.0, [this] { view->setFrame(QRectF(10, 10, 10, 10)); },
                  [&](bool done) { frameFinished = done; });
    auto* other = new View(QRectF(0, 0, 10, 10));
    root->addSubview(other);
    std::optional<bool> otherFinished;
    View::animate(1.0, [other] { other->setAlpha(0.5); }, [&](bool done) { otherFinished = done; });
    advance(0.2);
    other->stopAnimations();
    // Ends at 1.2 s, past the 1.0 s of the two animations still running.
    advance(1.0);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(frameFinished, true);
    EXPECT_EQ(otherFinished, false);
    EXPECT_EQ(other->alpha(), 0.5) << "a stop jumps to the end value";
}

TEST_F(ViewAnimation, AViewDeletedInsideTheBlockIsLeftOutAndTheOthersMove)
{
    // As a reload inside a block drops a cell whose frame it had just changed.
    auto* dropped = new View(QRectF(0, 0, 10, 10));
    root->addSubview(dropped);
    View::animate(1.0, [&] {
        dropped->setFrame(QRectF(50, 50, 10, 10));
        view->setFrame(QRectF(100, 0, 100, 100));
        // The block has already changed this view, so the animation must forget it before it
        // starts moving what the block touched.
        delete dropped;
    }, [this](bool done) { finished = done; });
    advance(1.0);
    EXPECT_EQ(view->frame(), QRectF(100, 0, 100, 100));
    EXPECT_EQ(finished, true);
}

TEST_F(ViewAnimation, BlockWithoutChangesAndZeroDurationEndAtOnceButNotInsideTheCall)
{
    View::animate(0.0, [this] { view->setAlpha(0.2); }, [this](bool done) { finished = done; });
    EXPECT_EQ(view->alpha(), 0.2);
    EXPECT_FALSE(finished.has_value());
    testsupport::drainEvents();
    EXPECT_EQ(finished, true);

    std::optional<bool> empty;
    // No clock moves here: with nothing to animate, the duration of 1.0 s is not waited for.
    View::animate(1.0, [] {}, [&](bool done) { empty = done; });
    testsupport::drainEvents();
    EXPECT_EQ(empty, true);
}

TEST_F(ViewAnimation, ABlockInsideABlockJoinsItAndIsToldToo)
{
    std::optional<bool> inner;
    View::animate(1.0, [this, &inner] {
        view->setAlpha(0);
        View::animate(0.2, [this] { view->setFrame(QRectF(50, 0, 100, 100)); }, [&inner](bool done) { inner = done; });
    }, [this](bool done) { finished = done; });
    // The inner block asked for 0.2 s and would be done by now if it kept its own time.
    advance(0.5);
    EXPECT_FALSE(inner.has_value()) << "the outer block's timing holds";
    advance(0.5);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(inner, true);
    EXPECT_EQ(view->frame().x(), 50);
}

TEST_F(ViewAnimation, ASpringSettlesWithoutOvershoot)
{
    View::animateWithSpring(1.0, 0, 0.5, 10, [this] { view->setFrame(QRectF(100, 0, 100, 100)); },
                            [this](bool done) { finished = done; });
    double last = 0;
    // Twenty steps of 0.05 s make up the full second. Checking each against the one before catches
    // a swing back, and the limit of 100 a swing beyond the end.
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        EXPECT_GE(view->frame().x(), last);
        EXPECT_LE(view->frame().x(), 100);
        last = view->frame().x();
    }
    EXPECT_EQ(finished, true);
    // Ease-out: more than half the way in the first half of the time.
    View::animateWithSpring(1.0, 0, 1.0, 0, [this] { view->setFrame(QRectF(0, 0, 100, 100)); });
    advance(0.5);
    // The way now leads from 100 down to 0, so more than half of it means an x below 50.
    EXPECT_LT(view->frame().x(), 50);
}

TEST_F(ViewAnimation, ChainedAnimationStartsFromTheCompletionOnTheSameClockMoment)
{
    // The toast's road: fade in, then fade out after a hold, then removal.
    view->setAlpha(0);
    bool removed = false;
    View::animate(0.5, [this] { view->setAlpha(1); }, [&, this](bool) {
        View::animate(0.5, 2.0, [this] { view->setAlpha(0); }, [&](bool) { removed = true; });
    });
    // One jump over 0.5 s in, 2.0 s hold and 0.5 s out. The second animation must count from 0.5
    // s; counted from 3.0 s it would end at 5.5 s and removed would stay false.
    advance(3.0);
    EXPECT_TRUE(removed);
    EXPECT_EQ(view->alpha(), 0.0);
}
