#pragma once

// What a group of routes of the local backend needs besides the server: the fixtures
// (with "{{base}}" already replaced) and the token endpoint's view of who is logged in.

#include <functional>
#include <string>

namespace samplebackend {

class OAuthServer;

struct RouteContext {
    std::function<std::string(const std::string& fixtureName)> fixture;
    OAuthServer* oauth = nullptr;
};

} // namespace samplebackend
