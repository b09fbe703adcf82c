/*
 * Adapts an inherited category column by overriding the steps that style the table, make its data
 * source and register its row class. The data source and the registration share one reuse
 * identifier, since the table finds the cell class by that string. Changing it in only one of the
 * two places would leave the rows without a registered class.
 */
#include "MZRWebShopSubcategoriesTableViewController_iPad.h"

#include "MZRArrayTableViewDataSource.h"
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "ui/TableView.h"
#include "ui/View.h"

namespace {

const QString kCategoryCellIdentifier = QStringLiteral("MZRWebShopCategoryTableViewCell");

} // namespace

void MZRWebShopSubcategoriesTableViewController_iPad::viewDidLoad()
{
    MZRWebShopCategoriesTableViewController_iPad::viewDidLoad();
    tableView()->setSeparatorStyle(platform::ui::TableView::SeparatorStyle::SingleLine);
    // An empty footer keeps the table from drawing separators for blank rows under a short list.
    tableView()->setTableFooterView(new platform::ui::View);
}

std::unique_ptr<MZRArrayTableViewDataSource> MZRWebShopSubcategoriesTableViewController_iPad::makeCategoryDataSource()
{
    auto dataSource = std::make_unique<MZRArrayTableViewDataSource>();
    dataSource->setCellReuseIdentifier(kCategoryCellIdentifier);
    return dataSource;
}

void MZRWebShopSubcategoriesTableViewController_iPad::registerCategoryCell(platform::ui::TableView& tableView)
{
    tableView.registerCellClass<MZRWebShopSubcategoryTableViewCell>(kCategoryCellIdentifier);
}
