/*
 * Keeps a stack of child view controllers and shows the view of the last one together with a
 * navigation bar. Pushes, pops and bulk changes work out the new list and hand it to
 * replaceStack(), which swaps the children inside transition(), refreshes the bar, starts the
 * delegate's animation if there is one and then deals with the screens that left. showTop() puts
 * the top view into the container and layoutContent() sizes it; both do nothing until the view is
 * loaded, and loadView() catches up. While a host is set, pushes, single pops and pops to the root
 * go to the host's stack.
 */
#include "ui/NavigationController.h"

#include "foundation/Device.h"
#include "foundation/MainQueue.h"
#include "ui/BarButton.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"
#include "ui/ViewControllerAnimatedTransitioning.h"
#include "ui/ViewControllerContextTransitioning.h"

namespace platform::ui {

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent)
{
    if (rootViewController)
        addChildViewController(rootViewController);
}

NavigationController::NavigationController(NavigationBarFactory navigationBarClass, ViewController* rootViewController,
                                           QObject* parent)
    : NavigationController(rootViewController, parent)
{
    // Setting the factory after the delegated constructor has added the root is early enough, as
    // it is first called in loadView().
    m_navigationBarFactory = std::move(navigationBarClass);
}

ViewController* NavigationController::topViewController() const
{
    const QList<ViewController*> controllers = viewControllers();
    return controllers.isEmpty() ? nullptr : controllers.last();
}

ViewController* NavigationController::visibleViewController() const
{
    if (ViewController* presented = presentedViewController())
        return presented;
    return topViewController();
}

