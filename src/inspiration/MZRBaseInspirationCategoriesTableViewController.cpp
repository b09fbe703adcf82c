/*
 * Shows shop categories as a sectioned table and hands a tapped one to the selection block. Rows
 * and section titles live in one nested data source, which serves the table and is read again here
 * for row names, headers and taps. Loading the view sets up the table and its cell class, then
 * calls the virtual reloadData, where a subclass puts its rows into that data source.
 */
#include "MZRBaseInspirationCategoriesTableViewController.h"

#include "MZRBaseTableViewCell.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopCategory.h"
#include "MZRStoreLocatorRegionTableHeaderView.h"

#include "foundation/Device.h"
#include "ui/Label.h"
#include "ui/TableView.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

const QString kCellIdentifier = QStringLiteral("MZRBaseTableViewCell");

} // namespace

MZRBaseInspirationCategoriesTableViewController::MZRBaseInspirationCategoriesTableViewController(TableView::Style style,
                                                                                                 QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
}

// The check keeps the destructor from loading a view only to take its data source away.
MZRBaseInspirationCategoriesTableViewController::~MZRBaseInspirationCategoriesTableViewController()
{
    // The table outlives this part of the object; it must not ask a gone data source.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

// Made on the first call, so a subclass or the table may ask in either order and both get the same
// object. The controller owns it; the pointer is good only as long as the controller.
MZRNestedArrayTableViewDataSource* MZRBaseInspirationCategoriesTableViewController::nestedDataSource()
{
    if (!m_nestedDataSource)
        m_nestedDataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
    return m_nestedDataSource.get();
}

MZRTableViewDataSource* MZRBaseInspirationCategoriesTableViewController::tableDataSource() { return nestedDataSource(); }

std::shared_ptr<MZRShopCategory> MZRBaseInspirationCategoriesTableViewController::categoryAtIndexPath(const IndexPath& indexPath)
{
    // An entry that holds no category pointer comes out as null, so callers test the result.
    return nestedDataSource()->objectForIndexPath(indexPath).value<std::shared_ptr<MZRShopCategory>>();
}

void MZRBaseInspirationCategoriesTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    TableView* table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setScrollsToTop(true);
    table->registerCellClass<MZRBaseTableViewCell>(kCellIdentifier);
    // Must be the identifier registered above, or the data source asks the table for a cell class
    // it does not know.
    nestedDataSource()->setCellReuseIdentifier(kCellIdentifier);
    reloadData();
}

QString MZRBaseInspirationCategoriesTableViewController::titleForSection(qsizetype section)
{
    // An index past the last title gives an empty string, which counts as untitled.
    return nestedDataSource()->titlesForSections().value(section);
}

std::optional<double> MZRBaseInspirationCategoriesTableViewController::heightForHeaderInSection(TableView&, qsizetype section)
{
    // With the titles "Novels" and "", section 0 gets 44 and section 1 gets 0.01.
    return titleForSection(section).isEmpty() ? kNoSectionHeaderHeight : kSectionHeaderHeight;
}

platform::ui::View* MZRBaseInspirationCategoriesTableViewController::viewForHeaderInSection(TableView&, qsizetype section)
{
    auto* header = new MZRStoreLocatorRegionTableHeaderView(MZRStoreLocatorRegionTableHeaderView::mzr_defaultReuseidentifier());
    header->textLabel()->setText(titleForSection(section));
    return header;
}

void MZRBaseInspirationCategoriesTableViewController::willDisplayCell(TableView& tableView, platform::ui::TableViewCell& cell,
                                                                      const IndexPath& indexPath)
{
    MZRBaseTableViewController::willDisplayCell(tableView, cell, indexPath);
    const auto category = categoryAtIndexPath(indexPath);
    // The text is set even without a category, so a reused cell does not keep the name of an
    // earlier row.
    cell.textLabel()->setText(category ? category->name() : QString());
    if (auto* row = qobject_cast<MZRBaseTableViewCell*>(&cell))
        row->setCellAccessory(MZRBaseTableViewCell::DisclosureArrow);
}

void MZRBaseInspirationCategoriesTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // The tablet keeps the row selected: it marks the category shown beside the menu.
    if (!platform::Device::isPad())
        tableView.deselectRowAtIndexPath(indexPath, true);
    const auto category = categoryAtIndexPath(indexPath);
    // The category may be null here; the block has to check it.
    if (m_categorySelectionBlock)
        m_categorySelectionBlock(category, indexPath);
}
