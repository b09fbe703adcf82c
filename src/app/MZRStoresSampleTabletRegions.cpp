/*
 * Once the base class has loaded, selects menu row 1 of section 0, then itself calls the handler
 * for that choice.
 */
#include "MZRStoresSampleTabletRegions.h"

MZRStoresSampleTabletRegions::MZRStoresSampleTabletRegions(QObject* parent) : MZRStoreLocatorViewController_iPad(parent) {}

void MZRStoresSampleTabletRegions::viewDidLoad()
{
    MZRStoreLocatorViewController_iPad::viewDidLoad();
    menuViewController()->tableView()->selectRowAtIndexPath(platform::ui::IndexPath::forRow(1, 0));
    didSelectNavigationItem(menuViewController(), 1);
}
