#pragma once

#include "RouteContext.h"

#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace samplebackend {

// The shop's cart page as a German customer sees it: the cart's articles with cover,
// title, author, format, availability, amount and price, the sums, the order button (a
// form, as the shop's checkout begins with one) and the links that raise the cart's
// call-backs. A valid bearer token shows the account's cart in the page's tenant; an
// anonymous cart's page ("anonym=<n>") the articles it was made with; else an empty cart.
void sendCartPage(const httplib::Request& req, httplib::Response& res, const std::string& country,
                  const RouteContext& context);

} // namespace samplebackend
