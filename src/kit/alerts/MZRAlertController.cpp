/*
 * Wraps the platform's alert controller so that buttons can be added as blocks and the alert shown
 * on a given screen or on the key window's root. The wrapper owns the platform object only until
 * it is presented, and watches it through a QPointer, so calls made after its deletion do nothing.
 */
#include "MZRAlertController.h"

#include "MZRServiceAlert.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Window.h"

namespace {

platform::ui::AlertController::ActionStyle actionStyle(unsigned style)
{
    using Style = platform::ui::AlertController::ActionStyle;
    switch (style) {
    case 1:
        return Style::Cancel;
    case 2:
        return Style::Destructive;
    default:
        return Style::Default;
    }
}

} // namespace

std::shared_ptr<MZRAlertController> MZRAlertController::controllerWithTitle(const QString& title, const QString& message)
{
    return std::make_shared<MZRAlertController>(title, message);
}

MZRAlertController::MZRAlertController(const QString& title, const QString& message)
    : MZRAlertController(title, message, false)
{
}

MZRAlertController::MZRAlertController(const QString& title, const QString& message, bool actionSheet)
    : m_alertController(new platform::ui::AlertController(
          title, message,
          actionSheet ? platform::ui::AlertController::Style::ActionSheet : platform::ui::AlertController::Style::Alert))
{
}

void MZRAlertController::installAsServiceAlertPresenter()
{
    // The local wrapper goes when this block ends: a presented alert stays up, while one that
    // found no screen to show on is deleted with it.
    MZRServiceAlert::setPresenter([](const MZRServiceAlert& alert) {
        const auto controller = controllerWithTitle(alert.title, alert.message);
        controller->addActionWithTitleWithSyle(nullptr, alert.cancelButtonTitle, 1);
        controller->showOnViewController(nullptr);
    });
}

// An alert that was never shown has no other owner and is deleted here.
MZRAlertController::~MZRAlertController()
{
    // Once presented the alert belongs to its presenter and lives on by itself.
    if (m_alertController && !m_alertController->presentingViewController())
        delete m_alertController.data();
}

void MZRAlertController::addActionWithTitleWithSyle(ActionBlock action, const QString& title, unsigned style)
{
    if (!m_alertController)
        return;
    // Stays empty without a block, so the platform gets no handler to call. Otherwise the title is
    // captured with the block, which lets one block serve several buttons and tell them apart.
    std::function<void()> handler;
    if (action)
        handler = [action = std::move(action), title]() { action(title); };
    m_alertController->addAction(title, actionStyle(style), std::move(handler));
}

void MZRAlertController::addCancelAction()
{
    addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);
}

void MZRAlertController::addOKAction()
{
    addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("generic_button_title_ok")), 1);
}

void MZRAlertController::showOnViewController(platform::ui::ViewController* controller)
{
    if (!controller) {
        platform::ui::Window* window = platform::ui::Window::keyWindow();
        controller = window ? window->rootViewController() : nullptr;
    }
    // A second show while the alert is up is ignored, as is one with neither a given screen nor a
    // root screen.
    if (!controller || !m_alertController || m_alertController->presentingViewController())
        return;
    controller->presentViewController(m_alertController.data());
}

void MZRAlertController::dismiss()
{
    // Before the first show, or once the alert is down, there is nothing to dismiss and the call
    // has no effect.
    if (m_alertController && m_alertController->presentingViewController())
        m_alertController->dismissViewController();
}
