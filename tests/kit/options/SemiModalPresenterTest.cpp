/*
 * Drives the semi-modal presenter in a window whose time moves only when a test advances it, so a
 * slide can be stopped at a chosen moment and inspected. The fixture opens the window, finds sheet
 * and overlay by tag under the root's view, and counts show and hide notifications. A typical case
 * opens a window, presents from the root, advances past the slide in, then checks frames or asks
 * for a close and advances again. The cases cover geometry, rotation, completion counts,
 * overlapping closes and who owns the content afterwards. Both lookups give null once the views
 * are removed, which is how a finished close is recognised.
 */
#include "QVSemiModal.h"
#include "QVSemiModalPresenter.h"
#include "QVSemiModalShadowView.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using platform::Device;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;

namespace {

// A phone window (portrait or landscape) whose root screen presents the sheets, on the
// virtual clock; it counts the presenter's notifications.
class SemiModal : public ::testing::Test {
protected:
    // May be called several times in one test: each call replaces the window and the root, so a
    // loop starts every pass without the sheet of the pass before.
    void openWindow(const QSizeF& size)
    {
        window = std::make_unique<Window>(QRectF(QPointF(), size));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->show();
        root->view()->layoutIfNeeded();
        // The observers outlive a single window. They compare the sender with the root at delivery
        // time, so one registration serves later windows too, and registering again would count
        // each notification twice.
        if (observing)
            return;
        observing = true;
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, kSemiModalDidShowNotification, [this](const auto& n) {
            if (n.sender == root)
                ++shown;
        });
        center.addObserver(this, kSemiModalDidHideNotification, [this](const auto& n) {
            if (n.sender == root)
                ++hidden;
        });
    }
    // The window goes first, then the deletions it left to the event loop are carried out by hand,
    // because no loop is running between tests to do it.
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Moving the clock comes first and draining second, so events posted by timers or animation
    // steps that fall due are handled before the next expectation reads the views.
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    View* target() const { return root->view(); }
    // Looked up afresh on each call instead of being cached, since a cached pointer would dangle
    // after a close.
    View* sheet() const { return target()->viewWithTag(kQVSemiModalSheetBackgroundTag); }
    View* overlay() const { return target()->viewWithTag(kQVSemiModalOverlayTag); }

    // A screen of its own size, 300 high.
    static ViewController* screen(double height = 300)
    {
        // The width of 100 does not reach the sheet, which comes out as wide as the portrait
        // window; the height is what carries over when no height option is given.
        auto* controller = new ViewController;
        controller->view()->setFrame(QRectF(0, 0, 100, height));
        return controller;
    }

    // Declared ahead of the window so that it is destroyed after it: members go in reverse order,
    // and the window's animations run on this clock.
    testsupport::TemporaryHome home{true};
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    int shown = 0;
    int hidden = 0;
    bool observing = false;
};

// The two advances add up to the default 0.5 seconds. At 0.45 neither the completion nor the
// notification may have come; at 0.5 each has come exactly once.
TEST_F(SemiModal, WithoutOptionsTheSheetTakesHalfASecondAndKeepsItsOwnHeight)
{
    openWindow(QSizeF(375, 667));
    ViewController* child = screen();
    int completions = 0;
    presentSemiViewController(*root, child, {}, [&] { ++completions; });

    ASSERT_NE(sheet(), nullptr);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(child->parentViewController(), root);
    EXPECT_EQ(child->view()->superview(), sheet());
    EXPECT_EQ(sheet()->frame(), QRectF(0, 667, 375, 300)) << "starts just below the bottom edge";
    EXPECT_EQ(sheet()->backgroundColor(), platform::ui::Color::fromWhite(1.0f, 0.9f)) << "no blur here";
    EXPECT_EQ(overlay()->frame(), QRectF(0, 0, 375, 667));
    // The window is dimmed as a whole while the presented view is set back to normal, so controls
    // behind the sheet lose their tint and those in it keep theirs.
    EXPECT_EQ(window->tintAdjustmentMode(), View::TintAdjustmentMode::Dimmed);
    EXPECT_EQ(child->view()->tintAdjustmentMode(), View::TintAdjustmentMode::Normal);
    EXPECT_TRUE(child->isAppearing());

    advance(0.45);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(shown, 0);
    advance(0.05);
    // The sheet has risen by its own height: 667 - 300 = 367.
    EXPECT_EQ(sheet()->frame(), QRectF(0, 367, 375, 300));
    EXPECT_DOUBLE_EQ(overlay()->alpha(), 0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shown, 1);
    auto* shadow = target()->findChild<QVSemiModalShadowView*>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_DOUBLE_EQ(shadow->opacity(), 0.5);
    EXPECT_EQ(shadow->frame(), QVSemiModalShadowView::frameForSheetFrame(sheet()->frame()));
}

