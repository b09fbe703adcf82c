#pragma once

#include "ui/ViewController.h"

namespace platform::ui {

// A stack of screens of which the top one shows. For now it holds the root screen
// only; pushing and popping come with the navigation bar.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    explicit NavigationController(ViewController* rootViewController, QObject* parent = nullptr);

    // Bottom to top.
    QList<ViewController*> viewControllers() const { return childViewControllers(); }
    ViewController* topViewController() const;

protected:
    void loadView() override;
};

} // namespace platform::ui
