#pragma once

#include "web/WebViewDelegate.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QColor;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;

namespace platform::web {

// The browser engine, reached through a module of its own that is loaded on first use:
// the engine's libraries are large, and a start that shows no web page never maps them.
// Only Qt types cross, so the module shares no state with the app's own libraries.
class WebEnginePage {
public:
    struct Callbacks {
        std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)> acceptNavigation;
        // A request of the main frame is about to go out, its navigation accepted: the
        // origin of the document that started the navigation, kept along its redirects
        // (empty for the app's own loads and for a document without an origin of its own,
        // such as a sandboxed frame), whether a server's redirect asked for it, and whether
        // the navigation is one the app began (a load, not the page), and whether it goes back
        // to an entry of the page's history (a reload, back or forward). False withholds it:
        // the load ends as stopped and the page stays as it was.
        std::function<bool(const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp, bool revisit)>
            sendMainFrameRequest;
        std::function<void()> loadStarted;
        // A load of the main frame ended: `succeeded`, else cancelled (a stop or another
        // load) or failed with the engine's code and text; `unanswered` when the failure
        // left the server's answer out (no connection, no host, a time-out, an answer cut
        // short) rather than refused the one that came. A page whose process ended before
        // its time fails so too, with PageProcessEndedErrorCode.
        std::function<void(bool succeeded, bool cancelled, int errorCode, const QString& errorText, bool unanswered,
                           const QUrl& url)>
            loadEnded;
    };
    static constexpr int PageProcessEndedErrorCode = -998;

    virtual ~WebEnginePage() = default;

    // The engine's view, a child of the parent given at creation.
    virtual QWidget* widget() const = 0;
    virtual QWebEnginePage* page() const = 0;
    virtual void load(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers) = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void runJavaScript(const QString& script) = 0;
    // The engine's own scroll bars, a desktop's: off, a page scrolls without one.
    virtual void setShowsScrollBars(bool shows) = 0;
};

class WebEngine {
public:
    virtual ~WebEngine() = default;

    // Loads the module the first time; a missing module ends the process, as no web page
    // could ever show.
    static WebEngine& shared();
    // Whether shared() has loaded the module in this process.
    static bool isLoaded();
    // Schemes the app's pages call the app by: kept until the module loads, which
    // registers them before it makes its first engine object.
    static void nameCallbackSchemes(const QList<QByteArray>& schemes);

    virtual std::unique_ptr<WebEnginePage> createPage(QWidget* parent, WebEnginePage::Callbacks callbacks) = 0;
    virtual QWebEngineProfile* profile() = 0;
    virtual void setCookiePolicy(std::function<bool(const QUrl& origin, const QUrl& firstPartyURL)> policy) = 0;
    virtual void registerCallbackSchemes(const QList<QByteArray>& schemes) = 0;
    virtual void deleteAllCookies(std::function<void()> done) = 0;
    // Deletes the HTTP cache's files while no page has loaded yet (the engine opens its
    // cache with the first load); afterwards it does nothing.
    virtual void deleteHttpCacheBeforeFirstLoad() = 0;
    // From now on pages use a new, empty HTTP cache (in a folder of its own, deleted at
    // the next start); loads under way are stopped, as they would never end, and the open
    // pages forget their history (whose entries keep the headers they were loaded with).
    virtual void renewHttpCache() = 0;
    // Empties the web storage (local and session): before the first load as files; after
    // it, by a script in each page and in an empty page of each site shown, in this start
    // or an earlier one. `done` runs once every script has answered (at once for files);
    // never, when a page goes first.
    virtual void clearWebStorage(std::function<void()> done = {}) = 0;
    // Makes a page ahead, whose renderer starts on a blank document; the next
    // createPage takes it over once it has loaded.
    virtual void prepareSparePage() = 0;
    virtual bool hasReadySparePage() const = 0;
};

} // namespace platform::web

// The module's one entry point; `schemes` are the call-back schemes named so far.
extern "C" {
using MZRCreateWebEngine = platform::web::WebEngine* (*)(const QList<QByteArray>* schemes);
}