// Covered screens stay children but are not listed here.
QList<ViewController*> NavigationController::shownChildViewControllers() const
{
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::setHostNavigationController(NavigationController* host, ViewController* hostedRoot)
{
    // Both pointers are weak, and clearing the host clears the hosted root with it.
    m_host = host;
    m_hostedRoot = host ? hostedRoot : nullptr;
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // Forwarded before the checks below, so the host tests the screen against its own stack, not
    // this one.
    if (m_host) {
        m_host->pushViewController(controller, animated);
        return;
    }
    QList<ViewController*> stack = viewControllers();
    if (!controller || controller == this || stack.contains(controller))
        return;
    stack.append(controller);
    replaceStack(stack, animated, true);
}

ViewController* NavigationController::popViewController(bool animated)
{
    // The hosted root is the floor: once it is the host's top, nothing is popped, so the host's
    // own screens beneath it stay.
    if (m_host)
        return m_host->topViewController() == m_hostedRoot ? nullptr : m_host->popViewController(animated);
    QList<ViewController*> stack = viewControllers();
    if (stack.size() <= 1)
        return nullptr;
    stack.removeLast();
    QList<ViewController*> removed;
    replaceStack(stack, animated, true, &removed);
    // From [A, B, C] the removed list is [C], so value(0) is C. The pointer is good until the
    // event loop next runs, unless the caller re-parents the screen.
    return removed.value(0);
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    if (m_host)
        return m_hostedRoot ? m_host->popToViewController(m_hostedRoot, animated) : QList<ViewController*>();
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(controller);
    // Neither an unknown screen nor the current top leaves anything to pop. Otherwise the cut is
    // just above the index: popping [A, B, C, D] to B finds 1, keeps mid(0, 2) = [A, B] and
    // returns [C, D].
    if (index < 0 || index == stack.size() - 1)
        return {};
    QList<ViewController*> removed;
    replaceStack(stack.mid(0, index + 1), animated, true, &removed);
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    // Drops nulls, this controller itself and repeats, keeping the first of each: [A, B, A]
    // becomes [A, B]. An empty result empties the stack.
    QList<ViewController*> stack;
    for (ViewController* controller : controllers) {
        if (controller && controller != this && !stack.contains(controller))
            stack.append(controller);
    }
    replaceStack(stack, animated, true);
}

QList<ViewController*> NavigationController::takeViewControllers()
{
    // The list is copied first, as the next call empties the stack. With deleteRemoved false the
    // screens are neither parented here again, nor queued for deletion, nor announced by the
    // signal.
    const QList<ViewController*> stack = viewControllers();
    replaceStack({}, false, false);
    return stack;
}

void NavigationController::appendViewControllers(const QList<ViewController*>& controllers)
{
    QList<ViewController*> stack = viewControllers();
    for (ViewController* controller : controllers) {
        if (controller && controller != this && !stack.contains(controller))
            stack.append(controller);
    }
    // No screen leaves, so there is nothing to delete, and without animation the delegate is not
    // asked. Unlike a push, this acts on this stack even while a host is set.
    replaceStack(stack, false, false);
}

void NavigationController::replaceStack(const QList<ViewController*>& controllers, bool animated,
                                        bool deleteRemoved, QList<ViewController*>* removedOut)
{
    const QList<ViewController*> old = viewControllers();
    QList<ViewController*> removed;
    for (ViewController* controller : old) {
        if (!controllers.contains(controller))
            removed.append(controller);
    }
    ViewController* oldTop = old.isEmpty() ? nullptr : old.last();
    ViewController* newTop = controllers.isEmpty() ? nullptr : controllers.last();
    using Operation = NavigationControllerDelegate::Operation;
    Operation operation = Operation::None;
    // Decided by comparing lists, whichever method was called. [A, B] to [A, B, C] is a push, and
    // [A, B, C] to [A] is a pop as the shorter list is a prefix of the old one. [A, B] to [A, C],
    // or [A] to [A, B, C], stays None, so no custom animation is asked for.
    if (oldTop && newTop && oldTop != newTop) {
        if (controllers.size() == old.size() + 1 && controllers.mid(0, old.size()) == old)
            operation = Operation::Push;
        else if (controllers.size() < old.size() && old.mid(0, controllers.size()) == controllers)
            operation = Operation::Pop;
    }
    // A move during a custom animation lands that animation first.
    endCustomTransition();
    // Asked before the screens hear of the move, as a screen may stop being the
    // delegate when it is about to disappear.
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (animated && operation != Operation::None && m_delegate && isViewLoaded())
        animator = m_delegate->animationControllerForOperation(*this, operation, oldTop, newTop);

    // A screen covered while the window turned kept its old size: it has the new one before
    // it hears it will appear.
    if (newTop && newTop != oldTop && isViewLoaded() && newTop->isViewLoaded())
        newTop->view()->setFrame(contentFrame());
    // The lambda captures locals by reference, so it has to run before transition() returns; the
    // bar update and the custom animation below also count on the new stack being in place.
    transition(oldTop, newTop, animated, [&] {
        // Re-adding in the new order is what orders the children.
        for (ViewController* controller : old)
            controller->removeFromParentViewController();
        for (ViewController* controller : controllers)
            addChildViewController(controller);
        if (deleteRemoved) {
            // Makes this controller the QObject parent of the screens that left.
            // deleteLaterUnlessTaken() later takes an unchanged parent as the sign that nobody
            // claimed them.
            for (ViewController* controller : removed)
                controller->setParent(this);
        }
        showTop();
    });
    updateNavigationBar();
    if (animator)
        runCustomTransition(std::move(animator), oldTop, newTop);

    if (removedOut)
        *removedOut = removed;
    // The deletion is only queued here, so receivers of the signal, and the caller after this
    // returns, still get live screens and can re-parent them.
    if (deleteRemoved && !removed.isEmpty()) {
        deleteLaterUnlessTaken(removed);
        Q_EMIT viewControllersRemoved(removed);
    }
}

void NavigationController::deleteLaterUnlessTaken(const QList<ViewController*>& controllers)
{
    for (ViewController* controller : controllers) {
        // Everything is checked again when the queued call runs: the controller or the screen may
        // be gone, the screen may have a new parent, or it may have been put back on this stack.
        // In each of those cases it is left alone.
        dispatchMainAsync([self = QPointer<NavigationController>(this), removed = QPointer<ViewController>(controller)] {
            if (self && removed && removed->parent() == self && !self->viewControllers().contains(removed))
                delete removed.data();
        });
    }
}

void NavigationController::runCustomTransition(std::shared_ptr<ViewControllerAnimatedTransitioning> animator,
                                               ViewController* from, ViewController* to)
{
    // The new top is in place; the animation starts again from the old one. Both go into
    // a container over the content area, the to-view left for the animation to add.
    View* content = to->view();
    auto* container = new View(content->frame());
    // Inserting at the bar's index puts the container directly beneath the bar, so the bar stays
    // on top during the animation.
    view()->insertSubview(container, view()->subviews().indexOf(m_navigationBar));
    content->removeFromSuperview();
    // The container already has the content area's offset, so the views inside it start at its own
    // origin; using the content frame here would shift them down twice.
    content->setFrame(container->bounds());
    View* fromView = from->view();
    fromView->setFrame(container->bounds());
    container->addSubview(fromView);
    // The completion holds weak pointers because the controller or the views may go before it
    // runs. showTop() takes the top view back from the container before the container is removed,
    // and clearing m_shownTop first makes it skip its step of removing the previous view.
    m_transition = new ViewControllerContextTransitioning(
        container, from, to,
        [self = QPointer<NavigationController>(this), container = QPointer<View>(container),
         fromView = QPointer<View>(fromView)](bool) {
            if (fromView && container && fromView->superview() == container)
                fromView->removeFromSuperview();
            if (self) {
                self->m_shownTop = nullptr;
                self->showTop();
            }
            if (container) {
                container->removeFromSuperview();
                container->deleteLater();
            }
        },
        this);
    // The context keeps the animator, since the animation may outlast this function's own shared
    // pointer.
    m_transition->keepAnimator(animator);
    animator->animateTransition(*m_transition);
}

void NavigationController::endCustomTransition()
{
    // Completing puts the views back in their normal places, so replaceStack() starts from a
    // settled hierarchy.
    if (m_transition)
        m_transition->completeTransition(true);
    m_transition = nullptr;
}

NavigationBar* NavigationController::navigationBar()
{
    // Asking for the view loads it if needed, and loadView() is what creates the bar.
    view();
    return m_navigationBar;
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    if (hidden == m_navigationBarHidden)
        return;
    m_navigationBarHidden = hidden;
    // Before the view is loaded this does nothing; the stored flag is applied when loadView()
    // reaches layoutContent().
    layoutContent();
}

void NavigationController::setRightBarButton(const QString& title, std::function<void()> action)
{
    if (ViewController* top = topViewController())
        top->setRightBarButton(title, std::move(action));
}

int NavigationController::supportedInterfaceOrientations() const
{
    return Device::isPad() ? InterfaceOrientationMaskAll : InterfaceOrientationMaskPortrait;
}

void NavigationController::loadView()
{
    const QSizeF size = Device::screenSize();
    auto* container = new View(QRectF(QPointF(), size));
    m_navigationBar = m_navigationBarFactory ? m_navigationBarFactory() : nullptr;
    // A missing factory and a factory that returns null both end in the plain bar.
    if (!m_navigationBar)
        m_navigationBar = new NavigationBar;
    m_navigationBar->setFrame(QRectF(0, 0, size.width(), kNavigationBarHeight));
    m_navigationBar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleBottomMargin);
    container->addSubview(m_navigationBar);
    connect(m_navigationBar, &NavigationBar::translucentChanged, this, [this] { layoutContent(); });
    connect(m_navigationBar->backButton(), &Button::tapped, this, [this] { popViewController(true); });
    // Has to come before showTop(), which returns early while no view is set.
    setView(container);
    showTop();
    updateNavigationBar();
}

