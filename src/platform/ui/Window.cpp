#include "ui/Window.h"

#include "foundation/Device.h"
#include "ui/PresentationContainerView.h"
#include "ui/ScrollView.h"
#include "ui/TransitionCoordinator.h"
#include "ui/ViewController.h"

#include <functional>

namespace platform::ui {

namespace {
QPointer<Window>& keyWindowSlot()
{
    static QPointer<Window> window;
    return window;
}
// No scroll view between the widget and the window keeps it out of Tab's reach.
bool tabReaches(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* child = widget; child && child != window; child = child->parentWidget())
        if (const auto* scrollView = qobject_cast<const ScrollView*>(child->parentWidget());
            scrollView && !scrollView->tabReachesSubview(*child))
            return false;
    return true;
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

ViewController* Window::frontmostPresented(const std::function<bool(ViewController::ModalPresentationStyle)>& counts) const
{
    ViewController* frontmost = nullptr;
    // A screen anywhere in what shows may present; what it presents lies above it.
    const std::function<void(ViewController*)> visit = [&](ViewController* controller) {
        for (ViewController* child : controller->shownChildViewControllers())
            visit(child);
        if (ViewController* presented = controller->presentedViewController()) {
            if (counts(presented->adaptivePresentationStyle()))
                frontmost = presented;
            visit(presented);
        }
    };
    if (m_rootViewController)
        visit(m_rootViewController);
    return frontmost;
}

ViewController* Window::orientationDecidingViewController() const
{
    ViewController* presented = frontmostPresented([](ViewController::ModalPresentationStyle style) {
        return style == ViewController::ModalPresentationStyle::FullScreen
            || style == ViewController::ModalPresentationStyle::OverFullScreen;
    });
    return presented ? presented : m_rootViewController.data();
}

bool Window::rotate()
{
    const bool toLandscape = !Device::isLandscape();
    if (const ViewController* deciding = orientationDecidingViewController()) {
        const int wanted = toLandscape ? ViewController::InterfaceOrientationMaskLandscape
                                       : ViewController::InterfaceOrientationMaskPortrait;
        if (!deciding->shouldAutorotate() || !(deciding->supportedInterfaceOrientations() & wanted))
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
    // A popover was placed in the pass above, before the steps moved what it points at (a
    // list scrolled to keep its article, a field made wider): placed again where that is now.
    for (const QPointer<View>& view : guarded) {
        if (auto* container = qobject_cast<PresentationContainerView*>(view.data())) {
            container->setNeedsLayout();
            container->layoutIfNeeded();
        }
    }
}

bool Window::focusNextPrevChild(bool next)
{
    // As Qt walks: a widget with a focus proxy takes the focus through it, and a compound
    // widget is entered and left once.
    QWidget* const from = focusWidget() ? focusWidget() : this;
    // While a screen is presented, Tab stays within the frontmost presentation: what it
    // covers is in sight, but not the user's to type into.
    // A popover leaves its anchor (a field with its suggestions) to the keys.
    const QWidget* within = this;
    ViewController* frontmost = frontmostPresented(
        [](ViewController::ModalPresentationStyle style) { return style != ViewController::ModalPresentationStyle::Popover; });
    if (frontmost && frontmost->isViewLoaded()) {
        const QWidget* area = frontmost->view();
        while (area->parentWidget() && area->parentWidget() != this)
            area = area->parentWidget();
        if (area->parentWidget() == this)
            within = area;
    }
    QWidget* found = nullptr;
    for (QWidget* test = from->nextInFocusChain(); test && test != from; test = test->nextInFocusChain()) {
        QWidget* proxy = test->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        const QWidget* taker = proxy ? proxy : test;
        const bool takesTab = taker->isEnabled() && (taker->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        const bool compound = proxy && (next ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy));
        if (takesTab && !compound && test->isVisibleTo(this) && test->isEnabled() && proxy != from
            && (within == this || within->isAncestorOf(test)) && tabReaches(test, this)) {
            found = test;
            if (next)
                break;
        }
    }
    if (!found)
        return false;
    // Qt walks here too when the focused widget hides or is disabled: the focus is handed
    // on, no one pressed Tab, and a field that starts editing for a Tab must not see one.
    const QWidget* focused = focusWidget();
    const bool handedOn = focused && (!focused->isVisible() || !focused->isEnabled());
    found->setFocus(handedOn ? Qt::OtherFocusReason : next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform::ui
