#pragma once

// The local backend's OAuth2 token and revocation endpoints and its view of who holds
// which token: password, authorization-code and refresh grants for the test users of
// data/oauth.json, refresh tokens that are replaced on every refresh, and access tokens
// that expire, can be expired on demand and die with their refresh token.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace samplebackend {

class OAuthServer {
public:
    explicit OAuthServer(const std::string& dataDirectory);

    void install(httplib::Server& server);

    // The user an "Authorization: Bearer" header stands for, when its token is valid.
    std::optional<std::string> userForRequest(const httplib::Request& req);
    // Answers 401 and returns false unless the request carries a valid access token.
    bool requireUser(const httplib::Request& req, httplib::Response& res, std::string* user = nullptr);

    void setAccessTokenLifetime(std::chrono::seconds lifetime);
    void expireAllAccessTokens();
    // A code as a shop web page hands it back after a login there.
    std::string issueAuthorizationCode(const std::string& username);
    int refreshCount() const;

private:
    struct User {
        std::string password;
        std::string userId;
        std::string scope;
    };
    struct AccessToken {
        std::string username;
        std::string refreshToken;
        std::chrono::steady_clock::time_point expires;
        bool expired = false;
    };

    void handleToken(const httplib::Request& req, httplib::Response& res,
                     std::optional<std::chrono::seconds> lifetime = std::nullopt);
    void handleTokenLocked(const httplib::Request& req, httplib::Response& res);
    void handleRevoke(const httplib::Request& req, httplib::Response& res);
    void handleTokenInfo(const httplib::Request& req, httplib::Response& res);
    std::string grant(const std::string& username, httplib::Response& res);
    std::string nextToken(const char* prefix);

    std::map<std::string, std::string> m_clients;
    std::map<std::string, User> m_users;
    mutable std::mutex m_mutex;
    std::map<std::string, AccessToken> m_accessTokens;
    std::map<std::string, std::string> m_refreshTokens; // refresh token -> user
    std::map<std::string, std::string> m_codes;         // authorization code -> user
    std::chrono::seconds m_lifetime{3600};
    unsigned long m_counter = 0;
    int m_refreshes = 0;
};

} // namespace samplebackend
