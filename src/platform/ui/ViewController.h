#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace platform::ui {

class NavigationController;
class TabBarController;
class TabBarItem;
class View;

// Holds one screen's root view and the screen's place among the others: the
// controllers contained in it, the one that contains it, and the one it presents
// modally. The appearance lifecycle arrives with the screens that need it.
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    // Deletes the root view too, wherever it is shown.
    ~ViewController() override;

    // Made by loadView() on first use.
    View* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    // Made on first use.
    TabBarItem* tabBarItem();

    // --- Containment --------------------------------------------------------------
    ViewController* parentViewController() const { return m_parentViewController; }
    QList<ViewController*> childViewControllers() const;
    // Takes ownership. Placing the child's view is the container's business.
    void addChildViewController(ViewController* child);
    // Ownership goes back to the caller; the view leaves its superview.
    void removeFromParentViewController();

    // --- Modal presentation -------------------------------------------------------
    // Shows the controller's view over the whole window of this controller's view and
    // takes ownership. A controller presents one controller at a time: while it
    // presents, a further call does nothing and the caller keeps the controller.
    // The completion runs on the main queue once the controller is shown.
    void presentViewController(ViewController* controller, std::function<void()> completion = {});
    // Sent to the presenting or the presented controller: takes the presented one
    // (and what it presents in turn) away and deletes it later.
    void dismissViewController(std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presentedViewController; }
    ViewController* presentingViewController() const { return m_presentingViewController; }

    // The nearest containing controller of that kind.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

protected:
    // Makes the root view and hands it to setView(); the default is an empty view the
    // size of the screen.
    virtual void loadView();
    // After the root view is made.
    virtual void viewDidLoad() {}
    void setView(View* view);

private:
    template <typename T>
    T* nearestAncestor() const;

    QPointer<View> m_view;
    TabBarItem* m_tabBarItem = nullptr;
    QPointer<ViewController> m_parentViewController;
    QList<QPointer<ViewController>> m_childViewControllers;
    QPointer<ViewController> m_presentedViewController;
    QPointer<ViewController> m_presentingViewController;
};

} // namespace platform::ui
