/*
 * Titles the nearby store list and reports its first load as finished when the base class has
 * handled the answer, whether it brought stores or an error.
 */
#include "MZRStoresSampleNearby.h"

#include "foundation/LocalizedStrings.h"

MZRStoresSampleNearby::MZRStoresSampleNearby(QObject* parent)
    : MZRStoreInfoGeoLocationTableViewController(platform::ui::TableView::Style::Plain, parent)
{
    setTitle(platform::localizedString(QStringLiteral("store_locator_nearby_stores_title")));
}

void MZRStoresSampleNearby::didFinishLoading(const Stores& stores, const platform::Error& error)
{
    MZRStoreInfoGeoLocationTableViewController::didFinishLoading(stores, error);
    m_loading = false;
    firstLoadDidFinish();
}
