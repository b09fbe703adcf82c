#pragma once

#include "RouteContext.h"

namespace httplib {
class Server;
}

namespace samplebackend {

// Shop web pages for the web screens (data/web): GET /web/sample/page (links to the
// others), /web/sample/slow (answers after "delayMs", 2000 by default),
// /web/sample/broken (the connection drops before the page) and /web/sample/elsewhere
// (a link to another host), and an empty /favicon.ico.
void installWebPageRoutes(httplib::Server& server, const RouteContext& context);
// The shop's pages under /web/<country>/: help, terms, privacy, imprint, register, login,
// account, cart and checkout, raising the app's call-back URLs (ShopPageRoutes.cpp).
void installShopPageRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
