/*
 * Fills a one-section table with the subcategories of a root category and reports choices to a
 * delegate. reloadData() starts a numbered load; its answer replaces the rows, selects the stored
 * category again where it is listed, and then reports the end of the load. Selections made in code
 * and taps both pass through didSelectRowAtIndexPath, so the delegate hears of them in the same
 * way. Subclasses can swap the data source, the cell and the loading through the virtual methods.
 */
#include "MZRWebShopCategoriesTableViewController_iPad.h"

#include "MZRArrayTableViewDataSource.h"
#include "MZRBackendService.h"
#include "MZRShopCategory.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"
#include "MZRWebShopMainCategoryTableViewCell.h"

#include "ui/TableView.h"

#include <QPointer>

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

const QString kMainCategoryCellIdentifier = QStringLiteral("MZRWebShopMainCategoryTableViewCell");

} // namespace

MZRWebShopCategoriesTableViewController_iPad::MZRWebShopCategoriesTableViewController_iPad(TableView::Style,
                                                                                           QObject* parent)
    : MZRBaseTableViewController(TableView::Style::Grouped, parent)
{
}

MZRWebShopCategoriesTableViewController_iPad::~MZRWebShopCategoriesTableViewController_iPad()
{
    // The table outlives this part of the object; it must not ask a gone data source.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

void MZRWebShopCategoriesTableViewController_iPad::setDelegate(MZRWebShopCategoriesTableViewControllerDelegate* delegate)
{
    // The pointer is kept here with its own type for didSelectCategory and also given to the base
    // table. Both have to change together, or choices and load results would go to different
    // owners.
    m_delegate = delegate;
    setControllerDelegate(delegate);
}

MZRWebShopCategoriesTableViewController_iPad::CategoryPtr MZRWebShopCategoriesTableViewController_iPad::selectedCategory()
{
    if (isViewLoaded()) {
        const IndexPath selected = tableView()->indexPathForSelectedRow();
        if (!selected.isEmpty()) {
            // A row whose object is not a category gives null here, and the stored category is
            // returned instead.
            if (CategoryPtr category = categoryDataSource()->objectForIndexPath(selected).value<CategoryPtr>())
                return category;
        }
    }
    return m_selectedCategory;
}

void MZRWebShopCategoriesTableViewController_iPad::setSelectedCategory(const CategoryPtr& category)
{
    // This compares objects, not ids: another fetch of the same category is stored anew and, when
    // listed, selected and reported again.
    if (category == m_selectedCategory)
        return;
    // Stored before the rows are searched, so a choice made while the column is still empty is
    // kept and selected by the load that brings its row.
    m_selectedCategory = category;
    if (const auto indexPath = indexPathForCategory(category))
        selectIndexPath(*indexPath);
}

MZRArrayTableViewDataSource* MZRWebShopCategoriesTableViewController_iPad::categoryDataSource()
{
    // Made before the table is touched: loading the view asks for it again.
    if (!m_categoryDataSource)
        m_categoryDataSource = makeCategoryDataSource();
    return m_categoryDataSource.get();
}

MZRTableViewDataSource* MZRWebShopCategoriesTableViewController_iPad::tableDataSource() { return categoryDataSource(); }

std::unique_ptr<MZRArrayTableViewDataSource> MZRWebShopCategoriesTableViewController_iPad::makeCategoryDataSource()
{
    auto dataSource = std::make_unique<MZRArrayTableViewDataSource>();
    dataSource->setCellReuseIdentifier(kMainCategoryCellIdentifier);
    return dataSource;
}

void MZRWebShopCategoriesTableViewController_iPad::registerCategoryCell(TableView& tableView)
{
    // The identifier has to be the one makeCategoryDataSource() sets. A subclass that changes the
    // cell's identifier in one of the two methods has to change it in the other.
    tableView.registerCellClass<MZRWebShopMainCategoryTableViewCell>(kMainCategoryCellIdentifier);
}

void MZRWebShopCategoriesTableViewController_iPad::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    registerCategoryCell(*tableView());
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
}

void MZRWebShopCategoriesTableViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // Proposed insets of 64 at the top and 49 at the bottom become 0 and 49; the sides are kept.
    const QMarginsF withoutTop(insets.left(), 0, insets.right(), insets.bottom());
    tableView()->setContentInset(withoutTop);
    tableView()->setScrollIndicatorInsets(withoutTop);
}

void MZRWebShopCategoriesTableViewController_iPad::reloadData()
{
    if (m_rootCategory)
        loadDataForRootCategory(m_rootCategory);
    else
        resetTableView();
}

