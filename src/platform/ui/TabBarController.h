#pragma once

#include "ui/ViewController.h"

namespace platform::ui {

// Screens side by side, one shown at a time above a bar along the bottom edge. For
// now the bar is an empty view of the platform's height; its buttons come with the
// root tab bar.
class TabBarController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kTabBarHeight = 49;

    explicit TabBarController(QObject* parent = nullptr);

    // Takes ownership; selects the first.
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const { return childViewControllers(); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    View* tabBar();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showSelected();

    int m_selectedIndex = -1;
    View* m_tabBar = nullptr;
};

} // namespace platform::ui
