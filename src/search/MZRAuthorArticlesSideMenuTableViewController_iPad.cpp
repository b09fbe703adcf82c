/*
 * Resolves the sort value held by the side menu into its full option, or null when there are no
 * application settings.
 */
#include "MZRAuthorArticlesSideMenuTableViewController_iPad.h"

#include "MZRBootstrapSettings.h"
#include "MZRModelEnvironment.h"

std::shared_ptr<MZRSortOption> MZRAuthorArticlesSideMenuTableViewController_iPad::activeSortOption() const
{
    const auto settings = MZRModelEnvironment::applicationSettings();
    return settings ? settings->sortOptionForParameterValue(m_activeSortOptionParameterValue) : nullptr;
}
