// Stores and regions (text search, search around a place, stores of a region, one store),
// the availability of an article per store, and the main store of each account.
#include "GeneratedStores.h"
#include "OAuthServer.h"
#include "RouteContext.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace samplebackend {

namespace {

// Great-circle distance in metres.
double distanceInMetres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Haversine formula on a sphere: `a` is the squared half-chord between the two points, and the
    // atan2 form turns it into the central angle. One degree of latitude on the same meridian
    // gives 6371000 * pi / 180, about 111195 metres.
    constexpr double earthRadius = 6371000.0;
    constexpr double toRadians = 3.14159265358979323846 / 180.0;
    const double dLatitude = (latitude2 - latitude1) * toRadians;
    const double dLongitude = (longitude2 - longitude1) * toRadians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2)
                     + std::cos(latitude1 * toRadians) * std::cos(latitude2 * toRadians) * std::sin(dLongitude / 2)
                           * std::sin(dLongitude / 2);
    return 2 * earthRadius * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// A missing parameter and an empty one look the same to the callers, so both fall under their "is
// empty" checks.
std::string param(const httplib::Request& req, const char* name)
{
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// A whole number of the query, or `fallback` when missing or not one.
int intParam(const httplib::Request& req, const char* name, int fallback)
{
    bool ok = false;
    // toInt fails on an empty string, on trailing text such as "12km" and on a number beyond int,
    // which all give the fallback. Negative numbers pass, so the callers handle those themselves.
    const int value = QString::fromStdString(param(req, name)).toInt(&ok);
    return ok ? value : fallback;
}

// One instance is shared by all store handlers. The server runs handlers on several threads, so
// `mutex` guards `mainStores` and `mainStoresLoaded`; the fixture accessors touch neither and take
// no lock.
struct StoreState {
    RouteContext context;
    std::mutex mutex;
    std::map<std::string, qint64> mainStores; // by user name
    bool mainStoresLoaded = false;

    QJsonObject data() const { return context.fixtureJSON("stores.json").toObject(); }
    QJsonArray stores() const { return data().value("inhalte").toArray(); }

    // Returns the first store with this number, or an empty object, which the callers test with
    // isEmpty().
    QJsonObject store(qint64 id) const
    {
        for (const QJsonValue& store : stores())
            if (store["sapFilialnummer"].toInteger() == id)
                return store.toObject();
        return {};
    }

    // Gives the user's main store, or nullopt when there is none. The first call also fills the
    // map from the fixture, under the same lock, so two early requests cannot both load it.
    std::optional<qint64> mainStoreOf(const std::string& user)
    {
        std::lock_guard lock(mutex);
        if (!mainStoresLoaded) {
            const QJsonObject initial = data().value("hauptfilialen").toObject();
            for (auto it = initial.begin(); it != initial.end(); ++it)
                mainStores[it.key().toStdString()] = it.value().toInteger();
            // Set once and never reset: from here on the map is the authority, and changes live in
            // memory only.
            mainStoresLoaded = true;
        }
        const auto found = mainStores.find(user);
        return found == mainStores.end() ? std::nullopt : std::optional<qint64>(found->second);
    }

    void setMainStore(const std::string& user, qint64 id)
    {
        // Called for its side effect of loading the fixture's choices. Without it, a first read
        // after this write would run the load and put the fixture's store back over the new one.
        // It has to come before the lock below, since it takes the same non-recursive mutex.
        mainStoreOf(user);
        std::lock_guard lock(mutex);
        mainStores[user] = id;
    }
};

} // namespace

