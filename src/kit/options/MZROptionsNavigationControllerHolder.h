#pragma once

#include <QPointer>

namespace platform::ui {
class NavigationController;
}

// The one navigation controller of the option sheets, made on first use with the
// options bar. A test swaps the holder (platform::SharedInstance) to start afresh.
class MZROptionsNavigationControllerHolder {
public:
    MZROptionsNavigationControllerHolder() = default;
    // Deletes the controller unless a screen still holds it.
    ~MZROptionsNavigationControllerHolder();
    MZROptionsNavigationControllerHolder(const MZROptionsNavigationControllerHolder&) = delete;
    MZROptionsNavigationControllerHolder& operator=(const MZROptionsNavigationControllerHolder&) = delete;

    static MZROptionsNavigationControllerHolder& shared();

    // nullptr before the first sheet when not asked to make it.
    platform::ui::NavigationController* navigationController(bool create);

private:
    void deleteUnheldController();

    QPointer<platform::ui::NavigationController> m_navigationController;
};
