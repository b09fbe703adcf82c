/*
 * Turns a flat list of shared items into the sections, rows and cells a table asks for. Lookups
 * scan the list by the index path held in the item, so moving a row means changing its item's
 * path. A cell comes from the table's pool or from the factory and is then handed its item, while
 * header and footer texts sit in maps keyed by section. Nothing here tells the table to reload, so
 * that is left to whoever changes the items or texts.
 */
#include "MZRNavigationTableViewDataSource.h"

#include "MZRNavigationTableViewCell.h"
#include "MZRNavigationTableViewCellFactory.h"
#include "MZRSegmentedControlNavigationTableCellItem.h"
#include "MZRTableViewCell.h"

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QSet>

#include <algorithm>

using platform::ui::IndexPath;

namespace {

constexpr quint64 kSegmentedControlType = 9;
constexpr quint64 kTickedTenantType = 6;

// Null and empty differ here: an empty but non-null string is stored as an entry, a null one takes
// the entry away.
void storeOrRemove(QMap<qsizetype, QString>& texts, const QString& text, qsizetype section)
{
    if (text.isNull())
        texts.remove(section);
    else
        texts.insert(section, text);
}

} // namespace

MZRNavigationTableViewDataSource::MZRNavigationTableViewDataSource(const MZRNavigationTableViewCellFactory* cellFactory)
    : m_cellFactory(cellFactory ? cellFactory : &MZRNavigationTableViewCell::cellFactory())
{
}

MZRNavigationTableViewDataSource::Item
MZRNavigationTableViewDataSource::addNavigationItemWithTitle(const QString& title, quint64 type, qsizetype section)
{
    // The next row is the highest one in the section plus one, not the item count, so items added
    // with their own paths are respected: rows 0, 1 and 4 give 5, and an empty section gives 0.
    qsizetype row = 0;
    for (const Item& item : std::as_const(m_navigationItems)) {
        if (item->indexPath().section() == section)
            row = std::max(row, item->indexPath().row() + 1);
    }
    const IndexPath indexPath = IndexPath::forRow(row, section);
    // Type 9 needs the subclass, because the segmented cell finds its titles by a dynamic cast and
    // leaves its control alone when given a plain item.
    Item item = type == kSegmentedControlType
                    ? Item(MZRSegmentedControlNavigationTableCellItem::navigationitemWithTitle(title, type, indexPath))
                    : MZRNavigationTableCellItem::navigationitemWithTitle(title, type, indexPath);
    // The list and the caller share this item, so settings made on it later show when its row is
    // next prepared.
    m_navigationItems.append(item);
    return item;
}

// The item must already carry its index path, as none is assigned here. Should two items have the
// same path, lookups find the one inserted first.
void MZRNavigationTableViewDataSource::addNavigationItem(const Item& item)
{
    Q_ASSERT(item);
    m_navigationItems.append(item);
}

QList<MZRNavigationTableViewDataSource::Item>
MZRNavigationTableViewDataSource::navigationItemsInSection(qsizetype section) const
{
    QList<Item> items;
    for (const Item& item : m_navigationItems) {
        if (item->indexPath().section() == section)
            items.append(item);
    }
    return items;
}

MZRNavigationTableViewDataSource::Item
MZRNavigationTableViewDataSource::navigationItemForIndexPath(const IndexPath& indexPath) const
{
    for (const Item& item : m_navigationItems) {
        if (item->indexPath().section() == indexPath.section() && item->indexPath().row() == indexPath.row())
            return item;
    }
    return nullptr;
}

QList<MZRNavigationTableViewDataSource::Item>
MZRNavigationTableViewDataSource::navigationItemsWithType(quint64 type) const
{
    QList<Item> items;
    for (const Item& item : m_navigationItems) {
        if (item->type() == type)
            items.append(item);
    }
    return items;
}

void MZRNavigationTableViewDataSource::updateTableItem(const Item& item)
{
    // The new item's own path decides which one it replaces. The list position is kept, and a path
    // without an item leaves the list as it was.
    const Item standing = navigationItemForIndexPath(item->indexPath());
    if (!standing)
        return;
    m_navigationItems[m_navigationItems.indexOf(standing)] = item;
}

