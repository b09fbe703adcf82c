/*
 * Shows the store regions and, given a term, searches it once they have loaded. Loading ends with
 * the regions or with the search.
 */
#include "MZRStoresSampleRegions.h"

#include "ui/SearchBar.h"

MZRStoresSampleRegions::MZRStoresSampleRegions(const QString& searchTerm, QObject* parent)
    : MZRStoreRegionsTableViewController(platform::ui::TableView::Style::Plain, parent), m_searchTerm(searchTerm)
{
}

void MZRStoresSampleRegions::didFinishLoadingRegions(bool success)
{
    if (!m_loading)
        return;
    // After a failed load no search is started, so loading has to end here.
    if (!success || m_searchTerm.isEmpty()) {
        finish();
        return;
    }
    searchBar()->setText(m_searchTerm);
    searchBarTextDidChange(*searchBar(), m_searchTerm);
    searchBarSearchButtonClicked(*searchBar());
}

void MZRStoresSampleRegions::didFinishSearch(bool)
{
    // Later searches made by hand must not report again.
    if (m_loading)
        finish();
}

void MZRStoresSampleRegions::finish()
{
    m_loading = false;
    firstLoadDidFinish();
}
