/*
 * Builds the books list of one category, switching on exclusive mode before choosing the layout so
 * that the choice stays this list's own.
 */
#include "MZRBaseInspirationCategoryDetailViewController.h"

MZRBaseInspirationCategoryDetailViewController*
MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    auto* list = new MZRBaseInspirationCategoryDetailViewController(category, MZRShopTypeBooks);
    list->setExclusiveLayoutMode(true);
    list->setCollectionViewLayoutMode(0);
    return list;
}
