#pragma once

#include "MZRShopArticleDisplayViewControllerDelegate.h"

#include <QtGlobal>

class MZRWebShopCategoryDetailViewController;

// Hears a category list screen; the screen below a pushed subcategory screen follows its
// layout changes.
class MZRWebShopCategoryDetailViewControllerDelegate : public MZRShopArticleDisplayViewControllerDelegate {
public:
    virtual void didChangeCollectionViewLayoutMode(MZRWebShopCategoryDetailViewController& controller, quint64 mode)
    {
        (void)controller;
        (void)mode;
    }
};
