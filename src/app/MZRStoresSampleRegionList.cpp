/*
 * Loads the stores of one region into the list and reports the first load as finished on the
 * answer, with or without an error.
 */
#include "MZRStoresSampleRegionList.h"

#include "MZRStoreRegionInfo.h"

MZRStoresSampleRegionList::MZRStoresSampleRegionList(QObject* parent) : MZRStoreInfoTableViewController(platform::ui::TableView::Style::Plain, parent)
{
    setTitle(QStringLiteral("Nordrhein-Westfalen"));
}

void MZRStoresSampleRegionList::viewDidLoad()
{
    MZRStoreInfoTableViewController::viewDidLoad();
    auto region = std::make_shared<MZRStoreRegionInfo>();
    // The id is region 5 of the backend; the name repeats the screen's title.
    region->setRegionId(5);
    region->setName(title());
    reloadDataWithRegion(region);
}

void MZRStoresSampleRegionList::didFinishLoadingRegion(const platform::Error&)
{
    m_loading = false;
    firstLoadDidFinish();
}
