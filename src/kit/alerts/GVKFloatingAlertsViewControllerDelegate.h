#pragma once

#include <memory>

class GVKFloatingAlert;
class GVKFloatingAlertAction;
class GVKFloatingAlertsViewController;

// Hears what happens to a floating-alerts stack; every notice is optional.
class GVKFloatingAlertsViewControllerDelegate {
public:
    virtual ~GVKFloatingAlertsViewControllerDelegate() = default;

    // Before an action's work starts.
    virtual void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                                const std::shared_ptr<GVKFloatingAlertAction>&)
    {
    }
    // When the action's work calls its completion; never for an action without work.
    virtual void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                               const std::shared_ptr<GVKFloatingAlertAction>&)
    {
    }
    // After the close button removed a banner (and after its removal notice).
    virtual void didCloseFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert*) {}
    // After a push added a banner, with the alert that was pushed.
    virtual void didAddFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert&) {}
    // After every removal request; null when nothing matched.
    virtual void didRemoveFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert*) {}
};
