#pragma once

#include "MZRShopArticleCollectionViewController.h"

#include <memory>

class MZRShopCategoryCollectionViewDataSource;

// The article grid or list of a category's list screen, over the category's paged data
// source.
class MZRWebShopCategoryAndSubcategoriesCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    MZRWebShopCategoryAndSubcategoriesCollectionViewController(
        const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& dataSource, MZRShopType shopType,
        QObject* parent = nullptr);
    ~MZRWebShopCategoryAndSubcategoriesCollectionViewController() override;

    const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& categoryDataSource() const { return m_categoryDataSource; }

    // The insets apply at once, animated or not: the list starts below the scope bar
    // without a visible move.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    void setViewContentInsetWithProposedInsetsAnimated(const QMarginsF& insets, bool animated);

private:
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> m_categoryDataSource;
};
