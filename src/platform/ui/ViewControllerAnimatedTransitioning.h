#pragma once

namespace platform::ui {

class ViewControllerContextTransitioning;

// A custom animation between two screens of a navigation stack, answered by the stack's
// delegate. It moves the views inside the context's container and calls
// completeTransition() when it is done.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    // Seconds.
    virtual double transitionDuration(ViewControllerContextTransitioning* context) const = 0;
    virtual void animateTransition(ViewControllerContextTransitioning& context) = 0;
};

} // namespace platform::ui
