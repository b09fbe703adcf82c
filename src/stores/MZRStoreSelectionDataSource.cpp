/*
 * Feeds the store picker's table and looks up, per store, whether the reference article is
 * available there. Building a store cell reads the kept answers first; a store without an entry is
 * marked as being checked and a request goes out, whose answer lands in the same hash and in the
 * visible cells of that store. Replacing store rows empties the hash and raises a generation
 * number, and an answer carrying an older number is ignored. Cells, hash and requests are matched
 * by the text of the store id, not by row position, so rows may move without mixing up answers.
 */
#include "MZRStoreSelectionDataSource.h"

#include "MZRBackendService.h"
#include "MZRJSONMapping.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRStoreSelectionTableViewCell.h"
#include "MZRUtils.h"

#include "ui/TableView.h"

#include <algorithm>

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

// The key of the kept answers. Going through a whole number gives one spelling per store: an id
// held as the text "0042" and one held as 42 both become "42". A store without an id gives an
// empty text.
QString storeIdText(const MZRStoreInfo& store)
{
    return store.storeId().isValid() ? QString::number(store.storeId().toLongLong()) : QString();
}

} // namespace

MZRStoreSelectionDataSource::MZRStoreSelectionDataSource(std::shared_ptr<MZRShopArticle> referenceArticle)
    : m_referenceArticle(std::move(referenceArticle))
{
}

MZRStoreSelectionDataSource::~MZRStoreSelectionDataSource()
{
    *m_alive = false;
}

void MZRStoreSelectionDataSource::setDisplayData(const QVariantList& data)
{
    // The inherited version stores the rows without touching the answers; setRowsOfSection relies
    // on that difference when it calls it directly.
    MZRNestedArrayTableViewDataSource::setDisplayData(data);
    m_availabilities.clear();
    ++m_generation;
}

void MZRStoreSelectionDataSource::setRowsOfSection(qsizetype section, const QVariantList& rows)
{
    // Works on a copy of the sections and hands the whole list back. The section must not be
    // negative; a higher one than present is filled up to, so section 1 on an empty list first
    // makes two empty sections.
    QVariantList data = displayData();
    while (data.size() <= section)
        data.append(QVariant(QVariantList()));
    const QVariantList old = data.at(section).toList();
    const auto holdsStores = [](const QVariantList& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const QVariant& row) { return row.value<std::shared_ptr<MZRStoreInfo>>() != nullptr; });
    };
    data[section] = QVariant(rows);
    // Old and new rows both count: taking stores away by setting an empty list must also drop
    // answers that are still on their way.
    if (holdsStores(old) || holdsStores(rows)) {
        setDisplayData(data);
        return;
    }
    MZRNestedArrayTableViewDataSource::setDisplayData(data);
}

qsizetype MZRStoreSelectionDataSource::numberOfRowsOfSection(qsizetype section) const
{
    return section >= 0 && section < displayData().size() ? displayData().at(section).toList().size() : 0;
}

QString MZRStoreSelectionDataSource::storeIdAt(const IndexPath& indexPath) const
{
    const auto store = objectForIndexPath(indexPath).value<std::shared_ptr<MZRStoreInfo>>();
    return store ? storeIdText(*store) : QString();
}

platform::ui::TableViewCell* MZRStoreSelectionDataSource::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    platform::ui::TableViewCell* cell = MZRNestedArrayTableViewDataSource::cellForRowAtIndexPath(tableView, indexPath);
    auto* storeCell = qobject_cast<MZRStoreSelectionTableViewCell*>(cell);
    if (!storeCell || !storeCell->storeInfo())
        return cell;
    // Cells are reused, so the flag is set in both directions: a cell shown without an article
    // must hide its icon.
    storeCell->setDisplayAvailability(m_referenceArticle != nullptr);
    if (!m_referenceArticle)
        return cell;
    const QString storeId = storeIdText(*storeCell->storeInfo());
    if (m_availabilities.contains(storeId)) {
        storeCell->setAvailability(m_availabilities.value(storeId));
    } else {
        checkAvailabilityOfArticleAtIndexPath(indexPath, storeId, tableView);
        // The cell being built may not be among the table's visible cells yet, so it is told
        // directly as well.
        storeCell->setAvailability(MZRStoreSelectionTableViewCell::kAvailabilityChecking);
    }
    return cell;
}

void MZRStoreSelectionDataSource::checkAvailabilityOfArticleAtIndexPath(const IndexPath&, const QString& storeId,
                                                                        TableView& tableView)
{
    if (!m_referenceArticle)
        return;
    // Cached as "checking" at once: the row shown again meanwhile sends nothing more.
    setAvailabilityForStore(MZRStoreSelectionTableViewCell::kAvailabilityChecking, storeId, &tableView);
    // The answer may come after this data source is gone. The weak pointer expires together with
    // m_alive and is tested before a member is read.
    std::weak_ptr<bool> alive = m_alive;
    QPointer<TableView> table(&tableView);
    const quint64 generation = m_generation;
    MZRBackendService::availabilityOfArticleWithId(
        // An article without an id is asked nothing and reads "no statement", as on its page;
        // "0" would be asked and could read "available".
        mzr_number::integerText(m_referenceArticle->artikelId()), m_referenceArticle->ean(), storeId,
        [this, alive, table, generation, storeId](int availability, const QVariant&, const platform::Error& error) {
            // Gone, or the rows were replaced since: the answer belongs to no row now.
            if (alive.expired() || generation != m_generation)
                return;
            // A failed request is kept like an answer, so the store is not asked again until its
            // rows are replaced.
            const uint shown = error ? uint(MZRStoreAvailabilityUnknown) : uint(availability);
            setAvailabilityForStore(shown, storeId, table.data());
        });
}

void MZRStoreSelectionDataSource::setAvailability(uint availability, const IndexPath& indexPath, TableView& tableView)
{
    const QString storeId = storeIdAt(indexPath);
    if (!storeId.isEmpty())
        setAvailabilityForStore(availability, storeId, &tableView);
}

void MZRStoreSelectionDataSource::setAvailabilityForStore(uint availability, const QString& storeId, TableView* tableView)
{
    // Kept before the table is looked at: a row that is off screen, or a table that has gone,
    // still finds the value when its cell is next built.
    m_availabilities.insert(storeId, availability);
    if (!tableView)
        return;
    for (platform::ui::TableViewCell* cell : tableView->visibleCells()) {
        auto* storeCell = qobject_cast<MZRStoreSelectionTableViewCell*>(cell);
        if (storeCell && storeCell->storeInfo() && storeIdText(*storeCell->storeInfo()) == storeId)
            storeCell->setAvailability(availability);
    }
}

uint MZRStoreSelectionDataSource::availabilityForIndexPath(const IndexPath& indexPath) const
{
    // Gives 0 for a row without an entry, so use hasAvailabilityForIndexPath to learn whether
    // there is one. A store still being checked does have one.
    return m_availabilities.value(storeIdAt(indexPath), 0);
}

bool MZRStoreSelectionDataSource::hasAvailabilityForIndexPath(const IndexPath& indexPath) const
{
    const QString storeId = storeIdAt(indexPath);
    return !storeId.isEmpty() && m_availabilities.contains(storeId);
}
