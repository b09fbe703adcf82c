#pragma once

#include "MZRModalSearchContainerViewController_iPad.h"
#include "MZRModalSearchNavigationController.h"
#include "MZRSearchDisplayViewController.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"

#include "ui/TabBar.h"

#include <QPointer>
#include <QStringList>

class MZRModalSearchSideMenuTableViewController_iPad;
class MZRSearchDisplayViewController_iPad;

namespace platform::ui {
class TabBarController;
class TabBarItem;
} // namespace platform::ui

// The tablet's one modal search: a navigation controller over the whole window whose
// levels are side-menu containers (search display and search menu), with a copy of the
// app's tab bar at its bottom. A tab there closes the search into that tab; the cart and
// wish-list badges follow their lists while it is open. A subcategory chosen in a menu
// pushes a level; a new search or another main category pops back to the root. Made once
// per process by the tab screens' search fields (MZRSearchHooks).
class MZRModalSearchNavigationController_iPad : public MZRModalSearchNavigationController,
                                                public MZRModalSearchContainerViewControllerDelegate,
                                                public MZRSearchDisplayViewControllerDelegate,
                                                public MZRWebShopSideMenuTableViewControllerDelegate {
    Q_OBJECT

public:
    // The fully wired modal search for the app's root tab bar (which may be absent in a
    // developer screen: then the mirrored bar is empty).
    static MZRModalSearchNavigationController_iPad* modalSearchViewControllerWithTabBarController(
        platform::ui::TabBarController* tabBarController);
    // Makes the search-field wrapper open this modal search.
    static void installHook();

    MZRModalSearchNavigationController_iPad(MZRModalSearchSideMenuContainerViewController_iPad* root,
                                            platform::ui::TabBarController* tabBarController, QObject* parent = nullptr);
    ~MZRModalSearchNavigationController_iPad() override;

    MZRModalSearchContainerViewController_iPad* searchContainerViewController() const { return m_searchContainerViewController; }
    MZRModalSearchSideMenuContainerViewController_iPad* sideMenuContainerController() const { return m_sideMenuContainerController; }
    MZRModalSearchSideMenuTableViewController_iPad* sideMenuTableViewController() const;
    MZRSearchDisplayViewController_iPad* rootSearchDisplayViewController() const;
    platform::ui::TabBar* tabBar() const { return m_tabBar; }
    const QStringList& viewControllerIdentifiers() const { return m_viewControllerIdentifiers; }
    // The content of the first level on the stack.
    MZRModalSearchContainerViewController_iPad* modalSearchContainerViewController() const;

    QString currentSearchTerm() const override;
    void setInitialSearchTerm(const QString& term) override;
    void setSearchBarShouldBecomeFirstResponder(bool becomeFirstResponder) override;
    void initiateNewSearch() override;
    // Back to the root level and search again in that main category ("any": none).
    void didChangeMainCategoryFilter(const QString& filterId);
    // The go-to request, passed to the app's tab bar; false (and the search stays open)
    // when nothing presents this search or the app offers no such move.
    bool moveToViewControllerWithIdentifier(const QString& identifier, const QVariantMap& values);
    // Nothing for an identifier whose tab is not in the bar.
    void updateTabItemBadgeWithIdentifier(const QString& identifier, quint64 value);

    void tabBarDidSelectItem(platform::ui::TabBarItem* item);
    void searchDisplayViewControllerDidSelectBarcodeButton(MZRSearchDisplayViewController& controller) override;
    void modalSearchContainerViewControllerDidCancel(platform::ui::ViewController& container) override;
    void didChangeSortOption(MZRSideMenuTableViewController_iPad& controller, const QString& sortOption) override;
    void didChangeFilterOptions(MZRSideMenuTableViewController_iPad& controller,
                                const std::optional<QHash<QString, QString>>& filterOptions) override;
    void pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned) override;
    void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state) override;
    void didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller, const QVariant& subcategory) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Keeps the mirrored bar above every level the stack adds.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Level {
        MZRModalSearchSideMenuContainerViewController_iPad* container;
        MZRModalSearchSideMenuTableViewController_iPad* sideMenu;
        MZRModalSearchContainerViewController_iPad* searchContainer;
    };
    static Level makeLevel(bool subcategory);
    void wire(const Level& level);
    void buildTabBar(platform::ui::TabBarController* tabBarController);
    static MZRSearchDisplayViewController_iPad* displayOf(MZRSideMenuTableViewController_iPad& sideMenu);
    void dismissWithoutAnimation();

    QPointer<MZRModalSearchContainerViewController_iPad> m_searchContainerViewController;
    QPointer<MZRModalSearchSideMenuContainerViewController_iPad> m_sideMenuContainerController;
    QPointer<platform::ui::ViewController> m_sideMenuTableViewController;
    QPointer<platform::ui::TabBar> m_tabBar;
    QStringList m_viewControllerIdentifiers;
    double m_mainTabBarHeight = 49;
};
