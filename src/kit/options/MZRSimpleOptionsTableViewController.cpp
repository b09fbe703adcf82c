/*
 * Shows one list of options and keeps the choice as a set of checked row numbers. Keys are turned
 * into rows in the constructor and back into keys by currentSelectedOptions, which is what the
 * change block receives. A tap updates the set, redraws the affected rows, reports the choice and,
 * for a single choice, leaves the list through closeModalOrPop. The optional header title adds one
 * row height, both to the table and to the height the sheet asks for.
 */
#include "MZRSimpleOptionsTableViewController.h"

#include "GVKTheming.h"
#include "MZRSimpleOptionsTableViewCell.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewHeaderFooterView.h"

#include <QPointer>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

MZRSimpleOptionsTableViewController::MZRSimpleOptionsTableViewController(const Options& options,
                                                                         const QSet<QString>& selectedOptions,
                                                                         const QHash<QString, QString>& detailTexts,
                                                                         qsizetype minLines, qsizetype maxLines,
                                                                         QObject* parent)
    : MZRBaseOptionsTableViewController(options, minLines, maxLines, parent)
    , m_detailTexts(detailTexts)
{
    for (const QString& key : selectedOptions) {
        // With options a, b, c and selected keys c and x, only row 2 is checked; x has no index
        // and is dropped.
        const qsizetype row = options.indexOfKey(key);
        if (row >= 0)
            m_checkedRows.insert(row);
    }
}

void MZRSimpleOptionsTableViewController::viewDidLoad()
{
    MZRBaseOptionsTableViewController::viewDidLoad();
    tableView()->setTintColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
}

double MZRSimpleOptionsTableViewController::heightForCurrentContent() const
{
    const double height = MZRBaseOptionsTableViewController::heightForCurrentContent();
    // Must agree with heightForHeaderInSection, or the sheet would be a row too short or too tall.
    return m_headerTitle.isEmpty() ? height : height + kRowHeight;
}

QSet<QString> MZRSimpleOptionsTableViewController::currentSelectedOptions() const
{
    QSet<QString> keys;
    for (qsizetype row : m_checkedRows) {
        // A row past the end of the options has no key and is left out.
        if (row < options().count())
            keys.insert(options().keyAtIndex(row));
    }
    return keys;
}

void MZRSimpleOptionsTableViewController::updatePreferredContentSizeOnAppearing()
{
    setPreferredContentSize(QSizeF(view()->frame().width(), heightForCurrentContent()));
}

TableViewCell* MZRSimpleOptionsTableViewController::cellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath)
{
    TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(MZRCheckmarkCellIdentifier);
    // Created under the identifier asked for above, so the table can hand it out again.
    if (!cell)
        cell = new MZRSimpleOptionsTableViewCell(TableViewCell::Style::Value1, MZRCheckmarkCellIdentifier);
    configureCell(*cell, indexPath);
    return cell;
}

void MZRSimpleOptionsTableViewController::configureCell(TableViewCell& cell, const IndexPath& indexPath)
{
    const qsizetype row = indexPath.row();
    if (row < 0 || row >= options().count())
        return;
    // Always with a detail, empty for a row without one: a reused cell would keep the last.
    const QVariantList content{options().objectAtIndex(row), m_detailTexts.value(options().keyAtIndex(row))};
    auto* optionCell = dynamic_cast<MZRBaseTableViewCell*>(&cell);
    if (!optionCell)
        return;
    optionCell->prepareWithObject(content);
    // Every branch sets an accessory, None included, because a reused cell may still carry another
    // row's checkmark.
    if (m_navigationMode)
        optionCell->setCellAccessory(MZRBaseTableViewCell::DisclosureArrow);
    else
        optionCell->setCellAccessory(m_checkedRows.contains(row) ? MZRBaseTableViewCell::Checkmark
                                                                 : MZRBaseTableViewCell::None);
}

platform::ui::View* MZRSimpleOptionsTableViewController::viewForHeaderInSection(TableView& tableView, qsizetype section)
{
    if (section != 0 || m_headerTitle.isEmpty())
        return nullptr;
    platform::ui::View* header = nullptr;
    if (m_headerViewMaker) {
        header = m_headerViewMaker(m_headerTitle);
    } else {
        auto* plain = new platform::ui::TableViewHeaderFooterView;
        plain->textLabel()->setText(m_headerTitle);
        header = plain;
    }
    // Made by the maker or here, the header gets the same frame: the table's width and one row
    // height.
    if (header)
        header->setFrame(QRectF(0, 0, tableView.bounds().width(), kRowHeight));
    return header;
}

std::optional<double> MZRSimpleOptionsTableViewController::heightForHeaderInSection(TableView& tableView,
                                                                                   qsizetype section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return m_headerTitle.isEmpty() ? 0 : kRowHeight;
}

void MZRSimpleOptionsTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const qsizetype row = indexPath.row();
    QList<IndexPath> refresh{indexPath};
    if (m_allowsMultipleSelection) {
        // remove() returns false for a row that was not checked, so a tap toggles: the row is
        // either taken out or put in.
        if (!m_checkedRows.remove(row))
            m_checkedRows.insert(row);
    } else {
        // Rows losing their checkmark need a redraw too. With row 1 checked, a tap on row 3
        // refreshes 3 and 1 and leaves only 3 checked; a tap on row 1 again refreshes it once and
        // keeps it checked.
        for (qsizetype checked : std::as_const(m_checkedRows)) {
            if (checked != row)
                refresh.append(IndexPath::forRow(checked, 0));
        }
        m_checkedRows.clear();
        m_checkedRows.insert(row);
    }
    // Comes after the set is updated, since configureCell reads the checkmarks from it.
    tableView.reloadRowsAtIndexPaths(refresh);
    // The change block may delete the list, so the guard is checked before any member is touched
    // again. The choice is reported before the list starts to close.
    QPointer<MZRSimpleOptionsTableViewController> self(this);
    if (m_optionsChangedBlock)
        m_optionsChangedBlock(currentSelectedOptions());
    if (self && !m_allowsMultipleSelection)
        closeModalOrPop();
}

void MZRSimpleOptionsTableViewController::closeModalOrPop()
{
    // In a popover the caller's block closes the popover.
    if (m_inPopover)
        return;
    // The popover test has to come first, because a list counts as modal by default. A list that
    // is neither modal nor in a navigation controller stays where it is.
    if (isModal())
        close();
    else if (platform::ui::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
