#pragma once

#include "MZRWebShopCategoryDetailViewController.h"

// The books of one editorial category as a grid of its own: the user's grid or list
// setting neither shapes it nor is changed by it.
class MZRBaseInspirationCategoryDetailViewController : public MZRWebShopCategoryDetailViewController {
    Q_OBJECT

public:
    // A books list in grid layout, not yet titled or pushed.
    static MZRBaseInspirationCategoryDetailViewController* controllerWithCategory(const std::shared_ptr<MZRShopCategory>& category);

    using MZRWebShopCategoryDetailViewController::MZRWebShopCategoryDetailViewController;

protected:
    MZRBaseInspirationCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category, MZRShopType shopType,
                                                   std::shared_ptr<MZRShopCategoryCollectionViewDataSource> dataSource,
                                                   QObject* parent = nullptr)
        : MZRWebShopCategoryDetailViewController(category, shopType, std::move(dataSource), parent)
    {
    }
};