void MZRWebShopCategoriesTableViewController_iPad::resetTableView()
{
    // A load still under way must not fill the emptied column.
    startLoad();
    // The data goes first, since the table asks the data source for its rows when it reloads.
    categoryDataSource()->setDisplayData({});
    tableView()->reloadData();
}

void MZRWebShopCategoriesTableViewController_iPad::loadDataForRootCategory(const CategoryPtr& category)
{
    // With loads 4 and 5 started in turn, the answer to load 4 finds the counter at 5 and is
    // dropped, whichever of the two arrives first.
    const quint64 generation = startLoad();
    QPointer<MZRWebShopCategoriesTableViewController_iPad> self(this);
    MZRBackendService::subcategoriesOfCategory(
        category, [self, generation](const std::vector<CategoryPtr>& categories, const platform::Error& error) {
            // The column may be gone by now, so self is tested before its counter is read.
            if (!self || !self->isCurrentLoad(generation))
                return;
            // The delegate hears of the failure and the method ends, so neither rows nor selection
            // are touched.
            if (error) {
                // The rows stay as they were.
                if (self->m_delegate)
                    self->m_delegate->failedToReloadDataWithError(*self, error);
                return;
            }
            self->categoryDataSource()->setDisplayData(rowsForCategories(categories));
            self->tableView()->reloadData();
            // The reload cleared the row selection; the stored one comes back where listed.
            if (self->m_selectedCategory) {
                // The lookup goes by id, because the new rows may hold other objects for the same
                // categories. A stored category that is not listed stays stored and may be found
                // by a later load.
                if (const auto indexPath = self->indexPathForCategory(self->m_selectedCategory))
                    self->selectIndexPath(*indexPath);
            }
            // Selecting the row above calls the delegate, which may delete this column in
            // response; self is therefore tested again.
            if (self && self->m_delegate)
                self->m_delegate->tableViewControllerDidReloadData(*self);
        });
}

void MZRWebShopCategoriesTableViewController_iPad::selectIndexPath(const IndexPath& indexPath)
{
    tableView()->selectRowAtIndexPath(indexPath, false, platform::ui::CollectionView::ScrollPositionNone);
    // The delegate is told by this direct call, so code that selects a row through this method
    // must not report the choice a second time.
    didSelectRowAtIndexPath(*tableView(), indexPath);
}

std::optional<IndexPath> MZRWebShopCategoriesTableViewController_iPad::indexPathForCategory(const CategoryPtr& category)
{
    if (!category)
        return std::nullopt;
    const QVariantList rows = categoryDataSource()->displayData();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const CategoryPtr listed = rows.at(row).value<CategoryPtr>();
        // Rows without a category are passed over. If two rows share an id, the first one is
        // taken.
        if (listed && listed->categoryId() == category->categoryId())
            return IndexPath::forRow(row, 0);
    }
    return std::nullopt;
}

MZRWebShopCategoriesTableViewController_iPad::CategoryPtr MZRWebShopCategoriesTableViewController_iPad::categoryAtIndex(
    qsizetype row)
{
    // Row 0 of an empty column is out of range too, so firstCategory() gives null there.
    if (row < 0 || row >= categoryDataSource()->displayData().size())
        return nullptr;
    return categoryDataSource()->objectForIndexPath(IndexPath::forRow(row, 0)).value<CategoryPtr>();
}

void MZRWebShopCategoriesTableViewController_iPad::setDefaultSelectionIfNeeded()
{
    // The search starts from the selected row, then the stored category. If neither is listed, the
    // first category is stored and selected; on an empty column that is null, which clears the
    // stored selection and selects nothing. A listed category is reported to the delegate even if
    // its row was already selected.
    if (const auto indexPath = indexPathForCategory(selectedCategory()))
        selectIndexPath(*indexPath);
    else
        setSelectedCategory(firstCategory());
}

void MZRWebShopCategoriesTableViewController_iPad::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // A tap is not remembered: only setSelectedCategory is. A reload that selected a tapped
    // row again would tell the owner again, and a start page would open its list again.
    if (m_delegate)
        m_delegate->didSelectCategory(*this, categoryDataSource()->objectForIndexPath(indexPath));
}

QVariantList MZRWebShopCategoriesTableViewController_iPad::rowsForCategories(const std::vector<CategoryPtr>& categories)
{
    QVariantList rows;
    rows.reserve(qsizetype(categories.size()));
    // A null category still gets its row, so row n stands for categories[n] and the row numbers
    // match the delivered order.
    for (const CategoryPtr& category : categories)
        rows.append(QVariant::fromValue(category));
    return rows;
}
