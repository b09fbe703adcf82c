#pragma once

// What a route module of the local backend is given: the fixtures (with "{{base}}"
// replaced by the server's address) and the token endpoint's view of who is logged in.
// Each module installs its routes with one call from SampleBackend.cpp and keeps its
// state (main stores, orders) in the handlers it installs.

#include <QJsonValue>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

namespace samplebackend {

class ListStore;
class OAuthServer;

struct RouteContext {
    std::function<std::string(const std::string& name)> fixture;
    OAuthServer* oauth = nullptr;
    // The accounts' carts and wish lists, for pages that show them.
    std::shared_ptr<const ListStore> lists;

    // The fixture parsed; undefined when it is missing or no JSON.
    QJsonValue fixtureJSON(const std::string& name) const;
};

void sendJSON(httplib::Response& res, const QJsonValue& value, int status = 200);

// Stores, regions, availability per store and the main store of an account. The region of
// generated stores is listed among the regions while the flag is set.
void installStoreRoutes(httplib::Server& server, const RouteContext& context,
                        std::shared_ptr<const std::atomic<bool>> listsGeneratedRegion);
// Recommendations, the linked-works tree, PayBack points, the loyalty card, and the
// community profile and search.
void installRecommendationRoutes(httplib::Server& server, const RouteContext& context);
// The bookseller menu's lists and reading copies, and article records by work.
void installBooksellerMenuRoutes(httplib::Server& server, const RouteContext& context);
// Covers and bookseller avatars as images with dates, answering 304 when not modified.
void installImageRoutes(httplib::Server& server, const RouteContext& context);
// The top booksellers: as many as asked for, at most 100.
void installTopBooksellerRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
