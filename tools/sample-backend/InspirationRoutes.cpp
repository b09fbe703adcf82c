#include "InspirationRoutes.h"
#include "SampleBackend.h"

#include <httplib.h>

namespace samplebackend {

void installInspirationRoutes(httplib::Server& server, const RouteContext& context)
{
    server.Get(R"(/rest/([a-z]+)/inspiration)", [context](const httplib::Request&, httplib::Response& res) {
        res.set_content(context.fixture("inspiration.json"), kJSONContentType);
    });
}

} // namespace samplebackend
