#pragma once

#include "ui/AlertController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {
class View;
} // namespace platform::ui

// A question or message with buttons whose actions are blocks, over the platform's
// alert controller. Order of use: create, add buttons, show once, optionally dismiss
// later (keep the wrapper for that). Main thread only.
class MZRAlertController {
public:
    // Gets the chosen button's title; may be empty, then the button only closes the alert.
    using ActionBlock = std::function<void(const QString& title)>;

    static std::shared_ptr<MZRAlertController> controllerWithTitle(const QString& title, const QString& message);
    // Shows the alerts the services raise on their own (a vanished main store) as such
    // alerts on the key window's root screen; the app installs it at launch.
    static void installAsServiceAlertPresenter();

    MZRAlertController(const QString& title, const QString& message);
    virtual ~MZRAlertController();
    MZRAlertController(const MZRAlertController&) = delete;
    MZRAlertController& operator=(const MZRAlertController&) = delete;

    // Style 0 default, 1 cancel, 2 destructive; any other value counts as 0.
    void addActionWithTitleWithSyle(ActionBlock action, const QString& title, unsigned style);
    // No block, "generic_button_title_cancel", cancel style.
    void addCancelAction();
    // No block, "generic_button_title_ok", cancel style: OK is the button that only closes.
    void addOKAction();

    // Null means the root screen of the key window; without one nothing is shown.
    void showOnViewController(platform::ui::ViewController* controller);
    void dismiss();

    // The platform controller; null once it has gone (dismissed and deleted).
    platform::ui::AlertController* alertController() const { return m_alertController.data(); }

protected:
    MZRAlertController(const QString& title, const QString& message, bool actionSheet);

private:
    QPointer<platform::ui::AlertController> m_alertController;
};
