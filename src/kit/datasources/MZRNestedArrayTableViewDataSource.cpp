/*
 * Serves a table from a list of lists, choosing the cell identifier and the header title by
 * section. Counts and lookups read displayData() on each call, and a cell comes from
 * preparedCell(), given the row's object and its section's identifier. At least one identifier
 * must be set before the table asks for a cell.
 */
#include "MZRNestedArrayTableViewDataSource.h"

#include "MZRObjectEquality.h"

#include "ui/TableView.h"

using platform::ui::IndexPath;

QString MZRNestedArrayTableViewDataSource::cellReuseIdentifier() const
{
    return m_cellReuseIdentifierForSections.value(0);
}

void MZRNestedArrayTableViewDataSource::setCellReuseIdentifier(const QString& identifier)
{
    // Index 0 exists only once the list has an entry, hence the append. Later calls replace the
    // first entry alone: setting C on [A, B] gives [C, B].
    if (m_cellReuseIdentifierForSections.isEmpty())
        m_cellReuseIdentifierForSections.append(identifier);
    else
        m_cellReuseIdentifierForSections[0] = identifier;
}

QVariant MZRNestedArrayTableViewDataSource::objectForIndexPath(const IndexPath& indexPath) const
{
    // In builds without asserts, the value() calls below still turn a bad section or row into an
    // invalid QVariant.
    Q_ASSERT(indexPath.section() >= 0 && indexPath.section() < displayData().size());
    const QVariantList section = displayData().value(indexPath.section()).toList();
    Q_ASSERT(indexPath.row() >= 0 && indexPath.row() < section.size());
    return section.value(indexPath.row());
}

std::optional<IndexPath> MZRNestedArrayTableViewDataSource::indexPathForObject(const QVariant& object) const
{
    for (qsizetype section = 0; section < displayData().size(); ++section) {
        const qsizetype row = mzr_indexOfObject(displayData().at(section).toList(), object);
        if (row >= 0)
            return IndexPath::forRow(row, section);
    }
    return std::nullopt;
}

qsizetype MZRNestedArrayTableViewDataSource::numberOfSectionsInTableView(platform::ui::TableView& tableView)
{
    (void)tableView;
    return displayData().size();
}

qsizetype MZRNestedArrayTableViewDataSource::numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    return displayData().value(section).toList().size();
}

platform::ui::TableViewCell* MZRNestedArrayTableViewDataSource::cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                                      const IndexPath& indexPath)
{
    Q_ASSERT_X(!m_cellReuseIdentifierForSections.isEmpty(), "cellForRowAtIndexPath", "Need a cellReuseIdentifier");
    // With two identifiers, section 1 takes the second, and section 4 falls back to index 2 - 1 =
    // 1, the second again.
    const QString identifier = indexPath.section() < m_cellReuseIdentifierForSections.size()
                                   ? m_cellReuseIdentifierForSections.at(indexPath.section())
                                   : m_cellReuseIdentifierForSections.value(m_cellReuseIdentifierForSections.size() - 1);
    return preparedCell(tableView, identifier, indexPath, objectForIndexPath(indexPath));
}

QString MZRNestedArrayTableViewDataSource::titleForHeaderInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    // A section beyond the list of titles gets a null string, so the list may be shorter than the
    // number of sections.
    return m_titlesForSections.value(section);
}
