#pragma once

#include <QList>

namespace platform::ui {

class TabBarController;
class ViewController;

// What a tab bar controller tells the object that follows it. Every call has an empty
// default, so a delegate implements only what it needs.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;

    // After the user selected a tab (a tab bar button or a row of the More list); not
    // sent for selections made by code.
    virtual void didSelectViewController(TabBarController& tabBarController, ViewController* viewController)
    {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewController);
    }
    virtual void willBeginCustomizingViewControllers(TabBarController& tabBarController,
                                                     const QList<ViewController*>& viewControllers)
    {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewControllers);
    }
    // `changed`: whether the order differs from when customising began.
    virtual void willEndCustomizingViewControllers(TabBarController& tabBarController,
                                                   const QList<ViewController*>& viewControllers, bool changed)
    {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewControllers);
        Q_UNUSED(changed);
    }
    virtual void didEndCustomizingViewControllers(TabBarController& tabBarController,
                                                  const QList<ViewController*>& viewControllers, bool changed)
    {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewControllers);
        Q_UNUSED(changed);
    }
};

} // namespace platform::ui
