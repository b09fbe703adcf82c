/*
 * Animates a screen out of a source view and back into it. animateTransition() lays a black
 * dimming view into the container and hands over to present() or dismiss(). Presenting moves a
 * snapshot of the source view to the target's place and then fades the target in; dismissing sends
 * the same snapshot back while the dimming fades. The dimming view and the snapshot are kept
 * between the two runs, and the source view stays transparent from the start of one to the end of
 * the other.
 */
#include "MZRMorvinNextSearchTransitionAnimator.h"

#include "MZRUtils.h"

#include "foundation/Device.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerContextTransitioning.h"

using platform::ui::NavigationController;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::ViewControllerContextTransitioning;

namespace {

// The source view's place in the container: the snapshot and the search move there.
QRectF rectInView(const View& view, const View& target)
{
    return QRectF(view.convertPointToView(QPointF(0, 0), &target), view.bounds().size());
}

// A size of 600 by 500 in an area of 1000 by 700 at the origin gives left 200 and top 100. A size
// larger than the area gives negative offsets and overhangs evenly on both sides.
QRectF centred(const QSizeF& size, const QRectF& area)
{
    return QRectF(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                  size.width(), size.height());
}

double navigationBarHeight(ViewController* controller)
{
    NavigationController* navigation = MZRMorvinNextSearchTransitionAnimator::navigationControllerFromController(controller);
    return navigation ? navigation->navigationBar()->bounds().height() : NavigationController::kNavigationBarHeight;
}

} // namespace

// A view that still has a superview is left to it, so that neither is deleted twice.
MZRMorvinNextSearchTransitionAnimator::~MZRMorvinNextSearchTransitionAnimator()
{
    // Out of a container they are the animator's.
    if (m_alphaView && !m_alphaView->superview())
        delete m_alphaView.data();
    if (m_snapshotView && !m_snapshotView->superview())
        delete m_snapshotView.data();
}

// Covers both stages of present(), which run one after the other; a null context counts as a
// dismissal.
double MZRMorvinNextSearchTransitionAnimator::transitionDuration(ViewControllerContextTransitioning* context) const
{
    return context && context->isPresenting() ? kMoveDuration + kFadeInDuration : kDismissDuration;
}

NavigationController* MZRMorvinNextSearchTransitionAnimator::navigationControllerFromController(ViewController* controller)
{
    if (!controller)
        return nullptr;
    // The controller may itself be the navigation controller; otherwise the one it sits in is
    // returned, which can be null.
    if (auto* navigation = qobject_cast<NavigationController*>(controller))
        return navigation;
    return controller->navigationController();
}

void MZRMorvinNextSearchTransitionAnimator::animateTransition(ViewControllerContextTransitioning& context)
{
    View* container = context.containerView();
    // Completes at once when something the animations need is missing, since no end block would
    // run to do it.
    if (!container || !context.fromViewController() || !context.toViewController() || !m_fromView) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    // Created for the first transition and used again later; the frame given here is replaced by
    // the container's bounds below.
    if (!m_alphaView) {
        m_alphaView = new View(context.finalFrameForViewController(context.toViewController()));
        m_alphaView->setBackgroundColor(platform::ui::Color::fromWhite(0, 1));
    }
    // Added before the snapshot, so that the snapshot lies above the dimming.
    container->addSubview(m_alphaView);
    m_alphaView->setFrame(container->bounds());
    m_alphaView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    if (context.isPresenting())
        present(context);
    else
        dismiss(context);
}

