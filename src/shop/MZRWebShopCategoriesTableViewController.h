#pragma once

#include "MZRWebShopCategoryTreeLoaderDelegate.h"
#include "MZRWebShopFusedCategoriesTableViewController_iPad.h"
#include "MZRWebShopMainCategoryTableHeaderViewDelegate.h"

#include <QPointer>

#include <functional>

class MZRWebShopCategoryTreeLoader;
class MZRWebShopMainCategoryTableHeaderView;

// The phone start page's table: the main categories as its header, and below them the
// chosen main category's editorial categories and (except in landscape) subcategories.
// It loads the category tree when there is none, with the activity indicator, and
// offers a retry when that fails, as the tablet's start page does (the tree loader).
// Its selection is the header's.
class MZRWebShopCategoriesTableViewController : public MZRWebShopFusedCategoriesTableViewController_iPad,
                                                public MZRWebShopMainCategoryTableHeaderViewDelegate,
                                                public MZRWebShopCategoryTreeLoaderDelegate {
    Q_OBJECT

public:
    explicit MZRWebShopCategoriesTableViewController(QObject* parent = nullptr);
    ~MZRWebShopCategoriesTableViewController() override;

    // Made on first use; the table owns it once the view has loaded.
    MZRWebShopMainCategoryTableHeaderView* tableHeaderView();

    CategoryPtr selectedCategory() override;
    // Takes effect only when the header lists the category.
    void setSelectedCategory(const CategoryPtr& category) override;

    // The proposed insets as they are.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Before each appearance and on each activation while shown: starts the tree load when
    // there is no tree, and fills the header from the tree there is.
    void loadUnloadedData() override;
    void setTableHeaderViewDataSource();
    MZRWebShopCategoryTreeLoader* categoryTreeLoader() const { return m_categoryTreeLoader; }

    // MZRWebShopCategoryTreeLoaderDelegate
    GVKFloatingAlertsViewController* categoryTreeFloatingAlertsViewController() override;
    void categoryTreeDidLoad() override;
    void categoryTreeDidFailToLoad() override;

    void didSelectCategory(MZRWebShopMainCategoryTableHeaderView& header, const CategoryPtr& category) override;
    void webShopMainCategoryTableHeaderViewSizeDidChange(MZRWebShopMainCategoryTableHeaderView& header) override;
    // The main categories sit right above the rows: no section header space at all.
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void notifyDelegateReloadDataCompleteWithError(const platform::Error& error) override;
    void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                        const std::shared_ptr<GVKFloatingAlertAction>& action) override;

    // Until the first rows (or the tree's failure) are there.
    bool isLoadingFirstContent() const { return !m_firstLoadFinished; }
    // Runs once, when the first load has ended.
    void setFirstLoadFinishedHandler(std::function<void()> handler) { m_firstLoadFinishedHandler = std::move(handler); }

    // The page id of a main category's view: "sortiment.<name in lower case>.kategorien".
    static QString pageIdForMainCategory(const MZRShopCategory& category);

protected:
    void viewDidLoad() override;

private:
    void firstLoadDidFinish();

    QPointer<MZRWebShopMainCategoryTableHeaderView> m_tableHeaderView;
    MZRWebShopCategoryTreeLoader* m_categoryTreeLoader = nullptr;
    bool m_firstLoadFinished = false;
    std::function<void()> m_firstLoadFinishedHandler;
    // Chosen by another screen while the header had no main categories yet.
    CategoryPtr m_wantedCategory;
};
