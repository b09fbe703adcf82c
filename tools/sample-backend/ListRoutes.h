#pragma once

#include "RouteContext.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace samplebackend {

// The account's cart and wish list per user (and tenant), in memory:
// PUT/DELETE <tenant>/cart/<ids>/1 and <tenant>/wishlist/<ids>/ with ids joined by ","
// (logged in), GET <tenant>/cart and <tenant>/wishlist. A PUT to the cart without a
// token fills an anonymous cart and answers the "url" of its web page.
class ListStore {
public:
    using Positions = std::vector<std::pair<long long, long long>>; // article id, amount

    Positions cart(const std::string& user) const;
    Positions wishlist(const std::string& user) const;
    void setCart(const std::string& user, Positions positions);
    void setWishlist(const std::string& user, Positions positions);
    // The cart or wish list ("cart", "wishlist") of a user in a tenant.
    Positions list(const std::string& user, const std::string& tenant, const std::string& name) const;
    // The articles an anonymous cart was made with (numbered from 1).
    Positions anonymousCart(int number) const;

private:
    friend void installListRoutes(httplib::Server&, const RouteContext&, const std::shared_ptr<ListStore>&);
    mutable std::mutex m_mutex;
    std::map<std::string, Positions> m_lists; // "<user>/<tenant>/<list>"
    std::vector<Positions> m_anonymousCarts;
};

void installListRoutes(httplib::Server& server, const RouteContext& context, const std::shared_ptr<ListStore>& store);

} // namespace samplebackend
