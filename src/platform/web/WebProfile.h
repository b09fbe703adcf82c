#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <functional>

class QWebEngineProfile;

namespace platform::web {

// The browser profile every web view of the process shares: one cookie jar, cache and
// local storage, kept on disk in the app's data folder (a test's home in tests). Made on
// first use, before the first page, and gone before the application object.
class WebProfile {
public:
    WebProfile() = delete;

    static QWebEngineProfile* shared();

    // Which pages may read and set cookies: the origin asking, and the page it is part
    // of. Called on the engine's network thread, so the policy must not touch objects the
    // main thread changes. Empty: every page may.
    using CookiePolicy = std::function<bool(const QUrl& origin, const QUrl& firstPartyURL)>;
    static void setCookiePolicy(CookiePolicy policy);

    // Schemes the app's pages use to call the app: registered before the application
    // object exists (the engine needs it then), each answered by a handler that fails
    // every request, so the engine hands their navigations to the page to decide.
    static void registerCallbackSchemes(const QList<QByteArray>& schemes);

    // Deletes every cookie of the profile. The engine does it on its own thread; `done`
    // runs once the deletion has taken effect, so a load started then sees no cookie.
    static void deleteAllCookies(std::function<void()> done);
};

} // namespace platform::web
