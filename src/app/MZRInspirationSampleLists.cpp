/*
 * Registers a subclass of the top booksellers table under the base class's name and reports its
 * first data reload as the finished load.
 */
#include "MZRInspirationSampleLists.h"

#include "MZRSampleScreenRegistry.h"

void MZRInspirationSampleTopBooksellers::tableViewControllerDidReloadData(MZRBaseTableViewController&)
{
    // Later reloads are not reported again.
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}

void MZRInspirationSampleLists::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRTopBooksellersTableViewController"),
                                            []() { return new MZRInspirationSampleTopBooksellers; });
}