void MZRMorvinNextSearchTransitionAnimator::present(ViewControllerContextTransitioning& context)
{
    View* container = context.containerView();
    ViewController* from = context.fromViewController();
    ViewController* to = context.toViewController();
    View* toView = to->view();
    const bool pad = platform::Device::isPad();
    const QRectF area = container->bounds();
    const QSizeF size = pad ? kModalViewSizeiPad : context.finalFrameForViewController(to).size();
    // On a phone the snapshot has to end below the status bar, over the navigation bar; the
    // centred box of a tablet needs no such offset.
    const double statusBar = pad ? 0 : MZRUtils::statusBarHeight();

    m_alphaView->setAlpha(0);
    // The snapshot lives in the container, so the source's place is taken in its terms.
    const QRectF source = rectInView(*m_fromView, *container);
    // A snapshot left from an earlier presentation has no superview to delete it, and the pointer
    // is about to be overwritten.
    if (m_snapshotView && !m_snapshotView->superview())
        delete m_snapshotView.data();
    // Taken before the source view's alpha goes to 0 below, so that it shows the view's content
    // and can stand in for it.
    View* snapshot = ViewControllerContextTransitioning::snapshotView(*m_fromView);
    m_snapshotView = snapshot;
    const double snapshotHeight = snapshot->frame().height();
    snapshot->setFrame(QRectF(source.left(), source.top(), source.width(), snapshotHeight));
    container->addSubview(snapshot);

    const QRectF target = centred(size, area);
    const double barHeight = pad ? snapshotHeight : navigationBarHeight(to);
    // The target starts at the source's place and is added to the container only in the end block
    // of the move.
    toView->setFrame(source);
    m_fromView->setAlpha(0);

    // The blocks may run after the context or a view is gone, so they hold each one through a
    // QPointer and test it before use.
    QPointer<ViewControllerContextTransitioning> guarded(&context);
    QPointer<View> fromScreen(from->view());
    QPointer<View> guardedTo(toView);
    QPointer<View> alpha(m_alphaView);
    QPointer<View> guardedSnapshot(snapshot);
    View::animate(
        kMoveDuration, 0,
        [=] {
            if (alpha)
                alpha->setAlpha(kDimmedAlpha);
            if (fromScreen)
                fromScreen->setTintAdjustmentMode(View::TintAdjustmentMode::Dimmed);
            if (guardedTo)
                guardedTo->setFrame(target);
            if (guardedSnapshot)
                guardedSnapshot->setFrame(QRectF(target.left(), target.top() + statusBar, size.width(), barHeight));
        },
        [=](bool) {
            // A context completed in the meantime must neither start the fade nor be completed a
            // second time.
            if (!guarded || guarded->isComplete())
                return;
            View* box = guarded->containerView();
            if (!box || !guardedTo) {
                guarded->completeTransition(!guarded->transitionWasCancelled());
                return;
            }
            // Made transparent before it is added, so that it does not flash up ahead of the fade.
            guardedTo->setAlpha(0);
            box->addSubview(guardedTo);
            if (pad) {
                // Centred anew on the container's present bounds, which may have changed during
                // the move; the flexible margins keep it centred afterwards.
                guardedTo->setFrame(centred(size, box->bounds()));
                guardedTo->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin
                                               | View::FlexibleTopMargin | View::FlexibleBottomMargin);
            } else {
                guardedTo->setFrame(box->bounds());
                guardedTo->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
            }
            View::animate(
                kFadeInDuration, 0,
                [guardedTo] {
                    if (guardedTo)
                        guardedTo->setAlpha(1);
                },
                [guarded, guardedSnapshot](bool) {
                    // Kept for the dismissal, out of sight.
                    if (guardedSnapshot)
                        guardedSnapshot->removeFromSuperview();
                    if (guarded && !guarded->isComplete())
                        guarded->completeTransition(!guarded->transitionWasCancelled());
                });
        });
}

void MZRMorvinNextSearchTransitionAnimator::dismiss(ViewControllerContextTransitioning& context)
{
    View* container = context.containerView();
    ViewController* from = context.fromViewController();
    ViewController* to = context.toViewController();

    // Starts from the value at which present() left the dimming, so that the fade to 0 begins
    // without a jump.
    m_alphaView->setAlpha(kDimmedAlpha);
    if (m_snapshotView) {
        NavigationController* navigation = navigationControllerFromController(from);
        // The snapshot takes the size of the dismissed screen's bar and keeps the corner it had at
        // the end of the presentation. Without a navigation controller its width stays and the
        // height is the standard one.
        const QSizeF barSize = navigation ? navigation->navigationBar()->bounds().size()
                                          : QSizeF(m_snapshotView->frame().width(), NavigationController::kNavigationBarHeight);
        container->addSubview(m_snapshotView);
        m_snapshotView->setFrame(QRectF(m_snapshotView->frame().topLeft(), barSize));
    }
    // Hidden at once rather than faded, so that the snapshot alone carries the movement back.
    if (View* fromView = from->view())
        fromView->setAlpha(0);
    // Measured now rather than remembered from present(), because the source view may have moved
    // since.
    const QRectF back = rectInView(*m_fromView, *container);

    QPointer<ViewControllerContextTransitioning> guarded(&context);
    QPointer<View> toScreen(to->view());
    QPointer<View> alpha(m_alphaView);
    QPointer<View> snapshot(m_snapshotView);
    QPointer<View> source(m_fromView);
    View::animate(
        kDismissDuration, 0,
        [=] {
            if (alpha)
                alpha->setAlpha(0);
            if (snapshot)
                snapshot->setFrame(back);
            if (toScreen)
                toScreen->setTintAdjustmentMode(View::TintAdjustmentMode::Normal);
        },
        [=](bool) {
            // Ends the transparency set in present(), and only now, so that the source view does
            // not show beside the moving snapshot.
            if (source)
                source->setAlpha(1);
            // Out of the container, which goes with the presentation: the dimming view
            // serves the next presentation, the snapshot is replaced by it.
            if (alpha)
                alpha->removeFromSuperview();
            if (snapshot)
                snapshot->removeFromSuperview();
            // Comes last, when both helper views have left the container and the source view is
            // visible again.
            if (guarded && !guarded->isComplete())
                guarded->completeTransition(!guarded->transitionWasCancelled());
        });
}
