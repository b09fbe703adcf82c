#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineProfile;

namespace platform::web {

class WebEngine;

// The browser profile every web view of the process shares: one cookie jar, cache and
// local storage, kept on disk in the app's data folder (a test's home in tests). Made on
// first use, before the first page, and gone before the application object.
class WebProfile {
public:
    WebProfile() = delete;

    static QWebEngineProfile* shared();

    // Which pages may read and set cookies: the origin asking, and the page it is part
    // of. Called on the engine's network thread, so the policy must not touch objects the
    // main thread changes. Empty: every page may. Set before the engine runs, it waits
    // for the engine's load.
    using CookiePolicy = std::function<bool(const QUrl& origin, const QUrl& firstPartyURL)>;
    static void setCookiePolicy(CookiePolicy policy);

    // Schemes the app's pages use to call the app: registered before the application
    // object exists (the engine needs it then), each answered by a handler that fails
    // every request, so the engine hands their navigations to the page to decide.
    static void registerCallbackSchemes(const QList<QByteArray>& schemes);

    // Deletes every cookie of the profile; `done` runs once the deletion has taken effect.
    // Web views hold back the loads asked for meanwhile (WebView::loadRequest), so they
    // carry no deleted cookie.
    //
    // The engine is not loaded for this. Every deletion is also noted in the app's data
    // folder, and the engine's next load, in this process or a later one, deletes its
    // cookie database before its first page: the engine writes its cookies to disk only
    // now and then (not surely at its end), so the deletion it did in a process may not
    // have reached the disk. The HTTP cache, which may hold pages made for the user whose
    // cookies went, goes then too; a running engine's cache is not emptied (its end cannot
    // be waited for: docs/shop-web-pages.md).
    static void deleteAllCookies(std::function<void()> done = {});
    // The end of a user's session (a logout, a tenant switch, another user's login): every
    // cookie goes as above, and no page kept in the HTTP cache is shown again. A running
    // engine goes on with a new, empty cache (its loads under way stop); its next start
    // deletes the old one. The sites' web storage (local and session) is emptied: in the
    // open pages and the sites this run showed; without a running engine, all of it at
    // its next load.
    static void endSession(std::function<void()> done = {});
    // A deletion is under way.
    static bool isDeleting();
    // Keeps `then` until the deletions under way have ended; false (and `then` dropped)
    // when none is.
    static bool waitForDeletions(std::function<void()> then);
    // The file that notes a deletion the engine's next load carries out.
    static QString pendingDeletionFile();
    // The file that notes the sites' storage for the engine's next load to empty.
    static QString storageToClearFile();

private:
    friend class WebEngine;
    // The module has just been loaded: a noted deletion runs now, before any page.
    static void engineDidLoad();
};

} // namespace platform::web