void installStoreRoutes(httplib::Server& server, const RouteContext& context,
                        std::shared_ptr<const std::atomic<bool>> listsGeneratedRegion)
{
    // Each handler captures this pointer by value, so the state outlives this function and lasts
    // as long as the handlers do.
    auto state = std::make_shared<StoreState>();
    state->context = context;

    server.Get("/rest/stores/search", [state](const httplib::Request& req, httplib::Response& res) {
        const QString term = QString::fromStdString(param(req, "suchtext")).trimmed();
        const int maximum = intParam(req, "maxantworten", 10);
        QJsonArray found;
        for (const QJsonValue& store : state->stores()) {
            // Checked before a store is looked at, so a maximum of zero or less gives an empty
            // list.
            if (found.size() >= maximum)
                break;
            for (const char* key : {"name", "stadt", "strasse", "plz"}) {
                // The fixture may hold a value as a JSON number, for which toString() would give
                // an empty string. As text, a postcode 20095 is found by the term "200".
                const QString text = store[key].isDouble() ? QString::number(store[key].toInteger()) : store[key].toString();
                if (!term.isEmpty() && text.contains(term, Qt::CaseInsensitive)) {
                    found.append(store);
                    // Leaves only the loop over the keys: a store that matches by both name and
                    // city is listed once.
                    break;
                }
            }
        }
        sendJSON(res, QJsonObject{{"inhalte", found}});
    });

    server.Get("/rest/stores/nearby", [state](const httplib::Request& req, httplib::Response& res) {
        bool latitudeOK = false;
        bool longitudeOK = false;
        const double latitude = QString::fromStdString(param(req, "breitengrad")).toDouble(&latitudeOK);
        const double longitude = QString::fromStdString(param(req, "laengengrad")).toDouble(&longitudeOK);
        if (!latitudeOK || !longitudeOK) {
            sendJSON(res, QJsonObject{{"error", "breitengrad and laengengrad are required"}}, 400);
            return;
        }
        const int maximum = intParam(req, "maxantworten", 10);
        const int limit = intParam(req, "limitmeter", 0);
        std::vector<std::pair<double, QJsonObject>> near;
        for (const QJsonValue& store : state->stores()) {
            const double distance = distanceInMetres(latitude, longitude, store["breitengrad"].toDouble(),
                                                     store["laengengrad"].toDouble());
            // Without "limitmeter", or with zero or less, the distance is not limited.
            if (limit <= 0 || distance <= limit)
                near.emplace_back(distance, store.toObject());
        }
        // Sorting comes before the cut to `maximum`, so the nearest stores are the ones kept. Only
        // the distances are compared, as JSON objects have no order; stores equally far away stay
        // in fixture order.
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QJsonArray found;
        for (const auto& [distance, store] : near) {
            if (found.size() >= maximum)
                break;
            QJsonObject withDistance = store;
            // Whole metres for the answer; the order above was made with the unrounded distance.
            withDistance.insert("entfernung", std::round(distance));
            found.append(withDistance);
        }
        sendJSON(res, QJsonObject{{"inhalte", found}});
    });

    server.Get("/rest/stores/regions", [state, listsGeneratedRegion](const httplib::Request&, httplib::Response& res) {
        QJsonObject regions = state->context.fixtureJSON("stores-regions.json").toObject();
        // Each region counts the stores its store list gives, as the shop's do.
        std::map<qint64, int> counts;
        // A store without a "regioId" is counted under -1, apart from the real regions.
        for (const QJsonValue& store : state->stores())
            ++counts[store["regioId"].toInteger(-1)];
        QJsonArray listed;
        for (const QJsonValue& value : regions.value("inhalte").toArray()) {
            QJsonObject region = value.toObject();
            // Replaces any count the fixture gives. A region without stores gets 0, because
            // operator[] creates a missing entry with that value.
            region.insert("anzahlFilialen", counts[region["regioId"].toInteger(-1)]);
            listed.append(region);
        }
        // The flag is read on each request, so switching it takes effect while the server runs; a
        // null pointer counts as off. The generated region is added after the counting loop and
        // keeps its own values.
        if (listsGeneratedRegion && *listsGeneratedRegion)
            listed.append(generatedRegion());
        regions.insert("inhalte", listed);
        sendJSON(res, regions);
    });

    server.Get(R"(/rest/stores/region/(\d+))", [state](const httplib::Request& req, httplib::Response& res) {
        const qint64 region = std::stoll(req.matches[1]);
        // Answered whether or not the region list shows this region, as the flag is not asked
        // here.
        if (region == kGeneratedRegionId) {
            sendJSON(res, QJsonObject{{"inhalte", generatedRegionStores()}});
            return;
        }
        // A region no store belongs to gives an empty list, not a 404.
        QJsonArray found;
        for (const QJsonValue& store : state->stores())
            if (store["regioId"].toInteger(-1) == region)
                found.append(store);
        sendJSON(res, QJsonObject{{"inhalte", found}});
    });

    // A closed store answers without a body; an unknown one is not found.
    server.Get(R"(/rest/stores/info/(\d+))", [state](const httplib::Request& req, httplib::Response& res) {
        const qint64 id = std::stoll(req.matches[1]);
        // The closed list is asked first, so it wins even when the store still has a record.
        if (state->data().value("geschlossen").toArray().contains(id)) {
            res.status = 204;
            return;
        }
        QJsonObject store = state->store(id);
        // The fixture's record takes precedence over a generated store with the same number.
        if (store.isEmpty())
            store = generatedStore(id);
        if (store.isEmpty()) {
            res.status = 404;
            return;
        }
        sendJSON(res, store);
    });

    server.Get(R"(/rest/(de|at|ch)/mainstore)", [state](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!state->context.oauth->requireUser(req, res, &user))
            return;
        const auto id = state->mainStoreOf(user);
        // A user without a main store gets an empty object, not an error. The country in the path
        // plays no part: a choice made under "de" is also returned under "at".
        sendJSON(res, id ? QJsonObject{{"favoritenFilialId", *id}} : QJsonObject{});
    });

    server.Put(R"(/rest/(de|at|ch)/mainstore/(\d+))", [state](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!state->context.oauth->requireUser(req, res, &user))
            return;
        // Group 1 is the country, so the store number is group 2.
        const qint64 id = std::stoll(req.matches[2]);
        // Checked against the fixture's stores alone. On a 404 the user's earlier choice stays as
        // it was.
        if (state->store(id).isEmpty()) {
            sendJSON(res, QJsonObject{{"error", "unknown store"}}, 404);
            return;
        }
        state->setMainStore(user, id);
        sendJSON(res, QJsonObject{{"favoritenFilialId", id}});
    });

    server.Get(R"(/rest/availability/store/(\d+))", [state](const httplib::Request& req, httplib::Response& res) {
        const qint64 store = std::stoll(req.matches[1]);
        const QString ean = QString::fromStdString(param(req, "ean"));
        // "artikelid" only has to be present; the lookup below goes by store and "ean".
        if (ean.isEmpty() || param(req, "artikelid").empty()) {
            sendJSON(res, QJsonObject{{"error", "artikelid and ean are required"}}, 400);
            return;
        }
        const QJsonObject availability = state->context.fixtureJSON("availability.json").toObject();
        // The standard answer stands unless an entry matches both store and "ean". The loop does
        // not stop at a match, so the last of several matching entries wins.
        QJsonObject answer = availability.value("standard").toObject();
        for (const QJsonValue& entry : availability.value("eintraege").toArray())
            if (entry["filiale"].toInteger() == store && entry["ean"].toString() == ean)
                answer = QJsonObject{{"ampelEnum", entry["ampelEnum"]}, {"ampelBestand", entry["ampelBestand"]}};
        sendJSON(res, answer);
    });

    server.Get("/rest/availability/nearby", [state](const httplib::Request& req, httplib::Response& res) {
        const double latitude = QString::fromStdString(param(req, "breitengrad")).toDouble();
        const double longitude = QString::fromStdString(param(req, "laengengrad")).toDouble();
        const int limit = intParam(req, "limitmeter", 0);
        const QJsonObject standard = state->context.fixtureJSON("availability.json").toObject().value("standard").toObject();
        QJsonArray found;
        for (const QJsonValue& store : state->stores()) {
            if (distanceInMetres(latitude, longitude, store["breitengrad"].toDouble(), store["laengengrad"].toDouble()) > limit)
                continue;
            QJsonObject entry = store.toObject();
            // Each store in range gets the same standard values; the entries for single stores are
            // not consulted here. The list keeps fixture order and carries no distance.
            entry.insert("ampelEnum", standard.value("ampelEnum"));
            entry.insert("ampelBestand", standard.value("ampelBestand"));
            found.append(entry);
        }
        sendJSON(res, QJsonObject{{"inhalte", found}});
    });
}

} // namespace samplebackend
