#pragma once

#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRBaseInspirationCategoryDetailViewController_iPad.h"
#include "MZRNavigationBarItems.h"
#include "MZRSideMenuTitleTableHeader.h"

#include <QPointer>

#include <memory>

class MZRShopCategory;

// The current recommendations on the tablet: a category's books with the menu of the
// recommendations in the pinnable panel, switching the books in place, and a grid or
// list toggle in the panel's header that writes the general layout setting.
class MZRCurrentRecommendationsCategoryDetailViewController_iPad : public MZRBaseInspirationCategoryDetailViewController_iPad,
                                                                               public MZRNavigationBarItemsFavoriteSupport {
    Q_OBJECT

public:
    using MZRBaseInspirationCategoryDetailViewController_iPad::MZRBaseInspirationCategoryDetailViewController_iPad;

    MZRCurrentRecommendationsCategoriesTableViewController* categoriesController() const { return m_categoriesController; }
    MZRSideMenuTitleTableHeader* sideMenueTableHeader() const { return m_sideMenueTableHeader; }

    // 0 grid, 1 list, as this frame last set it.
    quint64 layoutMode() const { return m_layoutMode; }
    // A new mode goes to the grid, the toggle and the user setting shared by every list.
    void setLayoutMode(quint64 mode);
    void toggleLayout();

    // Shows the category in place, slides an unpinned panel out and brings the heart up to date.
    void switchToCategory(const std::shared_ptr<MZRShopCategory>& category);
    // The category the grid shows now.
    std::shared_ptr<MZRShopCategory> shownCategory() const;

    // The heart only.
    quint32 mzr_navigationBarItems() const override { return MZRNavigationRightBarItemFavorite; }
    std::shared_ptr<MZRFavorite> favoriteItem() const override;

protected:
    void viewWillAppear(bool animated) override;
    void setupSideMenu() override;

private:
    quint64 m_layoutMode = 0;
    QPointer<MZRSideMenuTitleTableHeader> m_sideMenueTableHeader;
    QPointer<MZRCurrentRecommendationsCategoriesTableViewController> m_categoriesController;
};
