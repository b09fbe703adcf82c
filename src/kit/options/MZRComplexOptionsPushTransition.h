#pragma once

#include "ui/ViewControllerAnimatedTransitioning.h"

// The slide of the two-level option list: on a push the second level comes in from the
// right while the first goes out to the left (the other way on a pop), 0.6 s without
// overshoot.
class MZRComplexOptionsPushTransition : public platform::ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kDuration = 0.6;

    explicit MZRComplexOptionsPushTransition(int navigationControllerOperation = 0)
        : m_navigationControllerOperation(navigationControllerOperation)
    {
    }

    // 1 push, 2 pop.
    int navigationControllerOperation() const { return m_navigationControllerOperation; }
    void setNavigationControllerOperation(int operation) { m_navigationControllerOperation = operation; }

    double transitionDuration(platform::ui::ViewControllerContextTransitioning* context) const override;
    void animateTransition(platform::ui::ViewControllerContextTransitioning& context) override;

private:
    int m_navigationControllerOperation = 0;
};
