#pragma once

// Quick and expert search with paging, and auto-suggest. Hits are generated from the
// term, so the same search always finds the same articles. The term "ohne" finds
// articles without sort options and filters.

#include "ArticleRoutes.h"

namespace samplebackend {

void installSearchRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL);

} // namespace samplebackend
