/*
 * Runs the search's zoom transition on a virtual clock and checks view frames, alphas and
 * completion callbacks at chosen instants. A test calls open() first to build the window and the
 * presenting screen, then present() with the field to zoom from, then advance() to move time on.
 * One animator in the delegate is the shared state: present() sets its from-view, and the
 * assertions read its snapshot and dimming views. Dismissal goes through that same animator, so
 * what a presentation left there is still at hand when the snapshot flies back.
 */
#include "MZRMorvinNextSearchTransitionAnimator.h"

#include "TestSupport.h"

#include "foundation/Clock.h"
#include "foundation/Device.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerTransitioningDelegate.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using platform::Device;
using platform::ui::NavigationController;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// Hands out one animator for every presentation and dismissal, as the search screen does.
class ZoomDelegate : public platform::ui::ViewControllerTransitioningDelegate {
public:
    std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(ViewController&, ViewController&, ViewController&) override
    {
        return animator;
    }
    std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(ViewController&) override
    {
        return animator;
    }
    // Both directions return this one object: the dismissal needs the field and the snapshot of
    // the presentation before it, and a second presentation needs the dimming view.
    std::shared_ptr<MZRMorvinNextSearchTransitionAnimator> animator = std::make_shared<MZRMorvinNextSearchTransitionAnimator>();
};

// A presenting screen with two search fields in a window, on the virtual clock.
class SearchTransition : public ::testing::Test {
protected:
    using Idiom = Device::Idiom;

    void open(Idiom idiom)
    {
        // The idiom goes first, so that the screen size and the views below are asked for with the
        // device under test in force.
        idiomScope = std::make_unique<testsupport::IdiomScope>(idiom);
        window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), Device::screenSize()));
        presenter = new ViewController;
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        presenter->view()->layoutIfNeeded();
        field = new View(QRectF(20, 100, 300, 36));
        otherField = new View(QRectF(40, 300, 200, 30));
        presenter->view()->addSubview(field);
        presenter->view()->addSubview(otherField);
    }
    void TearDown() override
    {
        // The window goes before the members are destroyed: zoom is declared after it and would
        // die first, while the presented stack was given a plain pointer to zoom. Deferred deletes
        // wait for an event loop to take them up, so they are run by hand here.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The search as it is presented: a screen in its own navigation stack.
    NavigationController* present(View* from)
    {
        auto* navigation = new NavigationController(new ViewController);
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::Custom);
        navigation->setTransitioningDelegate(&zoom);
        // The field must be set before presenting, as the snapshot already stands on it when
        // presentViewController() returns. The flag is cleared for tests that present twice.
        zoom.animator->setFromView(from);
        presented = false;
        presenter->presentViewController(navigation, [this] { presented = true; });
        return navigation;
    }
    // A frame more than asked: the platform's animation ticks land on whole frames.
    void advance(double seconds)
    {
        // The extra 0.02 s adds up over calls: advance(0.15) twice puts the clock at 0.34 s, not
        // 0.30 s.
        home.clock().advance(seconds + 0.02);
        testsupport::drainEvents();
    }
    // The snapshot, the dimming view and the search are siblings in this view; it is reached
    // through the dimming view and is null as long as the animator has none.
    View* container() const { return zoom.animator->alphaView() ? zoom.animator->alphaView()->superview() : nullptr; }

    testsupport::TemporaryHome home{true};
    std::unique_ptr<testsupport::IdiomScope> idiomScope;
    std::unique_ptr<platform::ui::Window> window;
    ViewController* presenter = nullptr;
    View* field = nullptr;
    View* otherField = nullptr;
    ZoomDelegate zoom;
    bool presented = false;
};

} // namespace

TEST_F(SearchTransition, OnAPhoneTheSnapshotBecomesTheBarOverADimmedScreenThenTheSearchFadesIn)
{
    open(Idiom::Phone);
    const QRectF screen = presenter->view()->bounds();
    NavigationController* search = present(field);

    ASSERT_TRUE(container());
    View* snapshot = zoom.animator->snapshotView();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->superview(), container());
    EXPECT_EQ(snapshot->frame(), QRectF(20, 100, 300, 36)) << "starts on the field, which hides under it";
    EXPECT_EQ(field->alpha(), 0);
    EXPECT_EQ(zoom.animator->alphaView()->alpha(), 0);
    EXPECT_TRUE(search->isBeingPresented());

    // The clock stands at 0.17 s, within the move, so the dimming must lie strictly between its
    // ends, 0 and 0.6.
    advance(0.15);
    EXPECT_GT(zoom.animator->alphaView()->alpha(), 0);
    EXPECT_LT(zoom.animator->alphaView()->alpha(), 0.6);
    EXPECT_FALSE(search->view()->superview()) << "the search comes only after the move";

    // Now at 0.34 s: the move is over and the fade has started, which is why the search has a
    // superview but hardly any alpha.
    advance(0.15);
    EXPECT_DOUBLE_EQ(zoom.animator->alphaView()->alpha(), 0.6);
    EXPECT_EQ(presenter->view()->tintAdjustmentMode(), View::TintAdjustmentMode::Dimmed);
    EXPECT_EQ(snapshot->frame(), QRectF(0, 0, screen.width(), NavigationController::kNavigationBarHeight))
        << "the bar's place, the full width (no status bar here)";
    EXPECT_EQ(search->view()->superview(), container());
    EXPECT_EQ(search->view()->frame(), container()->bounds()) << "the whole container on a phone";
    EXPECT_LT(search->view()->alpha(), 0.1) << "its fade has just begun";

    advance(0.1);
    EXPECT_GT(search->view()->alpha(), 0);
    EXPECT_LT(search->view()->alpha(), 1);
    EXPECT_FALSE(presented);

    // At 0.58 s the fade is over too; at 0.46 s, one step earlier, the completion must not have
    // run yet.
    advance(0.1);
    EXPECT_DOUBLE_EQ(search->view()->alpha(), 1);
    // Read through the pointer taken at the start: the snapshot leaves the container but stays
    // alive, since a dismissal puts it back.
    EXPECT_FALSE(snapshot->superview()) << "the snapshot leaves once the search shows";
    EXPECT_TRUE(presented);
    EXPECT_FALSE(search->isBeingPresented());
    EXPECT_EQ(presenter->presentedViewController(), search);
}

