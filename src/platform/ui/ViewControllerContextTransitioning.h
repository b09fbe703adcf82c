#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

namespace platform::ui {

class ImageView;
class View;
class ViewController;
class ViewControllerAnimatedTransitioning;

// What a custom transition works with: a container view over the screen's content area
// holding the from-view (the to-view is not in it until the animation puts it there),
// both screens, and the call that ends the transition. For a presentation in the custom
// style the container lies over the whole window and holds nothing at first; the
// presented screen's view is the to-view when presenting and the from-view when
// dismissing.
class ViewControllerContextTransitioning : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool completed)>;

    ViewControllerContextTransitioning(View* containerView, ViewController* from, ViewController* to,
                                       Completion completion, QObject* parent = nullptr);

    View* containerView() const;
    ViewController* fromViewController() const;
    ViewController* toViewController() const;
    View* fromView() const;
    View* toView() const;
    bool isAnimated() const { return true; }
    // Whether the transition is a presentation (true) or its dismissal; false for pushes.
    bool isPresenting() const { return m_presenting; }
    void setPresenting(bool presenting) { m_presenting = presenting; }
    // Where a screen's view stands when the transition is over: for the presented screen
    // of a presentation the container's bounds, else an empty rectangle (the screen
    // leaves or keeps its place).
    QRectF finalFrameForViewController(const ViewController* controller) const;
    void setFinalFrame(const ViewController* controller, const QRectF& frame);
    bool transitionWasCancelled() const { return m_cancelled; }
    void setTransitionWasCancelled(bool cancelled) { m_cancelled = cancelled; }
    // Only the first call counts.
    void completeTransition(bool completed);
    bool isComplete() const { return m_complete; }

    // The animation runs as long as the transition is kept.
    void keepAnimator(std::shared_ptr<ViewControllerAnimatedTransitioning> animator) { m_animator = std::move(animator); }

    // A picture of the view as it is now (QWidget::grab), in a view of the same frame.
    static ImageView* snapshotView(View& view);

private:
    QPointer<View> m_containerView;
    QPointer<ViewController> m_from;
    QPointer<ViewController> m_to;
    Completion m_completion;
    std::shared_ptr<ViewControllerAnimatedTransitioning> m_animator;
    bool m_complete = false;
    bool m_presenting = false;
    bool m_cancelled = false;
    QPointer<const ViewController> m_finalFrameController;
    QRectF m_finalFrame;
};

} // namespace platform::ui
