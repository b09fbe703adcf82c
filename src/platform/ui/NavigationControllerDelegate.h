#pragma once

#include <memory>

namespace platform::ui {

class NavigationController;
class ViewController;
class ViewControllerAnimatedTransitioning;

// Told about a navigation stack's moves; it may answer a custom animation for one.
class NavigationControllerDelegate {
public:
    // The phone platform's numbering.
    enum class Operation { None = 0, Push = 1, Pop = 2 };

    virtual ~NavigationControllerDelegate() = default;
    // Asked for an animated push or pop; nullptr keeps the stack's own move.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForOperation(NavigationController& navigationController, Operation operation,
                                    ViewController* from, ViewController* to)
    {
        (void)navigationController;
        (void)operation;
        (void)from;
        (void)to;
        return nullptr;
    }
};

} // namespace platform::ui
