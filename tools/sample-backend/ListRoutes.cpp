/*
 * Keeps cart and wish list positions in one map and serves them over HTTP. The ListStore methods
 * read or replace a list directly, while the routes change the same map for the user that the
 * OAuth server names, so either side sees what the other wrote. Carts made without a login go to a
 * separate vector and are known by number alone. One mutex guards both, as the server runs
 * handlers on several threads.
 */
#include "ListRoutes.h"
#include "SampleBackend.h"

#include "OAuthServer.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace samplebackend {

namespace {

// The tests' lists live in the "de" tenant.
std::string keyOf(const std::string& user, const std::string& tenant, const std::string& list)
{
    return user + "/" + tenant + "/" + list;
}

std::vector<long long> idsOf(const std::string& text)
{
    // Empty parts are skipped, so "12,,15" gives 12 and 15; a part that is no number becomes 0.
    std::vector<long long> ids;
    for (const QString& id : QString::fromStdString(text).split(',', Qt::SkipEmptyParts))
        ids.push_back(id.toLongLong());
    return ids;
}

} // namespace

ListStore::Positions ListStore::cart(const std::string& user) const
{
    // The lookup uses find because operator[] would add an entry and does not work on a const map.
    // The caller gets a copy, which stays valid once the lock is released.
    std::lock_guard lock(m_mutex);
    auto found = m_lists.find(keyOf(user, "de", "cart"));
    return found == m_lists.end() ? Positions() : found->second;
}

ListStore::Positions ListStore::wishlist(const std::string& user) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_lists.find(keyOf(user, "de", "wishlist"));
    return found == m_lists.end() ? Positions() : found->second;
}

void ListStore::setCart(const std::string& user, Positions positions)
{
    std::lock_guard lock(m_mutex);
    m_lists[keyOf(user, "de", "cart")] = std::move(positions);
}

void ListStore::setWishlist(const std::string& user, Positions positions)
{
    std::lock_guard lock(m_mutex);
    m_lists[keyOf(user, "de", "wishlist")] = std::move(positions);
}

ListStore::Positions ListStore::list(const std::string& user, const std::string& tenant, const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_lists.find(keyOf(user, tenant, name));
    return found == m_lists.end() ? Positions() : found->second;
}

ListStore::Positions ListStore::anonymousCart(int number) const
{
    std::lock_guard lock(m_mutex);
    // The test for 1 comes first, as 0 or a negative number would otherwise end in a huge index.
    // Cart 1 sits at index 0.
    return number >= 1 && std::size_t(number) <= m_anonymousCarts.size() ? m_anonymousCarts[std::size_t(number) - 1] : Positions();
}

void installListRoutes(httplib::Server& server, const RouteContext& context, const std::shared_ptr<ListStore>& store)
{
    OAuthServer* oauth = context.oauth;
    // Builds the handler for one list and one direction. Handlers share ownership of the store but
    // hold the OAuth server as a plain pointer, so it must outlive the routes.
    const auto change = [store, oauth](const char* list, bool add) {
        return [store, oauth, list, add](const httplib::Request& req, httplib::Response& res) {
            const std::string tenant = req.matches[1];
            std::string user;
            // Only adding to the cart works without a token; removing, and the wish list, go on to
            // requireUser.
            if (std::string(list) == "cart" && add && !req.has_header("Authorization")) {
                std::lock_guard lock(store->m_mutex);
                ListStore::Positions positions;
                for (long long id : idsOf(req.matches[2]))
                    positions.emplace_back(id, 1);
                store->m_anonymousCarts.push_back(std::move(positions));
                // Read after the push and under the same lock, so it is the number by which
                // anonymousCart finds this cart.
                const std::size_t number = store->m_anonymousCarts.size();
                const std::string url = "http://" + req.get_header_value("Host") + "/web/" + tenant + "/cart?anonym=" + std::to_string(number);
                res.set_content(QJsonDocument(QJsonObject{{"url", QString::fromStdString(url)}}).toJson(QJsonDocument::Compact).toStdString(),
                                kJSONContentType);
                return;
            }
            if (!oauth->requireUser(req, res, &user))
                return;
            std::lock_guard lock(store->m_mutex);
            auto& positions = store->m_lists[keyOf(user, tenant, list)];
            for (long long id : idsOf(req.matches[2])) {
                // Searched anew for each id, because adding or erasing invalidates iterators.
                // Adding a listed id keeps its amount and removing an absent one does nothing, so
                // repeating a request changes nothing more.
                auto found = std::find_if(positions.begin(), positions.end(), [id](const auto& p) { return p.first == id; });
                if (add && found == positions.end())
                    positions.emplace_back(id, 1);
                else if (!add && found != positions.end())
                    positions.erase(found);
            }
            res.set_content("{}", kJSONContentType);
        };
    };
    const auto read = [store, oauth](const char* list) {
        return [store, oauth, list](const httplib::Request& req, httplib::Response& res) {
            std::string user;
            if (!oauth->requireUser(req, res, &user))
                return;
            std::lock_guard lock(store->m_mutex);
            QJsonArray positions;
            // For a user without a list operator[] makes an empty one, and the answer is an empty
            // "positionen" array.
            for (const auto& [id, amount] : store->m_lists[keyOf(user, req.matches[1], list)])
                positions.append(QJsonObject{{"artikelNr", id}, {"menge", amount}});
            res.set_content(QJsonDocument(QJsonObject{{"positionen", positions}}).toJson(QJsonDocument::Compact).toStdString(),
                            kJSONContentType);
        };
    };
    server.Put(R"(/rest/([a-z]+)/cart/([^/]+)/1)", change("cart", true));
    server.Delete(R"(/rest/([a-z]+)/cart/([^/]+)/1)", change("cart", false));
    server.Get(R"(/rest/([a-z]+)/cart)", read("cart"));
    server.Put(R"(/rest/([a-z]+)/wishlist/([^/]+)/)", change("wishlist", true));
    server.Delete(R"(/rest/([a-z]+)/wishlist/([^/]+)/)", change("wishlist", false));
    server.Get(R"(/rest/([a-z]+)/wishlist)", read("wishlist"));
}

} // namespace samplebackend