// Frames of the sheet after it is up; the landscape sheet keeps the portrait width.
TEST_F(SemiModal, TheSheetSitsOnTheBottomEdgeAtTheHeightOfItsOrientation)
{
    // Top is window height less sheet height, as in 667 - 372 = 295. In landscape the width is the
    // shorter window side and the sheet is centred: (667 - 375) / 2 = 146, and (1024 - 768) / 2 =
    // 128 for the larger window.
    const QVariantMap heights{{QVSemiModalOptionKeys.portraitHeight, 372},
                              {QVSemiModalOptionKeys.landscapeHeight, 240}};
    const struct {
        QSizeF window;
        QVariantMap options;
        QRectF frame;
    } cases[] = {
        {QSizeF(375, 667), {}, QRectF(0, 367, 375, 300)},
        {QSizeF(375, 667), heights, QRectF(0, 295, 375, 372)},
        {QSizeF(667, 375), {}, QRectF(146, 75, 375, 300)},
        {QSizeF(667, 375), heights, QRectF(146, 135, 375, 240)},
        {QSizeF(1024, 768), heights, QRectF(128, 528, 768, 240)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, %3 options").arg(c.window.width()).arg(c.window.height()).arg(c.options.size()).toStdString());
        openWindow(c.window);
        presentSemiViewController(*root, screen(), c.options);
        advance(0.5);
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->frame(), c.frame);
    }
}

TEST_F(SemiModal, ATurnMovesTheSheetToTheNewOrientationInAFifthOfASecond)
{
    openWindow(QSizeF(375, 667));
    presentSemiViewController(*root, screen(),
                              {{QVSemiModalOptionKeys.portraitHeight, 372},
                               {QVSemiModalOptionKeys.landscapeHeight, 240},
                               {QVSemiModalOptionKeys.animationDuration, 0.2}});
    // Ends the slide in, so that the turn below starts from a sheet at rest and its movement can
    // be timed alone.
    advance(0.2);
    ASSERT_EQ(sheet()->frame(), QRectF(0, 295, 375, 372));

    // A turn is simulated by swapping the window's sides and laying it out. The clock stands still
    // until the overlay is checked, so its new frame cannot be the result of an animation.
    window->setFrame(QRectF(0, 0, 667, 375));
    window->layoutIfNeeded();
    testsupport::drainEvents();
    EXPECT_EQ(overlay()->frame(), QRectF(0, 0, 667, 375)) << "the overlay follows the target at once";
    advance(0.1);
    EXPECT_NE(sheet()->frame(), QRectF(146, 135, 375, 240)) << "still moving";
    advance(0.1);
    EXPECT_EQ(sheet()->frame(), QRectF(146, 135, 375, 240));
}

// Who asks for the close: a tap on the overlay, the presenting screen, or the top screen
// of a navigation stack shown in the sheet.
TEST_F(SemiModal, EveryWayOfClosingRemovesTheSheetAndRunsTheDismissBlockOnce)
{
    // A navigation controller is the presented screen, so the last way also shows that a screen
    // nested inside the sheet's content finds the presenter.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        openWindow(QSizeF(375, 667));
        auto* top = new ViewController;
        auto* stack = new platform::ui::NavigationController(top);
        stack->view()->setFrame(QRectF(0, 0, 375, 300));
        int dismissed = 0;
        presentSemiViewController(*root, stack, {}, {}, [&] { ++dismissed; });
        advance(0.5);
        ASSERT_TRUE(top->isAppearing());

        int completed = 0;
        if (way == 0)
            testsupport::tap(overlay(), QPointF(100, 100));
        else if (way == 1)
            dismissSemiModalViewWithCompletion(*root, [&] { ++completed; });
        else
            dismissSemiModalViewWithCompletion(*top, [&] { ++completed; });
        // Checked before the clock moves: tint and appearance change when the close is asked for,
        // not when the slide ends.
        EXPECT_EQ(window->tintAdjustmentMode(), View::TintAdjustmentMode::Normal);
        EXPECT_FALSE(top->isAppearing());
        advance(0.25);
        ASSERT_NE(sheet(), nullptr) << "sliding out";
        EXPECT_GT(sheet()->frame().top(), 367);
        advance(0.25);
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(dismissed, 1);
        // A tap carries no completion, so the count stays 0 for the first way.
        EXPECT_EQ(completed, way == 0 ? 0 : 1);
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(stack->parentViewController(), nullptr) << "the caller owns it again";
        delete stack;
        // The notification count belongs to the fixture and would add up over the passes; the
        // other two counters are local to the loop.
        hidden = 0;
    }
}

