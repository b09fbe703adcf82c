/*
 * Runs the store locator's start list: a header with the main store or a prompt, and two rows that
 * lead to the nearby stores and to the regions. The controller is the table's data source and
 * delegate and also the header's delegate, so a tap on the prompt ends in the same code as a tap
 * on the nearby row. While the list is on screen it observes main store changes; each one runs
 * updateMainStoreInfo, which reloads the rows, refills the header and sizes it anew.
 */
#include "MZRStoreLocatorTableViewController.h"

#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreLocatorHeaderView.h"
#include "MZRStoreRegionsTableViewController.h"
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"

#include <limits>

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

QString cellIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRWebShopSubcategoryTableViewCell>();
}

} // namespace

MZRStoreLocatorTableViewController::MZRStoreLocatorTableViewController(TableView::Style style, QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
}

MZRStoreLocatorTableViewController::~MZRStoreLocatorTableViewController()
{
    // The observer's lambda holds a bare `this`, so it must not outlive the controller, even if
    // that is destroyed without having disappeared first.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRStoreLocatorTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    TableView* table = tableView();
    table->setDataSource(this);
    table->setDelegate(this);
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(gvk_colorWithName(QStringLiteral("CMNavL")));
    // Must come before the first row is asked for, as cellForRowAtIndexPath dequeues by this
    // identifier.
    table->registerCellClass<MZRWebShopSubcategoryTableViewCell>(cellIdentifier());
    // The header is only made here. It gets its store and its place in the table in
    // updateMainStoreInfo, when the view is about to appear.
    m_headerView = MZRStoreLocatorHeaderView::headerView();
    m_headerView->setDelegate(this);
}

void MZRStoreLocatorTableViewController::viewWillAppear(bool animated)
{
    MZRBaseTableViewController::viewWillAppear(animated);
    // Reads the main store directly, because changes made while the list was off screen were not
    // observed.
    updateMainStoreInfo();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Appearing twice without a disappearance between must not add a second observer, which would
    // run each update twice.
    if (!center.hasObserver(this, MZRMainStoreChangeNotification))
        center.addObserver(this, MZRMainStoreChangeNotification,
                           [this](const platform::Notification& notification) { mainStoreChangedNotification(notification); });
    MZRBackendService::updateMainStoreMetadataIfTimeIntervalPassed(kMainStoreRefreshInterval);
}

void MZRStoreLocatorTableViewController::viewDidAppear(bool animated)
{
    MZRBaseTableViewController::viewDidAppear(animated);
    // The table's width may have changed since viewWillAppear, and the header's height follows the
    // width.
    updateTableHeaderLayout();
}

void MZRStoreLocatorTableViewController::viewWillDisappear(bool animated)
{
    MZRBaseTableViewController::viewWillDisappear(animated);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRStoreLocatorTableViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                  platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseTableViewController::viewWillTransitionToSize(size, coordinator);
    // The animation block may run after the controller is gone, hence the weak pointer.
    QPointer<MZRStoreLocatorTableViewController> self(this);
    coordinator.animateAlongsideTransition([self] {
        if (self)
            self->updateTableHeaderLayout();
    });
}

void MZRStoreLocatorTableViewController::mainStoreChangedNotification(const platform::Notification&)
{
    updateMainStoreInfo();
}

void MZRStoreLocatorTableViewController::updateMainStoreInfo()
{
    TableView* table = tableView();
    // Reloading drops the selection, so it is read before and put back after. No selection gives
    // an empty path, which is skipped.
    const IndexPath selected = table->indexPathForSelectedRow();
    table->reloadData();
    if (!selected.isEmpty())
        table->selectRowAtIndexPath(selected, false, TableView::ScrollPositionCenteredVertically);
    // Needs the header made in viewDidLoad. The store must be set before the layout, since it
    // decides which part is visible and so the height.
    m_headerView->setMainStoreInfo(MZRStoreInfo::mainStore());
    updateTableHeaderLayout();
}

void MZRStoreLocatorTableViewController::updateTableHeaderLayout()
{
    // A size change can arrive before viewDidLoad has made the header.
    if (!m_headerView)
        return;
    TableView* table = tableView();
    const double width = table->frame().width();
    // Only the width counts; the huge height merely says that there is no limit.
    const QSizeF size = m_headerView->sizeThatFits(QSizeF(width, std::numeric_limits<double>::max()));
    m_headerView->setFrame(QRectF(QPointF(0, 0), size));
    // Places the subviews at once, so the header is complete when the table takes it.
    m_headerView->layoutIfNeeded();
    // Given again, the table takes the new height.
    table->setTableHeaderView(m_headerView);
}

void MZRStoreLocatorTableViewController::configureCellForNavigationItem(platform::ui::TableViewCell& cell, qsizetype item)
{
    // An item other than the two known ones gets an empty title, which also clears the text of a
    // reused cell.
    QString title;
    if (item == NearbyStores)
        title = platform::localizedString(QStringLiteral("store_locator_nearby_stores_title"));
    else if (item == Regions)
        title = platform::localizedString(QStringLiteral("store_locator_regions_title"));
    cell.textLabel()->setText(title);
}

void MZRStoreLocatorTableViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    tableView()->setContentInset(insets);
}

void MZRStoreLocatorTableViewController::storeLocatorHeaderViewTapedMainStoreSelector(MZRStoreLocatorHeaderView&)
{
    // The prompt is a shortcut to the nearby list. The row is selected without animation and then
    // handled by a direct call, just as if the user had tapped it.
    const IndexPath nearby = IndexPath::forRow(NearbyStores, 0);
    tableView()->selectRowAtIndexPath(nearby, false, TableView::ScrollPositionCenteredVertically);
    didSelectRowAtIndexPath(*tableView(), nearby);
}

qsizetype MZRStoreLocatorTableViewController::numberOfRowsInSection(TableView&, qsizetype)
{
    // Must match the items handled in configureCellForNavigationItem and didSelectRowAtIndexPath;
    // a new item needs all three changed.
    return 2;
}

platform::ui::TableViewCell* MZRStoreLocatorTableViewController::cellForRowAtIndexPath(TableView& tableView,
                                                                                       const IndexPath& indexPath)
{
    platform::ui::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(cellIdentifier(), indexPath);
    configureCellForNavigationItem(*cell, indexPath.row());
    return cell;
}

void MZRStoreLocatorTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Deselects first, so the row is not still marked when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, false);
    // Stays null for an unknown row, and then nothing is pushed.
    MZRBaseTableViewController* list = nullptr;
    if (indexPath.row() == Regions) {
        auto* regions = new MZRStoreRegionsTableViewController(TableView::Style::Plain);
        regions->setTitle(platform::localizedString(QStringLiteral("store_locator_regions_title")));
        list = regions;
    } else if (indexPath.row() == NearbyStores) {
        auto* nearby = new MZRStoreInfoGeoLocationTableViewController(TableView::Style::Plain);
        nearby->setTitle(platform::localizedString(QStringLiteral("store_locator_nearby_stores_title")));
        // Set before the push, so the list comes up without the legend in its footer.
        nearby->setHasLegendInFooter(false);
        list = nearby;
    }
    // Without a navigation controller the new list has nowhere to go and is deleted here; for an
    // unknown row the delete gets null and does nothing.
    if (list && navigationController())
        navigationController()->pushViewController(list, true);
    else
        delete list;
}
