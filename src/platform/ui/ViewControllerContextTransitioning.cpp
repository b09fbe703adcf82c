/*
 * Carries one custom transition to its single end: an animator reads the container, screens and
 * views from here, then completeTransition() runs the completion and schedules deletion. Container
 * and screens are held weakly, so their getters answer null once the object is gone. Asking for a
 * screen's view loads it if needed.
 */
#include "ui/ViewControllerContextTransitioning.h"

#include "foundation/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ViewControllerAnimatedTransitioning.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace platform::ui {

ViewControllerContextTransitioning::ViewControllerContextTransitioning(View* containerView, ViewController* from,
                                                                       ViewController* to, Completion completion,
                                                                       QObject* parent)
    : QObject(parent), m_containerView(containerView), m_from(from), m_to(to), m_completion(std::move(completion))
{
}

View* ViewControllerContextTransitioning::containerView() const { return m_containerView.data(); }

ViewController* ViewControllerContextTransitioning::fromViewController() const { return m_from.data(); }

ViewController* ViewControllerContextTransitioning::toViewController() const { return m_to.data(); }

View* ViewControllerContextTransitioning::fromView() const { return m_from ? m_from->view() : nullptr; }

View* ViewControllerContextTransitioning::toView() const { return m_to ? m_to->view() : nullptr; }

QRectF ViewControllerContextTransitioning::finalFrameForViewController(const ViewController* controller) const
{
    // The null check keeps a null argument from matching an unset or deleted
    // m_finalFrameController.
    return controller && controller == m_finalFrameController ? m_finalFrame : QRectF();
}

void ViewControllerContextTransitioning::setFinalFrame(const ViewController* controller, const QRectF& frame)
{
    m_finalFrameController = controller;
    m_finalFrame = frame;
}

void ViewControllerContextTransitioning::completeTransition(bool completed)
{
    if (m_complete)
        return;
    // Set before the completion runs, so a nested call returns early.
    m_complete = true;
    if (m_completion)
        m_completion(completed);
    // Deferred because the animator kept here may still be on the call stack.
    deleteLater();
}

ImageView* ViewControllerContextTransitioning::snapshotView(View& view)
{
    view.layoutIfNeeded();
    const QImage picture = view.grab().toImage();
    auto* snapshot = new ImageView(Image(picture, Device::scale()));
    // In the superview's coordinates, so the picture covers the original only when added to the
    // same superview.
    snapshot->setFrame(view.frame());
    snapshot->setContentMode(View::ContentMode::ScaleToFill);
    return snapshot;
}

} // namespace platform::ui
