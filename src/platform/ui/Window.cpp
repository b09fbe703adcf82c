#include "ui/Window.h"

#include "foundation/Device.h"
#include "ui/TransitionCoordinator.h"
#include "ui/ViewController.h"

namespace platform::ui {

namespace {
QPointer<Window>& keyWindowSlot()
{
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(const QRectF& frame) : View(frame.isEmpty() ? QRectF(QPointF(), Device::screenSize()) : frame)
{
    m_laidOutSize = bounds().size();
}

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

bool Window::rotate()
{
    const bool toLandscape = !Device::isLandscape();
    if (ViewController* root = m_rootViewController) {
        const int wanted = toLandscape ? ViewController::InterfaceOrientationMaskLandscape
                                       : ViewController::InterfaceOrientationMaskPortrait;
        if (!root->shouldAutorotate() || !(root->supportedInterfaceOrientations() & wanted))
            return false;
    }
    Device::setOrientation(toLandscape ? Device::Orientation::Landscape : Device::Orientation::Portrait);
    setFrame(QRectF(frame().topLeft(), frame().size().transposed()));
    return true;
}

void Window::layoutSubviews()
{
    View::layoutSubviews();
    const QSizeF size = bounds().size();
    if (size == m_laidOutSize)
        return;
    m_laidOutSize = size;
    ViewController* root = m_rootViewController;
    // A window not yet shown has laid nothing out for the old size.
    if (!root || !isVisible())
        return;
    TransitionCoordinator coordinator;
    root->viewWillTransitionToSize(size, coordinator);
    // Alongside steps see the new layout.
    const QList<View*> views = subviews();
    const QList<QPointer<View>> guarded(views.begin(), views.end());
    for (const QPointer<View>& view : guarded) {
        if (view)
            view->layoutIfNeeded();
    }
    coordinator.runAlongsideSteps();
    coordinator.runCompletions();
}

} // namespace platform::ui
