/*
 * Opens the tablet store locator in the state its `Look` describes. `viewDidLoad` chooses the pane
 * and, if asked, a main store; the search or the region follows when the shown pane reports its
 * first load. The end of loading is then reported once no request is running.
 */
#include "MZRStoresSampleTabletLocator.h"

#include "MZRBackendService.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRRequestsSettled.h"
#include "MZRStoreInfo.h"
#include "MZRStoreRegionInfo.h"

#include "ui/SearchBar.h"
#include "ui/TableView.h"

MZRStoresSampleTabletLocator::MZRStoresSampleTabletLocator(Look look, QObject* parent)
    : MZRStoreLocatorViewController_iPad(parent), m_look(std::move(look))
{
}

void MZRStoresSampleTabletLocator::viewDidLoad()
{
    MZRStoreLocatorViewController_iPad::viewDidLoad();
    // Pane 0 needs no selection here. For another pane the menu row is selected and the navigation
    // callback is called with the same index, so that menu and pane agree.
    if (m_look.item != 0) {
        menuViewController()->tableView()->selectRowAtIndexPath(platform::ui::IndexPath::forRow(int(m_look.item), 0));
        didSelectNavigationItem(menuViewController(), m_look.item);
    }
    // A main store already chosen is kept. The callback does not use this screen, so the choice is
    // stored even if the screen has gone.
    if (m_look.withMainStore && !MZRStoreInfo::mainStore()) {
        MZRBackendService::storeInformationForStoreId(
            QStringLiteral("4711"), [](const std::shared_ptr<MZRStoreInfo>& store, const platform::Error&) {
                if (store)
                    MZRBackendService::setMainStoreAndNotify(store);
            });
    }
}

void MZRStoresSampleTabletLocator::shownPaneDidFinishFirstLoad()
{
    MZRStoreRegionsTableViewController* regions = regionsViewController();
    // The search needs the all-stores pane, so a look with another item skips it.
    if (m_look.item == 1 && regions && !m_look.searchTerm.isEmpty()) {
        platform::ui::SearchBar* bar = regions->searchBar();
        bar->setText(m_look.searchTerm);
        regions->searchBarTextDidChange(*bar, m_look.searchTerm);
        regions->searchBarSearchButtonClicked(*bar);
    }
    if (m_look.item == 1 && m_look.regionId != 0)
        openRegion();
    finishWhenSettled();
}

// Finds the region's row by its id and selects it through the table's own callback. If no row
// matches, nothing opens and the wait for requests goes on as usual.
void MZRStoresSampleTabletLocator::openRegion()
{
    MZRStoreRegionsTableViewController* regions = regionsViewController();
    const QVariantList sections = regions->dataSource()->displayData();
    for (qsizetype section = 0; section < sections.size(); ++section) {
        const QVariantList rows = sections[section].toList();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const auto region = rows[row].value<std::shared_ptr<MZRStoreRegionInfo>>();
            // A row holding something other than a region converts to a null pointer and is passed
            // over.
            if (region && region->regionId().toLongLong() == m_look.regionId) {
                regions->didSelectRowAtIndexPath(*regions->tableView(),
                                                 platform::ui::IndexPath::forRow(int(row), int(section)));
                return;
            }
        }
    }
}

void MZRStoresSampleTabletLocator::finishWhenSettled()
{
    // The pane may report more than once; one wait at a time is enough.
    if (m_waiting)
        return;
    m_waiting = true;
    // The search, the region's stores and the main store answer on their own time: the
    // picture waits until nothing is on its way.
    mzr_whenRequestsHaveSettled(this, [this] {
        m_waiting = false;
        finish();
    });
}

void MZRStoresSampleTabletLocator::finish()
{
    m_loading = false;
    firstLoadDidFinish();
}
