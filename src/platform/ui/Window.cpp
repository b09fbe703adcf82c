#include "ui/Window.h"

#include "foundation/Device.h"
#include "ui/ViewController.h"

namespace platform::ui {

namespace {
QPointer<Window>& keyWindowSlot()
{
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(const QRectF& frame) : View(frame.isEmpty() ? QRectF(QPointF(), Device::screenSize()) : frame) {}

Window::~Window()
{
    // Screens go before the views they show.
    delete m_rootViewController.data();
}

void Window::setRootViewController(ViewController* controller)
{
    if (controller == m_rootViewController)
        return;
    if (ViewController* old = m_rootViewController) {
        old->sendWillDisappear(false);
        old->sendDidDisappear(false);
        delete old;
    }
    m_rootViewController = controller;
    if (!controller)
        return;
    controller->setParent(this);
    View* content = controller->view();
    content->setFrame(bounds());
    content->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    const bool shown = isVisible();
    if (shown)
        controller->sendWillAppear(false);
    insertSubview(content, 0);
    if (shown)
        controller->sendDidAppear(false);
}

void Window::makeKeyAndVisible()
{
    keyWindowSlot() = this;
    if (ViewController* root = m_rootViewController)
        root->sendWillAppear(false);
    show();
    if (ViewController* root = m_rootViewController)
        root->sendDidAppear(false);
}

Window* Window::keyWindow() { return keyWindowSlot(); }

} // namespace platform::ui
