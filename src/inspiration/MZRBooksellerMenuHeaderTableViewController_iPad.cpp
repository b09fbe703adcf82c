/*
 * Adapts the bookseller menu to sit at the head of the tablet page's list. Once the base has built
 * its rows for the bookseller's name, the rows of the activities section are replaced by one
 * segmented row. A segment change is routed through didSelectRowAtIndexPath, which tells the
 * delegate the selected segment; other rows keep the base's behaviour. The table does not scroll
 * by itself.
 */
#include "MZRBooksellerMenuHeaderTableViewController_iPad.h"

#include "MZRSegmentedControlNavigationTableCellItem.h"

#include "foundation/LocalizedStrings.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {
// Set on the segmented item and compared in didSelectRowAtIndexPath; it is what tells that row
// from the others.
constexpr quint64 kSegmentedControlType = 9;
constexpr qsizetype kActivitiesSection = 1;
constexpr double kFooterHeight = 0.01;
} // namespace

MZRBooksellerMenuHeaderTableViewController_iPad::MZRBooksellerMenuHeaderTableViewController_iPad(
    platform::ui::NavigationController* navigationController, QObject* parent)
    : MZRBooksellerMenuTableViewController(parent), m_navigationController(navigationController)
{
}

MZRBooksellerMenuHeaderTableViewController_iPad::~MZRBooksellerMenuHeaderTableViewController_iPad() = default;

qint64 MZRBooksellerMenuHeaderTableViewController_iPad::selectedSegment() const
{
    return m_segmentedTableItem ? m_segmentedTableItem->selectedSegementIndex() : 0;
}

void MZRBooksellerMenuHeaderTableViewController_iPad::setDelegate(MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad* delegate)
{
    // Kept twice: m_delegate receives segment changes, while the base's delegate serves the
    // callbacks the base knows, such as the one after a reload.
    m_delegate = delegate;
    setControllerDelegate(delegate);
}

void MZRBooksellerMenuHeaderTableViewController_iPad::viewDidLoad()
{
    MZRBooksellerMenuTableViewController::viewDidLoad();
    // The page's list scrolls it away with the books.
    tableView()->setScrollEnabled(false);
    tableView()->setScrollsToTop(false);
}

void MZRBooksellerMenuHeaderTableViewController_iPad::fetchBooksellerNameIfNeeded()
{
    // Tests for null, not empty: an empty but non-null name counts as fetched and is not requested
    // again.
    if (booksellerName().isNull())
        fetchBooksellerName();
}

void MZRBooksellerMenuHeaderTableViewController_iPad::setUpNavigationItemsWithBooksellerName(const QString& name)
{
    MZRNavigationTableViewDataSource* source = navigationDataSource();
    // The rows are built once. A later call returns here, so it neither adds a second segmented
    // row nor loses the chosen segment.
    if (!source || source->hasNavigationItems())
        return;
    MZRBooksellerMenuTableViewController::setUpNavigationItemsWithBooksellerName(name);
    // The three lists become the segments of one row.
    for (const auto& item : source->navigationItemsInSection(kActivitiesSection))
        source->removeNavigationItemAtIndexPath(item->indexPath());
    m_segmentedTableItem = MZRSegmentedControlNavigationTableCellItem::navigationitemWithTitle(
        QString(), kSegmentedControlType, IndexPath::forRow(0, kActivitiesSection));
    // The order is fixed by the data source, which takes the segment's index as its source number:
    // 0 reading copies, 1 reviewed books, 2 review later.
    m_segmentedTableItem->setSegmentTitles({platform::localizedString(QStringLiteral("bookseller_menu_edit_option_reading_copies")),
                                            platform::localizedString(QStringLiteral("bookseller_menu_edit_option_reviewed_books")),
                                            platform::localizedString(QStringLiteral("bookseller_menu_edit_option_review_later"))});
    // The item holds this block and may outlive the controller, so the block keeps a weak pointer
    // and does nothing once the controller is gone.
    QPointer<MZRBooksellerMenuHeaderTableViewController_iPad> weakSelf(this);
    const IndexPath segmentedPath = m_segmentedTableItem->indexPath();
    m_segmentedTableItem->setSegmentedChangedBlock([weakSelf, segmentedPath](qint64) {
        if (weakSelf && weakSelf->isViewLoaded())
            weakSelf->didSelectRowAtIndexPath(*weakSelf->tableView(), segmentedPath);
    });
    source->addNavigationItem(m_segmentedTableItem);
    // The page shows the support note at its bottom instead.
    source->setFooterTextForSection(QString(), kActivitiesSection);
    // The rows were exchanged after the base's set-up, so the table has to read them again.
    reloadData();
}

std::optional<double> MZRBooksellerMenuHeaderTableViewController_iPad::heightForFooterInSection(TableView&, qsizetype)
{
    return kFooterHeight;
}

void MZRBooksellerMenuHeaderTableViewController_iPad::didSelectRowAtIndexPath(TableView& tableView,
                                                                              const IndexPath& indexPath)
{
    // Without a data source the item is null and the base decides. The segmented row returns even
    // when no delegate is set, so the base never handles it as an ordinary row.
    const auto item = navigationDataSource() ? navigationDataSource()->navigationItemForIndexPath(indexPath) : nullptr;
    if (item && item->type() == kSegmentedControlType) {
        if (m_delegate)
            m_delegate->headerViewController(*this, selectedSegment());
        return;
    }
    MZRBooksellerMenuTableViewController::didSelectRowAtIndexPath(tableView, indexPath);
}
