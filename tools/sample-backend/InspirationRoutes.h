#pragma once

#include "RouteContext.h"

namespace httplib {
class Server;
}

namespace samplebackend {

// The inspiration configurations of a tenant: GET /rest/<tenant>/inspiration.
void installInspirationRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
