/*
 * Registers two POST routes sharing one handler, which ignores the request and answers 204 without
 * a body.
 */
#include "TrackingRoutes.h"

#include <httplib.h>

namespace samplebackend {

void installTrackingRoutes(httplib::Server& server, const RouteContext&)
{
    const auto accept = [](const httplib::Request&, httplib::Response& res) { res.status = 204; };
    server.Post("/tracking/pages", accept);
    server.Post("/tracking/events", accept);
}

} // namespace samplebackend
