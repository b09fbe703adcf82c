#pragma once

#include "RouteContext.h"

namespace httplib {
class Server;
}

namespace samplebackend {

// The stand-ins of the tracking services: POST /tracking/pages (batches of page views)
// and POST /tracking/events (usage events). Both answer 204; what arrived is read from
// the request record.
void installTrackingRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