void MZRNavigationTableViewDataSource::removeNavigationItemAtIndexPath(const IndexPath& indexPath)
{
    // This pointer keeps the item alive until the method ends, even if the list held the last
    // other reference.
    const Item removed = navigationItemForIndexPath(indexPath);
    if (!removed)
        return;
    m_navigationItems.removeOne(removed);
    // The row count is the number of items in the section, so a gap would leave the table asking
    // for a row without an item. Removing row 1 of rows 0 to 3 turns row 2 into 1 and row 3 into
    // 2; other sections keep their paths.
    for (const Item& item : std::as_const(m_navigationItems)) {
        const IndexPath path = item->indexPath();
        if (path.section() == indexPath.section() && path.row() > indexPath.row())
            item->setIndexPath(IndexPath::forRow(path.row() - 1, path.section()));
    }
}

void MZRNavigationTableViewDataSource::setTitleForSection(const QString& title, qsizetype section)
{
    storeOrRemove(m_sectionTitles, title, section);
}

void MZRNavigationTableViewDataSource::setFooterTextForSection(const QString& text, qsizetype section)
{
    storeOrRemove(m_footerTexts, text, section);
}

// The cell factory stays, so the data source can be filled again at once.
void MZRNavigationTableViewDataSource::clearNavigation()
{
    m_navigationItems.clear();
    m_footerTexts.clear();
    m_sectionTitles.clear();
}

qsizetype MZRNavigationTableViewDataSource::numberOfSectionsInTableView(platform::ui::TableView& tableView)
{
    (void)tableView;
    QSet<qsizetype> sections;
    for (const Item& item : std::as_const(m_navigationItems))
        sections.insert(item->indexPath().section());
    // Distinct sections are counted, so the items' sections should run from 0 without gaps: items
    // in 0, 1 and 1 give 2. An empty list still reports one section, and a title or footer alone
    // adds none.
    return std::max<qsizetype>(1, sections.size());
}

qsizetype MZRNavigationTableViewDataSource::numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    return navigationItemsInSection(section).size();
}

platform::ui::TableViewCell* MZRNavigationTableViewDataSource::cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                                     const IndexPath& indexPath)
{
    const Item item = navigationItemForIndexPath(indexPath);
    // Debug builds stop here when the rows and the items disagree; with asserts off the table gets
    // nullptr.
    Q_ASSERT_X(item, "cellForRowAtIndexPath", "no navigation item at the path");
    if (!item)
        return nullptr;
    platform::ui::TableViewCell* cell = cellForNavigationTableType(item->type(), tableView);
    // The cast gives nullptr both for a missing cell and for a cell of another class, which is
    // then returned without being prepared.
    if (auto* preparing = dynamic_cast<MZRTableViewCell*>(cell))
        preparing->prepareWithObject(QVariant::fromValue(item));
    // The item's flag wins over the table's selection, in both directions. The table is only
    // called when the two differ, and rows of other types keep whatever selection the table has.
    if (item->type() == kTickedTenantType
        && item->selected() != tableView.indexPathsForSelectedRows().contains(indexPath)) {
        if (item->selected())
            tableView.selectRowAtIndexPath(indexPath);
        else
            tableView.deselectRowAtIndexPath(indexPath);
    }
    return cell;
}

QString MZRNavigationTableViewDataSource::titleForHeaderInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    // A section without an entry gives a null string, the map's default value.
    return m_sectionTitles.value(section);
}

QString MZRNavigationTableViewDataSource::titleForFooterInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    return m_footerTexts.value(section);
}

platform::ui::TableViewCell* MZRNavigationTableViewDataSource::cellForNavigationTableType(
    quint64 type, platform::ui::TableView& tableView) const
{
    Q_ASSERT_X(m_cellFactory, "cellForNavigationTableType", "Need a cell factory");
    // The constructor replaces a null factory, but setCellFactory stores what it gets, so null can
    // still arrive here.
    if (!m_cellFactory)
        return nullptr;
    if (platform::ui::TableViewCell* pooled =
            tableView.dequeueReusableCellWithIdentifier(m_cellFactory->resuseIdentifierForType(type)))
        return pooled;
    // The factory returns nullptr for a type above 9, so callers have to expect a null cell.
    return m_cellFactory->navigationTableViewCellWithType(type);
}
