/*
 * Slides two views sideways by one container width, using a snapshot in place of the incoming
 * view. The start and end frames are worked out from the operation, the spring animation moves the
 * snapshot and the outgoing view together, and the completion swaps in the real view before it
 * reports the transition finished.
 */
#include "MZRComplexOptionsPushTransition.h"

#include "ui/ImageView.h"
#include "ui/View.h"
#include "ui/ViewControllerContextTransitioning.h"

#include <QPointer>

using platform::ui::View;
using platform::ui::ViewControllerContextTransitioning;

double MZRComplexOptionsPushTransition::transitionDuration(ViewControllerContextTransitioning* context) const
{
    Q_UNUSED(context);
    return kDuration;
}

void MZRComplexOptionsPushTransition::animateTransition(ViewControllerContextTransitioning& context)
{
    View* container = context.containerView();
    View* fromView = context.fromView();
    View* toView = context.toView();
    // With a view missing there is nothing to slide, but the transition is still reported as
    // complete so that it does not stay open.
    if (!container || !fromView || !toView) {
        context.completeTransition(true);
        return;
    }
    // In the container's own coordinates.
    const QRectF frame = container->bounds();
    const double width = frame.width();
    QRectF fromEnd = fromView->frame();
    // In a container 320 wide, a push starts the new view at x = 320 and sends the old one to x =
    // -320; a pop mirrors both. Any other operation leaves both frames as they are.
    if (m_navigationControllerOperation == 1) {
        toView->setFrame(frame.translated(width, 0));
        fromEnd.moveLeft(-width);
    } else if (m_navigationControllerOperation == 2) {
        toView->setFrame(frame.translated(-width, 0));
        fromEnd.moveLeft(width);
    }
    // Taken after the frame is set, so the picture has the container's size and starts where the
    // view would.
    platform::ui::ImageView* snapshot = ViewControllerContextTransitioning::snapshotView(*toView);
    snapshot->setFrame(toView->frame());
    container->addSubview(snapshot);

    // The completion runs later, when any of these may have been deleted, so it looks at them
    // through guarded pointers.
    QPointer<ViewControllerContextTransitioning> guarded(&context);
    QPointer<View> guardedSnapshot(snapshot);
    QPointer<View> guardedFrom(fromView);
    QPointer<View> guardedTo(toView);
    View::animateWithSpring(
        kDuration, 0, 1000, 1.0,
        [snapshot, fromView, frame, fromEnd] {
            snapshot->setFrame(frame);
            fromView->setFrame(fromEnd);
        },
        [guarded, guardedSnapshot, guardedFrom, guardedTo](bool) {
            // A transition landed early (another move of the stack) has put its views away.
            if (!guarded || guarded->isComplete())
                return;
            View* containerView = guarded->containerView();
            if (guardedTo && containerView) {
                // The real view may already be in the container, and is added just when it is not.
                if (guardedTo->superview() != containerView)
                    containerView->addSubview(guardedTo);
                guardedTo->setFrame(containerView->bounds());
            }
            if (guardedFrom)
                guardedFrom->removeFromSuperview();
            if (guardedSnapshot) {
                guardedSnapshot->removeFromSuperview();
                guardedSnapshot->deleteLater();
            }
            // Comes last, when the new view is in place and the old view and the snapshot are
            // gone.
            guarded->completeTransition(true);
        });
}