// A close asked for and then, during the slide-out, a tap on the overlay and a list's
// delayed close: one dismissal, and each request's completion once the sheet is gone.
TEST_F(SemiModal, ACloseDuringTheSlideOutWaitsForIt)
{
    openWindow(QSizeF(375, 667));
    ViewController* child = screen();
    int dismissed = 0;
    presentSemiViewController(*root, child, {}, {}, [&] { ++dismissed; });
    advance(0.5);

    QStringList completed;
    bool goneFirst = true;
    // The name is captured by value because the completion runs long after the temporary string is
    // gone. The flag can only turn from true to false, so one completion that comes too early is
    // enough to fail the test.
    const auto record = [&](const QString& name) {
        return [&, name] {
            goneFirst = goneFirst && !sheet() && child->parentViewController() == nullptr;
            completed.append(name);
        };
    };
    dismissSemiModalViewWithCompletion(*root, record(QStringLiteral("first")));
    advance(0.2);
    ASSERT_NE(sheet(), nullptr) << "sliding out";
    testsupport::tap(overlay(), QPointF(10, 10));
    dismissSemiModalViewWithCompletion(*child, record(QStringLiteral("second")));
    // Long enough for the 0.3 seconds left of the slide and for a further 0.5 second slide, so a
    // second dismissal started by the later requests would show up in the counts.
    advance(1.0);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(completed, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(goneFirst);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(child->parentViewController(), nullptr);
    delete child;

    // The presenter takes requests again for the next sheet.
    ViewController* next = screen();
    presentSemiViewController(*root, next, {}, {}, [&] { ++dismissed; });
    advance(0.5);
    dismissSemiModalView(*root);
    advance(0.5);
    EXPECT_EQ(dismissed, 2);
    delete next;
}

// The overlay's fade cut short (the slide's end takes the overlay away, and the two need not
// end at the same millisecond): the close still completes, once, and says so.
TEST_F(SemiModal, ACloseCompletesWhenTheOverlaysFadeIsCutShort)
{
    openWindow(QSizeF(375, 667));
    ViewController* child = screen();
    presentSemiViewController(*root, child, {}, {}, {});
    advance(0.5);
    int completed = 0;
    dismissSemiModalViewWithCompletion(*root, [&] { ++completed; });
    advance(0.1);
    ASSERT_NE(overlay(), nullptr);
    // Takes the overlay away 0.1 seconds into the close while the sheet is left alone, so the
    // slide still has 0.4 seconds to run.
    overlay()->removeFromSuperview();
    advance(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(sheet(), nullptr);
    delete child;
}

// One screen shown after another from the first one's dismiss block, as the option
// sheets do with their one navigation controller: the second keeps its own dismiss block.
TEST_F(SemiModal, AScreenPresentedFromTheDismissBlockClosesLikeAnyOther)
{
    openWindow(QSizeF(375, 667));
    ViewController* shared = screen();
    QStringList dismissed;
    presentSemiViewController(*root, shared, {}, {}, [&] {
        dismissed.append(QStringLiteral("first"));
        presentSemiViewController(*root, shared, {}, {}, [&] { dismissed.append(QStringLiteral("second")); });
    });
    advance(0.5);
    dismissSemiModalView(*root);
    // Half a second closes the first sheet, and its dismiss block then presents again, which takes
    // the other half. Only the first block may have run by then.
    advance(1.0);
    EXPECT_EQ(dismissed, QStringList{QStringLiteral("first")});
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(shared->view()->superview(), sheet());
    EXPECT_EQ(shared->parentViewController(), root);

    dismissSemiModalView(*shared);
    advance(1.0);
    EXPECT_EQ(dismissed, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(shared->parentViewController(), nullptr);
    // The presenter is still reachable from the root after both closes, and must not be left in
    // its dismissing state.
    EXPECT_FALSE(QVSemiModalPresenter::presenterOf(*root, false)->isDismissing());
    delete shared;
}

TEST_F(SemiModal, AViewShownInASheetIsNotShownTwice)
{
    openWindow(QSizeF(375, 667));
    auto* view = new View(QRectF(0, 0, 375, 200));
    int completions = 0;
    // The second call comes before the first slide has moved and is dropped whole: no second sheet
    // appears and its completion does not run, hence one completion in the end.
    presentSemiView(*root, view, {}, [&] { ++completions; });
    presentSemiView(*root, view, {}, [&] { ++completions; });
    advance(0.5);
    // Counted over all subviews, because a lookup by tag returns a single view and would hide a
    // duplicate.
    int sheets = 0;
    for (View* subview : target()->subviews())
        sheets += subview->tag() == kQVSemiModalSheetBackgroundTag;
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->frame(), QRectF(0, 0, 375, 200));

    dismissSemiModalView(*root);
    advance(0.5);
    EXPECT_EQ(view->superview(), nullptr) << "handed back, not deleted";
    delete view;
}

TEST_F(SemiModal, AViewFindsTheScreenThatShowsIt)
{
    openWindow(QSizeF(375, 667));
    auto* top = new ViewController;
    auto* stack = new platform::ui::NavigationController(top);
    root->addChildViewController(stack);
    root->view()->addSubview(stack->view());
    auto* inner = new View;
    top->view()->addSubview(inner);
    // The search begins one level up: the inner view's superview is the top screen's view, which
    // gives that screen, while the top screen's own view leads to the stack around it. A view
    // without a superview gives null.
    EXPECT_EQ(containingViewController(inner), top);
    EXPECT_EQ(containingViewController(top->view()), stack) << "starts at the superview";
    View loose;
    EXPECT_EQ(containingViewController(&loose), nullptr);
}

} // namespace
