#pragma once

#include "ui/NavigationControllerDelegate.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerContextTransitioning.h"

#include <QList>

#include <functional>

namespace platform::ui {

class NavigationBar;

// A stack of screens of which the top one shows, below a navigation bar with its
// title, a back button and its right button. Nothing animates by itself: the `animated`
// flags are passed on to the appearance calls, and an animated push or pop runs the
// animation the delegate answers, if any, after the stack has changed.
//
// Ownership: the stack owns its screens. A screen taken off by a pop or by
// setViewControllers() stays a QObject child of this controller until the event loop
// next runs and is deleted then, unless the caller has re-parented it in the meantime
// (setParent, or pushing it onto another stack), in which case it lives on with
// its new owner. takeViewControllers() hands the screens over at once instead.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kNavigationBarHeight = 44;
    // The back button's title when the screen below has none.
    static inline const QString kDefaultBackTitle = QStringLiteral("Zurück");

    // Makes the bar when the view loads.
    using NavigationBarFactory = std::function<NavigationBar*()>;
    // The factory of a bar class: navigationBarClass<MyBar>().
    template <typename Bar>
    static NavigationBarFactory navigationBarClass()
    {
        return [] { return new Bar(); };
    }

    // Takes ownership; nullptr starts with an empty stack.
    explicit NavigationController(ViewController* rootViewController, QObject* parent = nullptr);
    // The same with a bar of the factory's class in place of the plain NavigationBar.
    NavigationController(NavigationBarFactory navigationBarClass, ViewController* rootViewController,
                         QObject* parent = nullptr);

    // Bottom to top.
    QList<ViewController*> viewControllers() const { return childViewControllers(); }
    ViewController* topViewController() const;
    // The top screen, or the screen it presents.
    ViewController* visibleViewController() const;

    // Takes ownership; a screen already on the stack is not pushed again.
    void pushViewController(ViewController* controller, bool animated);
    // Never pops the root: returns nullptr then.
    ViewController* popViewController(bool animated);
    // The popped screens, bottom to top.
    QList<ViewController*> popToRootViewController(bool animated);
    // Pops the screens above `controller`; nothing when it is not on the stack.
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    // Replaces the stack; takes ownership of the new screens.
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);

    // Empties the stack without deleting anything: the caller owns the screens.
    QList<ViewController*> takeViewControllers();

    // While a tab bar shows this stack in its More list, the More list's navigation
    // controller holds the screens, from `hostedRoot` up; pushes and pops go there, so
    // a screen pushed onto the tab still lands above the tab's own screens.
    void setHostNavigationController(NavigationController* host, ViewController* hostedRoot);
    NavigationController* hostNavigationController() const { return m_host.data(); }
    // Puts screens on top of the stack, taking ownership.
    void appendViewControllers(const QList<ViewController*>& controllers);

    // Held weakly; the delegate clears itself before it goes.
    NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }
    // The custom animation running now, if any.
    ViewControllerContextTransitioning* runningTransition() const { return m_transition.data(); }

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden);
    // Sets the right button of the current top screen (see ViewController::setRightBarButton).
    // The bar follows each top screen's navigation item by itself.
    void setRightBarButton(const QString& title, std::function<void()> action);

    // The app's rule for every navigation stack: all four orientations on the tablet,
    // portrait only on the phone. It decides where a stack decides: as the window's
    // root, or presented full screen (see Window::rotate).
    int supportedInterfaceOrientations() const override;

Q_SIGNALS:
    // After screens left the stack by a pop or setViewControllers(), bottom to top; a
    // receiver may re-parent them to keep them.
    void viewControllersRemoved(const QList<platform::ui::ViewController*>& removed);

protected:
    void loadView() override;
    QList<ViewController*> shownChildViewControllers() const override;

private:
    friend class ViewController;
    // Replaces the stack, keeping the screens that stay; `removed` are those that left.
    void replaceStack(const QList<ViewController*>& controllers, bool animated, bool deleteRemoved,
                      QList<ViewController*>* removed = nullptr);
    void showTop();
    void layoutContent();
    // Where the top screen's view goes; the view must be loaded.
    QRectF contentFrame();
    void updateNavigationBar();
    void deleteLaterUnlessTaken(const QList<ViewController*>& controllers);
    void runCustomTransition(std::shared_ptr<ViewControllerAnimatedTransitioning> animator, ViewController* from,
                             ViewController* to);
    void endCustomTransition();

    NavigationBarFactory m_navigationBarFactory;
    NavigationBar* m_navigationBar = nullptr;
    bool m_navigationBarHidden = false;
    QPointer<ViewController> m_shownTop;
    QPointer<NavigationController> m_host;
    QPointer<ViewController> m_hostedRoot;
    NavigationControllerDelegate* m_delegate = nullptr;
    QPointer<ViewControllerContextTransitioning> m_transition;
};

} // namespace platform::ui
