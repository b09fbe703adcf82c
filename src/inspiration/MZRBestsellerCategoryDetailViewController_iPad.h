#pragma once

#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBaseInspirationCategoryDetailViewController_iPad.h"
#include "MZRNavigationBarItems.h"

#include <memory>

class MZRBestsellerCategoryDetailViewController;
class MZRShopCategory;

// A bestseller list on the tablet, the menu of all lists in the pinnable panel beside it:
// a list picked there replaces the shown one in place.
class MZRBestsellerCategoryDetailViewController_iPad : public MZRBaseInspirationCategoryDetailViewController_iPad,
                                                       public MZRNavigationBarItemsFavoriteSupport {
    Q_OBJECT

public:
    explicit MZRBestsellerCategoryDetailViewController_iPad(MZRBestsellerCategoryDetailViewController* list,
                                                            QObject* parent = nullptr);

    MZRBestsellerCategoryDetailViewController* bestsellerController() const;
    MZRBestsellerCategoriesTableViewController* categoriesController() const { return m_categoriesController; }

    // The list to mark in the panel when it is built.
    const std::shared_ptr<MZRShopCategory>& selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const std::shared_ptr<MZRShopCategory>& category) { m_selectedCategory = category; }

    // Shows the list in place, slides an unpinned panel out and brings the heart up to date.
    void switchToCategory(const std::shared_ptr<MZRShopCategory>& category);

    // The list's items without the cart: the heart only.
    quint32 mzr_navigationBarItems() const override;
    // The shown list's favourite.
    std::shared_ptr<MZRFavorite> favoriteItem() const override;

protected:
    void viewDidLoad() override;
    // Not when the frame disables the panel: no bestseller lists, or a list that names itself.
    bool pinsSideMenuAtFirst() const override;
    void setupSideMenu() override;

private:
    std::shared_ptr<MZRShopCategory> m_selectedCategory;
    QPointer<MZRBestsellerCategoriesTableViewController> m_categoriesController;
};
