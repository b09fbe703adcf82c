#pragma once

#include "RouteContext.h"

namespace httplib {
class Server;
}

namespace samplebackend {

// Reviews of articles and works, reviewers with their reviews, a
// module's page of reviews (/rest/reviews/module?typ=buchhaendler|kunden) and sending a
// review (logged in only).
void installReviewRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