void NavigationController::showTop()
{
    if (!isViewLoaded())
        return;
    View* container = view();
    ViewController* top = topViewController();
    // The old view is removed only if it still sits in this container; one that has since moved to
    // another parent is left there.
    if (m_shownTop && m_shownTop != top && m_shownTop->isViewLoaded()
        && m_shownTop->view()->superview() == container)
        m_shownTop->view()->removeFromSuperview();
    m_shownTop = top;
    if (top) {
        View* content = top->view();
        content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        // Index 0 is the bottom, so the bar stays above the content and a translucent one can show
        // it underneath.
        container->insertSubview(content, 0);
    }
    layoutContent();
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    m_navigationBar->setHidden(m_navigationBarHidden);
    m_navigationBar->setFrame(QRectF(0, 0, view()->bounds().width(), kNavigationBarHeight));
    if (m_shownTop && m_shownTop->isViewLoaded())
        m_shownTop->view()->setFrame(contentFrame());
}

QRectF NavigationController::contentFrame()
{
    const QRectF bounds = view()->bounds();
    // In a view 480 high, a visible opaque bar gives a top of 44 and a height of 436; a hidden or
    // translucent bar gives 0 and 480. A view lower than the bar gets height 0, not a negative
    // one.
    const double top = m_navigationBarHidden || m_navigationBar->isTranslucent() ? 0 : kNavigationBarHeight;
    return QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
}

void NavigationController::updateNavigationBar()
{
    if (!m_navigationBar)
        return;
    const QList<ViewController*> stack = viewControllers();
    ViewController* top = stack.isEmpty() ? nullptr : stack.last();
    // For [A, B, C] the bar gets C's item and B's as the back item; with a single screen the back
    // item is null.
    ViewController* below = stack.size() > 1 ? stack.at(stack.size() - 2) : nullptr;
    m_navigationBar->setItems(top ? top->navigationItem() : nullptr, below ? below->navigationItem() : nullptr);
}

} // namespace platform::ui
