#include "InspirationRoutes.h"
#include "SampleBackend.h"

#include <httplib.h>

namespace samplebackend {

void installInspirationRoutes(httplib::Server& server, const RouteContext& context)
{
    // Every module type of the page, its reviews asked of this server; inspiration.json
    // stays the model's own sample of odd entries.
    server.Get(R"(/rest/([a-z]+)/inspiration)", [context](const httplib::Request&, httplib::Response& res) {
        res.set_content(context.fixture("inspiration-page.json"), kJSONContentType);
    });
}

} // namespace samplebackend
