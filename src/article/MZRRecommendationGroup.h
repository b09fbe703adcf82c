#pragma once

#include "MZRWebService.h"

// The service hands its article lists out by group: the recommendations are "empfehlungen",
// and another group ("aehnlich") may come beside them. The groups are kept sorted by name, so
// the first would be whichever name the alphabet puts first; an answer whose groups are
// named otherwise gives its first.
inline const std::vector<std::shared_ptr<MZRShopArticle>>* mzr_recommendedArticleGroup(const MZRRecommendationGroups& groups)
{
    if (groups.empty())
        return nullptr;
    const auto named = groups.find(QStringLiteral("empfehlungen"));
    return &(named != groups.end() ? named : groups.begin())->second;
}
