#pragma once

#include <memory>

namespace platform::ui {

class ViewController;
class ViewControllerAnimatedTransitioning;

// Answers the animations of a screen presented in the custom style. No animator (the
// default) shows and removes the screen at once.
class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    // `source` is the screen presentViewController was sent to.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(ViewController& presented, ViewController& presenting,
                                              ViewController& source)
    {
        (void)presented;
        (void)presenting;
        (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(ViewController& dismissed)
    {
        (void)dismissed;
        return nullptr;
    }
};

} // namespace platform::ui
