/*
 * Loads OAuth clients and users from a JSON file, then answers token, token info and revocation
 * requests from maps held in memory. A token request passes the client check, the tenant and
 * device check and the branch for its grant type, and ends in grant, which records an access token
 * tied to a new refresh token. Protected routes look the bearer token up again through
 * requireUser. Clients and users are filled in the constructor and only read afterwards, while
 * m_mutex guards the tokens, codes, lifetime and counters, which request handlers share.
 */
#include "OAuthServer.h"
#include "SampleBackend.h"

#include <httplib.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplebackend {

namespace {

void answerError(httplib::Response& res, int status, const std::string& error, const std::string& description)
{
    QJsonObject body{{"error", QString::fromStdString(error)}, {"error_description", QString::fromStdString(description)}};
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

// A missing parameter reads as an empty string, so callers treat absent and empty alike.
std::string param(const httplib::Request& req, const char* name)
{
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

} // namespace

OAuthServer::OAuthServer(const std::string& dataDirectory)
{
    QFile file(QString::fromStdString(dataDirectory + "/oauth.json"));
    // Without a readable file both maps stay empty, and each token or revoke request is then
    // answered with 401 invalid_client.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // An id that occurs twice keeps its last entry; the same goes for user names below.
    for (const QJsonValue& client : root.value("clients").toArray())
        m_clients[client["client_id"].toString().toStdString()] = client["client_secret"].toString().toStdString();
    for (const QJsonValue& user : root.value("users").toArray())
        m_users[user["username"].toString().toStdString()] = {user["password"].toString().toStdString(),
                                                              user["userId"].toString().toStdString(),
                                                              user["scope"].toString().toStdString()};
}

// The handlers capture this, so the object must outlive the server's use of them.
void OAuthServer::install(httplib::Server& server)
{
    server.Post("/oauth/token", [this](const httplib::Request& req, httplib::Response& res) { handleToken(req, res); });
    // Tokens that expire after a few seconds, for trying the refresh road by hand.
    server.Post("/oauth/short-lived/token", [this](const httplib::Request& req, httplib::Response& res) {
        // The ten seconds hold for this one grant. Both endpoints share the same refresh tokens,
        // so a token from here that is refreshed at /oauth/token gets the normal lifetime.
        handleToken(req, res, std::chrono::seconds(10));
    });
    // Beside each token endpoint: what a valid bearer token stands for.
    for (const char* path : {"/oauth/tokeninfo", "/oauth/short-lived/tokeninfo"})
        server.Get(path, [this](const httplib::Request& req, httplib::Response& res) { handleTokenInfo(req, res); });
    // The developer tab's test requests: both refuse a token that is not valid (expired,
    // revoked, unknown or missing) with 401, so the app walks its refresh road.
    server.Get("/oauth/testTokenExpired", [this](const httplib::Request& req, httplib::Response& res) {
        // requireUser has already written the 401 when it returns false, so the handler only has
        // to stop.
        if (!requireUser(req, res))
            return;
        res.set_content("{\"expired\":false}", kJSONContentType);
    });
    server.Get("/oauth/testRequest", [this](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!requireUser(req, res, &user))
            return;
        const QJsonObject body{{"result", "ok"}, {"user", QString::fromStdString(user)}};
        res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
    });
    server.Post("/oauth/revoke", [this](const httplib::Request& req, httplib::Response& res) { handleRevoke(req, res); });
    // A protected resource for trying tokens.
    server.Get("/rest/protected/ping", [this](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!requireUser(req, res, &user))
            return;
        res.set_content("{\"user\":\"" + user + "\"}", kJSONContentType);
    });
}

// The counter runs across all prefixes and makes each token distinct; the clock part is just a
// remainder below 1000003. A first grant thus gives something like "at-1-52817" and "rt-2-52901".
// The caller must hold m_mutex, since the counter has no guard of its own.
std::string OAuthServer::nextToken(const char* prefix)
{
    return std::string(prefix) + "-" + std::to_string(++m_counter) + "-"
           + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000003);
}

// Needs m_mutex held and a username that is in m_users, because at() throws for any other. The
// access token stores its refresh token, which is how a refresh or a revocation later finds it.
std::string OAuthServer::grant(const std::string& username, httplib::Response& res)
{
    const User& user = m_users.at(username);
    const std::string access = nextToken("at");
    const std::string refresh = nextToken("rt");
    m_accessTokens[access] = {username, refresh, std::chrono::steady_clock::now() + m_lifetime};
    m_refreshTokens[refresh] = username;
    QJsonObject body{{"access_token", QString::fromStdString(access)},
                     {"token_type", "bearer"},
                     {"refresh_token", QString::fromStdString(refresh)},
                     {"expires_in", qint64(m_lifetime.count())},
                     {"scope", QString::fromStdString(user.scope)},
                     {"x_kelfar.user_id", QString::fromStdString(user.userId)}};
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
    return access;
}

void OAuthServer::handleToken(const httplib::Request& req, httplib::Response& res, std::optional<std::chrono::seconds> lifetime)
{
    // The lock spans the swap of m_lifetime, the grant and the restore, so no other request sees
    // the temporary value and setAccessTokenLifetime cannot slip in between and be overwritten.
    std::lock_guard lock(m_mutex);
    const auto normalLifetime = m_lifetime;
    if (lifetime)
        m_lifetime = *lifetime;
    handleTokenLocked(req, res);
    m_lifetime = normalLifetime;
}

