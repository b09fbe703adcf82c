/*
 * Shows a category's articles through the base article controller and keeps the typed data source
 * beside it; both inset setters end in the base's immediate one.
 */
#include "MZRWebShopCategoryAndSubcategoriesCollectionViewController.h"

#include "MZRShopCategoryCollectionViewDataSource.h"

MZRWebShopCategoryAndSubcategoriesCollectionViewController::MZRWebShopCategoryAndSubcategoriesCollectionViewController(
    const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, shopType, parent), m_categoryDataSource(dataSource)
{
}

MZRWebShopCategoryAndSubcategoriesCollectionViewController::~MZRWebShopCategoryAndSubcategoriesCollectionViewController() =
    default;

void MZRWebShopCategoryAndSubcategoriesCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    setViewContentInsetWithProposedInsetsAnimated(insets, false);
}

void MZRWebShopCategoryAndSubcategoriesCollectionViewController::setViewContentInsetWithProposedInsetsAnimated(
    const QMarginsF& insets, bool animated)
{
    Q_UNUSED(animated);
    // The base is named outright: a plain call would reach this class's override, which calls this
    // method again, without end.
    MZRShopArticleCollectionViewController::setViewContentInsetWithProposedInsets(insets);
}
