#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFirstLoadReporting.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreLocatorTableViewControllerDelegate.h"
#include "MZRStoreLocatorTableViewController_iPad.h"
#include "MZRStoreRegionsTableViewController.h"

#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"

#include <QPointer>
#include <QSet>

// Values of the stored choice of the tablet's store locator pane.
inline const QString MZRNextStoresActionKey = QStringLiteral("MZRNextStoresActionKey");
inline const QString MZRAllStoresActionKey = QStringLiteral("MZRAllStoresActionKey");

// The tablet's store locator tab: the start list as menu beside one of two panes, the
// stores nearby or the regions with the store search, each under a titled bar with the
// article search field.
// Both panes are made once and keep their state across switches; every switch is stored
// as a setting, though the screen always starts on the stores nearby.
class MZRStoreLocatorViewController_iPad : public MZRBaseSearchViewController_iPad,
                                           public MZRStoreLocatorTableViewControllerDelegate,
                                           public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRStoreLocatorViewController_iPad(QObject* parent = nullptr);
    ~MZRStoreLocatorViewController_iPad() override;

    platform::ui::SplitViewController* splitViewController() const { return m_splitViewController; }
    platform::ui::NavigationController* masterViewController() const { return m_masterViewController; }
    MZRBaseSearchViewController_iPad* nextStoresArticleSearchViewController() const { return m_nextStoresArticleSearchViewController; }
    platform::ui::NavigationController* nextStoresDetailViewController() const { return m_nextStoresDetailViewController; }
    MZRBaseSearchViewController_iPad* allStoresArticleSearchViewController() const { return m_allStoresArticleSearchViewController; }
    platform::ui::NavigationController* allStoresDetailViewController() const { return m_allStoresDetailViewController; }
    MZRStoreLocatorTableViewController_iPad* menuViewController() const { return m_menu; }
    MZRStoreInfoGeoLocationTableViewController* nearbyStoresViewController() const { return m_nearby; }
    MZRStoreRegionsTableViewController* regionsViewController() const { return m_regions; }

    // Shows the item's pane (0 the stores nearby, 1 all stores) and stores the choice.
    void didSelectNavigationItem(MZRStoreLocatorTableViewController_iPad* controller, qsizetype item) override;
    // The term goes to the panes' fields, the visible ones.
    void updateSearchBarWithTerm(const QString& term) override;
    // Until the list of the pane shown has loaded once.
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;
    // Once, when the list of the pane shown has loaded for the first time: reports the
    // first load as ended.
    virtual void shownPaneDidFinishFirstLoad();

private:
    void paneDidLoad(qsizetype item);
    // Another shop: the panes drop what they show of the shop left.
    void mandantDidChange();

    QPointer<platform::ui::SplitViewController> m_splitViewController;
    QPointer<platform::ui::NavigationController> m_masterViewController;
    QPointer<MZRBaseSearchViewController_iPad> m_nextStoresArticleSearchViewController;
    QPointer<platform::ui::NavigationController> m_nextStoresDetailViewController;
    QPointer<MZRBaseSearchViewController_iPad> m_allStoresArticleSearchViewController;
    QPointer<platform::ui::NavigationController> m_allStoresDetailViewController;
    QPointer<MZRStoreLocatorTableViewController_iPad> m_menu;
    QPointer<MZRStoreInfoGeoLocationTableViewController> m_nearby;
    QPointer<MZRStoreRegionsTableViewController> m_regions;
    bool m_loadingFirstContent = true;
    qsizetype m_shownItem = -1;
    QSet<qsizetype> m_loadedItems;
};
