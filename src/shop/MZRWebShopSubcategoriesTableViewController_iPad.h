#pragma once

#include "MZRWebShopCategoriesTableViewController_iPad.h"

// The column of a category's subcategories: separator lines between the rows (none
// below the last) and the plain subcategory row.
class MZRWebShopSubcategoriesTableViewController_iPad : public MZRWebShopCategoriesTableViewController_iPad {
    Q_OBJECT

public:
    using MZRWebShopCategoriesTableViewController_iPad::MZRWebShopCategoriesTableViewController_iPad;

protected:
    void viewDidLoad() override;
    std::unique_ptr<MZRArrayTableViewDataSource> makeCategoryDataSource() override;
    void registerCategoryCell(platform::ui::TableView& tableView) override;
};
