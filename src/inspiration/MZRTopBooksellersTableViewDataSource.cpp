/*
 * Turns the bookseller array into numbered rows. The array data source underneath picks and fills
 * the cell under the identifier set in the constructor; the override here then adds what depends
 * on position, the rank and the arrow.
 */
#include "MZRTopBooksellersTableViewDataSource.h"

#include "MZRAppearance.h"
#include "MZRReviewer.h"
#include "MZRTopBooksellerTableViewCell.h"

#include "ui/DisclosureIndicatorView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

MZRTopBooksellersTableViewDataSource::MZRTopBooksellersTableViewDataSource()
{
    setCellReuseIdentifier(MZRTopBooksellerTableViewCell::mzr_defaultReuseidentifier());
}

std::shared_ptr<MZRReviewer> MZRTopBooksellersTableViewDataSource::booksellerAtRow(qsizetype row) const
{
    // A row outside the list, or an entry of another type, gives a null pointer, so callers check
    // the result.
    return displayData().value(row).value<std::shared_ptr<MZRReviewer>>();
}

platform::ui::TableViewCell* MZRTopBooksellersTableViewDataSource::cellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::TableViewCell* cell = MZRArrayTableViewDataSource::cellForRowAtIndexPath(tableView, indexPath);
    if (!cell)
        return cell;
    // Row 0 shows "1.". The rank is set on every call because a reused cell still carries the
    // number of its earlier row.
    if (auto* bookseller = qobject_cast<MZRTopBooksellerTableViewCell*>(cell))
        bookseller->rankLabel()->setText(QStringLiteral("%1.").arg(indexPath.row() + 1));
    // Every row, whatever its cell, ends in the arrow in the app's tint.
    cell->setAccessoryView(new platform::ui::DisclosureIndicatorView(MZRAppearance::sharedInstance().globalTintColor()));
    return cell;
}
