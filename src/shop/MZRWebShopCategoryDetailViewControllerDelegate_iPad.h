#pragma once

#include "MZRSideMenuContainerViewControllerDelegate_iPad.h"

#include <QtGlobal>

class MZRWebShopCategoryDetailViewController_iPad;

// Hears a tablet category list's pinning (through the base) and layout changes; the list
// that pushed a subcategory's list is its delegate, so the changes travel down the stack.
class MZRWebShopCategoryDetailViewControllerDelegate_iPad : public MZRSideMenuContainerViewControllerDelegate_iPad {
public:
    // 0 grid, 1 list.
    virtual void didChangeLayoutMode(MZRWebShopCategoryDetailViewController_iPad& controller, quint64 mode)
    {
        (void)controller;
        (void)mode;
    }
};