TEST_F(SearchTransition, OnATabletTheSearchIs600PointsSquareAndCentredWithTheSnapshotOnItsTopEdge)
{
    open(Idiom::Pad);
    const QRectF screen = presenter->view()->bounds();
    NavigationController* search = present(field);
    advance(0.3);

    // On a screen of 768 x 1024, for example, this gives the origin (84, 212). The snapshot takes
    // the square's width but keeps the field's 36 points of height.
    const QRectF centred((screen.width() - 600) / 2, (screen.height() - 600) / 2, 600, 600);
    EXPECT_EQ(zoom.animator->snapshotView()->frame(), QRectF(centred.topLeft(), QSizeF(600, 36)))
        << "its own height, no status-bar offset";
    EXPECT_EQ(search->view()->frame(), centred);
    advance(0.2);
    EXPECT_TRUE(presented);
    EXPECT_EQ(search->view()->frame(), centred);
}

TEST_F(SearchTransition, DismissingFliesTheSnapshotBackAndASecondPresentationReusesTheDimming)
{
    open(Idiom::Phone);
    NavigationController* search = present(field);
    advance(0.5);
    ASSERT_TRUE(presented);
    // QPointer turns null when its view is deleted, so a new view that happens to reuse the old
    // address can't pass for the old one further down.
    QPointer<View> dimming = zoom.animator->alphaView();
    QPointer<View> firstSnapshot = zoom.animator->snapshotView();

    bool dismissed = false;
    QPointer<NavigationController> gone(search);
    presenter->dismissViewController([&dismissed] { dismissed = true; });
    EXPECT_EQ(search->view()->alpha(), 0) << "the search vanishes at once";
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0.6);
    EXPECT_EQ(firstSnapshot->superview(), container());
    EXPECT_EQ(firstSnapshot->frame().size(), QSizeF(presenter->view()->bounds().width(), 44));

    // The clock is 0.145 s into the flight back here and 0.29 s after the next step, so the two
    // groups of checks see its middle and its end.
    advance(0.125);
    EXPECT_EQ(field->alpha(), 0) << "the field waits under its snapshot";
    EXPECT_FALSE(dismissed);
    advance(0.125);
    EXPECT_EQ(firstSnapshot->frame(), QRectF(20, 100, 300, 36));
    EXPECT_EQ(field->alpha(), 1);
    EXPECT_EQ(presenter->view()->tintAdjustmentMode(), View::TintAdjustmentMode::Normal);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(presenter->presentedViewController());
    // Without this the dismissed stack could still be waiting for its deferred delete, and the
    // check below would say nothing about ownership.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);

    // The animator gets another field: only that one may be hidden now, while the first keeps the
    // alpha the dismissal gave back. present() also cleared the flag, so the last check speaks of
    // this second run.
    present(otherField);
    EXPECT_EQ(zoom.animator->alphaView(), dimming.data()) << "the dimming view is reused";
    ASSERT_TRUE(zoom.animator->snapshotView());
    EXPECT_NE(zoom.animator->snapshotView(), firstSnapshot.data());
    EXPECT_EQ(zoom.animator->snapshotView()->frame(), QRectF(40, 300, 200, 30));
    EXPECT_EQ(otherField->alpha(), 0);
    EXPECT_EQ(field->alpha(), 1);
    advance(0.5);
    EXPECT_TRUE(presented);
}

// A second one asked for meanwhile (close, then scan, tapped during the zoom) ends in the
// same dismissal: each is told once, none is dropped.
TEST_F(SearchTransition, ADismissalAskedForDuringTheZoomFollowsItsEnd)
{
    open(Idiom::Phone);
    NavigationController* search = present(field);
    advance(0.1);
    // Counters rather than flags, so that a completion called twice shows up as 2.
    int dismissed = 0;
    int dismissedAgain = 0;
    presenter->dismissViewController([&dismissed] { ++dismissed; });
    EXPECT_TRUE(presenter->presentedViewController()) << "the zoom runs on";
    // Asked of the screen inside the search's stack, not of the presenter, so the request also has
    // to find its way up to the same dismissal.
    search->topViewController()->dismissViewController([&dismissedAgain] { ++dismissedAgain; });

    // From 0.12 s to 0.64 s: the zoom has completed and the dismissal waiting for it is under way,
    // not done. The next 0.27 s finish it.
    advance(0.5);
    EXPECT_TRUE(presented);
    EXPECT_EQ(dismissed, 0);
    advance(0.25);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dismissedAgain, 1);
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(field->alpha(), 1);
}
