#pragma once

// The category tree of each tenant and a category's article pages. The tree is the
// hand-written one plus generated main categories (about 2,000 categories to depth 3);
// categories below it and the articles of every category are generated from their ids.

#include "ArticleRoutes.h"

namespace samplebackend {

void installNavigationRoutes(httplib::Server& server, FixtureReader fixture);

// One page of generated articles of a category: ids follow from the category and the
// page, so the same request always gives the same answer. Also used by the search.
QJsonObject generatedArticlePage(qint64 seed, int page, int pageSize, const QJsonObject& fixturePage);

} // namespace samplebackend
