#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFirstLoadReporting.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"
#include "MZRWebShopCategoryTreeLoaderDelegate.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class GVKFloatingAlertsViewController;
class MZRShopCategory;
class MZRWebShopCategoriesTableViewController_iPad;
class MZRWebShopCategoryContainerView_iPad;
class MZRWebShopCategoryTreeLoader;
class MZRWebShopFusedCategoriesTableViewController_iPad;

// The tablet's shop tab: the category tree in columns, the main categories at the left,
// the chosen one's editorial categories in the middle and its subcategories at the right
// (in portrait the middle column shows both and the right one is hidden). A category of
// the middle or right column opens its article list. Another screen picks the main
// category by the key "selectedCategory" when it switches to this tab; one set before
// the tree has loaded is chosen once it is listed. The tree and its offline alert are
// the phone's rules (the tree loader); only the columns are the tablet's. No page view is
// reported.
class MZRWebShopViewController_iPad : public MZRBaseSearchViewController_iPad,
                                      public MZRWebShopCategoriesTableViewControllerDelegate,
                                      public GVKFloatingAlertsViewControllerDelegate,
                                      public MZRWebShopCategoryTreeLoaderDelegate,
                                      public MZRFirstLoadReporting {
    Q_OBJECT
    // A std::shared_ptr<MZRShopCategory>; the left column keeps it.
    Q_PROPERTY(QVariant selectedCategory READ selectedCategoryValue WRITE setSelectedCategoryValue)

public:
    explicit MZRWebShopViewController_iPad(QObject* parent = nullptr);
    ~MZRWebShopViewController_iPad() override;

    // Made when the view loads.
    MZRWebShopCategoryContainerView_iPad* contentView() const;
    GVKFloatingAlertsViewController* floatingAlertsViewController() const;
    // Made on first use, with the page as delegate; child screens once the view has loaded.
    MZRWebShopCategoriesTableViewController_iPad* mainCategoriesTableViewController();
    MZRWebShopFusedCategoriesTableViewController_iPad* middleCategoriesTableViewController();
    MZRWebShopCategoriesTableViewController_iPad* rightCategoriesTableViewController();

    // The left column's.
    std::shared_ptr<MZRShopCategory> selectedCategory();
    void setSelectedCategory(const std::shared_ptr<MZRShopCategory>& category);
    QVariant selectedCategoryValue();
    void setSelectedCategoryValue(const QVariant& category);

    // Before each appearance and on each activation while shown: starts the tree load
    // when there is no tree, and fills the columns from the tree there is.
    void loadUnloadedData() override;
    // The main categories afresh; without a tree every column empties.
    void reloadData();
    // The right column shows only in landscape; the middle one takes the subcategories
    // when it does not.
    void layoutChildViewControllerViewsForCurrentInterfaceOrientation();
    MZRWebShopCategoryTreeLoader* categoryTreeLoader() const { return m_categoryTreeLoader; }

    // MZRWebShopCategoryTreeLoaderDelegate
    GVKFloatingAlertsViewController* categoryTreeFloatingAlertsViewController() override;
    void categoryTreeDidLoad() override;
    void categoryTreeDidFailToLoad() override;

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // MZRWebShopCategoriesTableViewControllerDelegate
    void didSelectCategory(MZRWebShopCategoriesTableViewController_iPad& controller, const QVariant& category) override;
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;
    void failedToReloadDataWithError(MZRBaseTableViewController& controller, const platform::Error& error) override;
    // GVKFloatingAlertsViewControllerDelegate: the indicator shows while a retry starts.
    void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                        const std::shared_ptr<GVKFloatingAlertAction>& action) override;
    void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                       const std::shared_ptr<GVKFloatingAlertAction>& action) override;

    // Until the middle and right columns' first loads have ended (or the tree failed).
    bool isLoadingFirstContent() const override { return !m_firstLoadFinished; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The three columns, once they are children.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    void columnDidFinishLoading(MZRBaseTableViewController& controller);
    void finishFirstLoad();

    QPointer<MZRWebShopCategoryContainerView_iPad> m_contentView;
    QPointer<GVKFloatingAlertsViewController> m_floatingAlertsViewController;
    QPointer<MZRWebShopCategoriesTableViewController_iPad> m_mainCategoriesTableViewController;
    QPointer<MZRWebShopFusedCategoriesTableViewController_iPad> m_middleCategoriesTableViewController;
    QPointer<MZRWebShopCategoriesTableViewController_iPad> m_rightCategoriesTableViewController;
    MZRWebShopCategoryTreeLoader* m_categoryTreeLoader = nullptr;
    bool m_middleColumnLoaded = false;
    bool m_rightColumnLoaded = false;
    bool m_firstLoadFinished = false;
};
