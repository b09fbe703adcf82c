#pragma once

#include "MZRBaseTableViewControllerDelegate.h"

#include <QVariant>

class MZRWebShopCategoriesTableViewController_iPad;

// The owner of a category table: hears which category was chosen (a tap, or a
// selection made in code) and, as any table delegate, how its loads ended. The table
// never decides what a choice opens.
class MZRWebShopCategoriesTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    // The row's object, normally a std::shared_ptr<MZRShopCategory>.
    virtual void didSelectCategory(MZRWebShopCategoriesTableViewController_iPad& controller, const QVariant& category) = 0;
};
