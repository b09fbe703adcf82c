#pragma once

#include "ui/TabBar.h"
#include "ui/ViewController.h"

#include <QList>
#include <QPointer>

namespace platform::ui {

class MoreListViewController;
class NavigationController;
class TabBarControllerDelegate;
class TabBarCustomizeView;

// Screens side by side, one shown at a time above a tab bar along the bottom edge.
//
// The bar holds at most 5 buttons on the phone and 8 on the tablet. With more tabs
// than that it shows the first ones and a "Mehr" item, whose screen is
// moreNavigationController(): a navigation stack with the list of the remaining tabs
// at its root. A tab chosen from that list is shown on that stack above the list; a
// tab that is a navigation controller moves its whole stack there (so it holds no
// screens meanwhile) and gets it back when the list shows again, another tab is
// selected or the tabs are replaced.
class TabBarController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kTabBarHeight = 49;
    static constexpr int kMaxPhoneItems = 5;
    static constexpr int kMaxPadItems = 8;
    static inline const QString kMoreTitle = QStringLiteral("Mehr");

    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    // Takes ownership; tabs no longer present are deleted later. Keeps the selection
    // when the selected tab is still present, else selects the first; then hands the
    // whole list to setCustomizableViewControllers().
    void setViewControllers(const QList<ViewController*>& controllers);
    // The tabs in order, without the More navigation controller.
    QList<ViewController*> viewControllers() const;

    // The tabs the user may rearrange; without any, the More list offers no editing.
    virtual void setCustomizableViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> customizableViewControllers() const;

    // A tab, or the More navigation controller while only its list shows.
    ViewController* selectedViewController() const { return m_selected; }
    void setSelectedViewController(ViewController* controller);
    // The selected tab's index; -1 while the More list shows.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    TabBar* tabBar();
    // Made on first use; its tab bar item is the "Mehr" item.
    NavigationController* moreNavigationController();
    // How many buttons the bar shows at most on this device.
    static int maximumNumberOfItems();

    // --- Rearranging ------------------------------------------------------------------
    // Covers the screen with the list of all tabs; also the More list's "Bearbeiten".
    void beginCustomizingTabBar();
    // Moves a customisable tab (indexes into viewControllers()); tabs that are not
    // customisable keep their places.
    void moveCustomizableViewController(int fromIndex, int toIndex);
    // Closes the list and lays out the bar and the More list in the new order.
    void endCustomizingTabBar();
    bool isCustomizing() const { return m_customizing; }
    // The sheet while customising, else nullptr.
    TabBarCustomizeView* customizeView() const { return m_customizeView; }

    // Not owned.
    TabBarControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TabBarControllerDelegate* delegate) { m_delegate = delegate; }

Q_SIGNALS:
    // On every change of selectedViewController(), by the user or by code.
    void selectedViewControllerChanged(platform::ui::ViewController* previous, platform::ui::ViewController* current);
    // The user tapped the button of the tab that shows; a navigation stack has gone back
    // to its first screen by then.
    void selectedViewControllerTappedAgain(platform::ui::ViewController* current);

protected:
    void loadView() override;
    QList<ViewController*> shownChildViewControllers() const override;

private:
    bool isOverflowing() const;
    QList<ViewController*> barControllers() const;
    QList<ViewController*> overflowControllers() const;
    ViewController* displayedController() const;
    void select(ViewController* controller, bool byUser);
    void showSelected();
    void moveIntoMore(ViewController* controller);
    void returnFromMore();
    void morePopped(const QList<ViewController*>& removed);
    void updateTabBar();
    void updateMoreList();
    void itemTapped(TabBarItem* item);
    void applyCustomOrder(const QList<ViewController*>& proposed);
    void fillCustomizeView();

    QList<ViewController*> m_controllers;
    QList<QPointer<ViewController>> m_customizable;
    QPointer<ViewController> m_selected;
    // The overflow tab shown on the More stack.
    QPointer<ViewController> m_shownInMore;
    // Whose view fills the space above the bar.
    QPointer<ViewController> m_displayed;
    QPointer<NavigationController> m_more;
    QPointer<MoreListViewController> m_moreList;
    TabBar* m_tabBar = nullptr;

    bool m_customizing = false;
    QList<ViewController*> m_customOrder;
    QList<ViewController*> m_orderAtBegin;
    TabBarCustomizeView* m_customizeView = nullptr;

    TabBarControllerDelegate* m_delegate = nullptr;
};

} // namespace platform::ui