// Runs with m_mutex already held and must not lock it again, as std::mutex is not recursive. Each
// refusal returns before anything is stored or erased.
void OAuthServer::handleTokenLocked(const httplib::Request& req, httplib::Response& res)
{
    const auto client = m_clients.find(param(req, "client_id"));
    if (client == m_clients.end() || client->second != param(req, "client_secret")) {
        answerError(res, 401, "invalid_client", "unknown client");
        return;
    }
    if (param(req, "x_kelfar.mandant_id").empty() || param(req, "x_kelfar.device_id").empty()) {
        answerError(res, 400, "invalid_request", "tenant and device are required");
        return;
    }
    const std::string type = param(req, "grant_type");
    if (type == "password") {
        const auto user = m_users.find(param(req, "username"));
        if (user == m_users.end() || user->second.password != param(req, "password")) {
            answerError(res, 400, "invalid_grant", "Bad credentials");
            return;
        }
        grant(user->first, res);
    } else if (type == "authorization_code") {
        const auto code = m_codes.find(param(req, "code"));
        if (code == m_codes.end()) {
            answerError(res, 400, "invalid_grant", "unknown code");
            return;
        }
        // The name is copied first because erasing the entry invalidates the iterator. With the
        // entry gone, a code works once.
        const std::string username = code->second;
        m_codes.erase(code);
        grant(username, res);
    } else if (type == "refresh_token") {
        const auto refresh = m_refreshTokens.find(param(req, "refresh_token"));
        if (refresh == m_refreshTokens.end()) {
            answerError(res, 400, "invalid_grant", "unknown refresh token");
            return;
        }
        // Rotation: the used refresh token is gone, with the access tokens it stood for.
        const std::string username = refresh->second;
        const std::string used = refresh->first;
        m_refreshTokens.erase(refresh);
        // The map is keyed by access token, so finding those of one refresh token takes a scan of
        // all entries.
        std::erase_if(m_accessTokens, [&used](const auto& entry) { return entry.second.refreshToken == used; });
        // Refused refreshes have returned above and are not counted.
        ++m_refreshes;
        grant(username, res);
    } else {
        answerError(res, 400, "unsupported_grant_type", type);
    }
}

void OAuthServer::handleRevoke(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(m_mutex);
    const auto client = m_clients.find(param(req, "client_id"));
    if (client == m_clients.end() || client->second != param(req, "client_secret")) {
        answerError(res, 401, "invalid_client", "unknown client");
        return;
    }
    const std::string token = param(req, "token");
    // Erasing an unknown token does nothing, and the answer is the same "{}" either way.
    m_refreshTokens.erase(token);
    std::erase_if(m_accessTokens, [&token](const auto& entry) { return entry.second.refreshToken == token; });
    res.set_content("{}", kJSONContentType);
}

std::optional<std::string> OAuthServer::userForRequest(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // A header that holds the prefix and nothing after it carries no token and is refused here
    // too.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto token = m_accessTokens.find(header.substr(prefix.size()));
    // A token is already invalid at the exact moment it expires.
    if (token == m_accessTokens.end() || token->second.expired || token->second.expires <= std::chrono::steady_clock::now())
        return std::nullopt;
    return token->second.username;
}

// Does its own lookup because it needs the expiry as well as the user; calling userForRequest
// under this lock would deadlock.
void OAuthServer::handleTokenInfo(const httplib::Request& req, httplib::Response& res)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    const auto token = header.compare(0, prefix.size(), prefix) == 0 ? m_accessTokens.find(header.substr(prefix.size()))
                                                                      : m_accessTokens.end();
    if (token == m_accessTokens.end() || token->second.expired || token->second.expires <= now) {
        answerError(res, 401, "invalid_token", "missing, expired or revoked access token");
        return;
    }
    const User& user = m_users.at(token->second.username);
    // The cast drops fractions, so 9.7 seconds left are reported as 9. Using the same now as the
    // check above keeps the result from going negative.
    const auto remaining = std::chrono::duration_cast<std::chrono::seconds>(token->second.expires - now);
    const QJsonObject body{{"sub", QString::fromStdString(token->second.username)},
                           {"user_id", QString::fromStdString(user.userId)},
                           {"scope", QString::fromStdString(user.scope)},
                           {"expires_in", qint64(remaining.count())}};
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

bool OAuthServer::requireUser(const httplib::Request& req, httplib::Response& res, std::string* user)
{
    const auto found = userForRequest(req);
    if (!found) {
        answerError(res, 401, "invalid_token", "missing, expired or revoked access token");
        return false;
    }
    if (user)
        *user = *found;
    return true;
}

// Applies to later grants; tokens already issued keep the expiry time they were given.
void OAuthServer::setAccessTokenLifetime(std::chrono::seconds lifetime)
{
    std::lock_guard lock(m_mutex);
    m_lifetime = lifetime;
}

// Marks the entries and leaves the refresh tokens alone, so a client can still get a new access
// token by refreshing.
void OAuthServer::expireAllAccessTokens()
{
    std::lock_guard lock(m_mutex);
    for (auto& [token, entry] : m_accessTokens)
        entry.expired = true;
}

std::string OAuthServer::issueAuthorizationCode(const std::string& username)
{
    std::lock_guard lock(m_mutex);
    // The ending is part of the stored key, so the code must come back with its "==" to be found.
    const std::string code = nextToken("code") + "==";
    m_codes[code] = username;
    return code;
}

int OAuthServer::refreshCount() const
{
    std::lock_guard lock(m_mutex);
    return m_refreshes;
}

} // namespace samplebackend
