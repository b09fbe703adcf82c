// The bookseller menu: the bookseller's review lists and reading copies, ordering a copy,
// and the list records of the works that those lists are shown with.
#include "OAuthServer.h"
#include "RouteContext.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <mutex>
#include <set>

namespace samplebackend {

namespace {

struct Orders {
    std::mutex mutex;
    std::set<std::pair<std::string, qint64>> delivered; // (user, work)
};

} // namespace

void installBooksellerMenuRoutes(httplib::Server& server, const RouteContext& context)
{
    auto orders = std::make_shared<Orders>();

    server.Get("/rest/community/reviews", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        const QString filter = QString::fromStdString(req.has_param("filter") ? req.get_param_value("filter") : "");
        sendJSON(res, context.fixtureJSON("bookseller-menu.json")["reviews"][filter].toArray());
    });

    server.Get("/rest/community/copies", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        sendJSON(res, context.fixtureJSON("bookseller-menu.json")["copies"].toArray());
    });

    // Works without an entry have no answer to "can a copy be delivered".
    server.Get(R"(/rest/community/delivery/(\d+)/auslieferbar)", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        const QJsonValue entry = context.fixtureJSON("bookseller-menu.json")["delivery"][QString::fromStdString(req.matches[1])];
        sendJSON(res, entry.isObject() ? QJsonObject{{"payload", entry}} : QJsonObject{});
    });

    // A copy is delivered once per bookseller and work; a second order is a conflict.
    server.Put(R"(/rest/community/delivery/(\d+)/ausliefern)", [context, orders](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!context.oauth->requireUser(req, res, &user))
            return;
        const QJsonValue entry = context.fixtureJSON("bookseller-menu.json")["delivery"][QString::fromStdString(req.matches[1])];
        if (!entry["verfuegbar"].toBool()) {
            sendJSON(res, QJsonObject{{"error", entry["begruendung"].toString("no reading copy")}}, 409);
            return;
        }
        std::lock_guard lock(orders->mutex);
        if (!orders->delivered.insert({user, std::stoll(req.matches[1])}).second) {
            sendJSON(res, QJsonObject{{"error", "already ordered"}}, 409);
            return;
        }
        res.status = 200;
    });
}

} // namespace samplebackend
