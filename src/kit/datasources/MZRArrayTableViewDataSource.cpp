/*
 * Serves a one-section table from a list, with the row number as the index. For each row the table
 * asks for, cellForRowAtIndexPath picks an identifier, looks up the object and hands both to
 * preparedCell, which dequeues the cell and lets it fill itself. An identifier stored for a path
 * wins over the common one. Stored identifiers belong to paths, not objects, so they stay where
 * they are when the list is replaced.
 */
#include "MZRArrayTableViewDataSource.h"

#include "MZRObjectEquality.h"
#include "MZRTableViewCell.h"

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using platform::ui::IndexPath;

QVariant MZRArrayTableViewDataSource::objectForIndexPath(const IndexPath& indexPath) const
{
    // With asserts compiled out, value() below returns an invalid QVariant for a row outside the
    // list.
    Q_ASSERT(indexPath.row() >= 0 && indexPath.row() < m_displayData.size());
    return m_displayData.value(indexPath.row());
}

std::optional<IndexPath> MZRArrayTableViewDataSource::indexPathForObject(const QVariant& object) const
{
    const qsizetype row = mzr_indexOfObject(m_displayData, object);
    if (row < 0)
        return std::nullopt;
    return IndexPath::forRow(row, 0);
}

void MZRArrayTableViewDataSource::setCellReuseIdentifier(const QString& identifier, const IndexPath& indexPath)
{
    Q_ASSERT_X(!identifier.isEmpty(), "setCellReuseIdentifier", "Need a cellReuseIdentifier");
    Q_ASSERT_X(!indexPath.isEmpty(), "setCellReuseIdentifier", "Need indexPath");
    if (!m_cellReuseIdentifierStorage)
        m_cellReuseIdentifierStorage = std::make_unique<QHash<IndexPath, QString>>();
    // A second call for the same path replaces its identifier.
    m_cellReuseIdentifierStorage->insert(indexPath, identifier);
}

QString MZRArrayTableViewDataSource::cellReuseIdentifierForIndexPath(const IndexPath& indexPath) const
{
    if (m_cellReuseIdentifierStorage) {
        // Looks up without inserting, so asking about a row adds no entry.
        const auto stored = m_cellReuseIdentifierStorage->constFind(indexPath);
        if (stored != m_cellReuseIdentifierStorage->constEnd())
            return *stored;
    }
    return cellReuseIdentifier();
}

qsizetype MZRArrayTableViewDataSource::numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section)
{
    (void)tableView;
    (void)section;
    return m_displayData.size();
}

platform::ui::TableViewCell* MZRArrayTableViewDataSource::cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                                const IndexPath& indexPath)
{
    return preparedCell(tableView, cellReuseIdentifierForIndexPath(indexPath), indexPath, objectForIndexPath(indexPath));
}

platform::ui::TableViewCell* MZRArrayTableViewDataSource::preparedCell(platform::ui::TableView& tableView,
                                                                       const QString& identifier,
                                                                       const IndexPath& indexPath, const QVariant& object)
{
    platform::ui::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier, indexPath);
    // A cell that is not an MZRTableViewCell is returned unfilled.
    if (auto* preparing = dynamic_cast<MZRTableViewCell*>(cell))
        preparing->prepareWithObject(object);
    return cell;
}
