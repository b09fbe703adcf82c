// The browser engine behind platform::web::WebEngine: pages, the shared profile, the
// call-back schemes and the cookie store, on QtWebEngine.
#include "web/WebEngine.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QPointer>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSet>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <utility>

namespace {

using platform::web::NavigationType;

// The engine's connection and name-lookup failures got no answer; so did a time-out (-7),
// a connection closed before any answer (-324) and an answer cut short (-354, -355).
// Anything else refused an answer that came: a broken one, a download, a bad certificate.
bool isUnanswered(const QWebEngineLoadingInfo& info)
{
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return true;
    default:
        break;
    }
    switch (info.errorCode()) {
    case -7:
    case -324:
    case -354:
    case -355:
        return true;
    default:
        return false;
    }
}
using platform::web::WebEnginePage;

NavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationType::Redirect;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationType::Typed;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return NavigationType::Other;
}

// A withheld main-frame request is sent here instead: a navigation that ends stopped,
// leaving the page as it was, where a blocked request would show an error document.
const QByteArray kWithheldScheme = QByteArrayLiteral("mzr-withheld");

QUrl withheldURL() { return QUrl(QString::fromLatin1(kWithheldScheme) + QStringLiteral(":request")); }

// Call-back addresses and withheld requests are never fetched: the page has decided on
// them before. Aborted, so their navigation ends as stopped, never as a failed load.
class FailingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

// Only here does the engine tell who started a navigation: its request carries the
// initiator's origin, kept along redirects. Runs on the main thread.
//
// The page's navigation decision types a script's navigation during a load as a redirect
// too. A server's redirect is told here: it asks for a request while the load's previous
// one is still unanswered, that is, before the page has shown that address; a new
// navigation comes from the page at the address it shows, or after the load ended.
class MainFrameRequests : public QWebEngineUrlRequestInterceptor {
public:
    using Send = std::function<bool(const QUrl&, const QUrl&, bool, bool, bool)>;

    MainFrameRequests(Send send, QWebEnginePage* page)
        : QWebEngineUrlRequestInterceptor(page), m_page(page), m_send(std::move(send))
    {
    }

    void loadEnded() { m_unanswered = QUrl(); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame || !m_send || !m_page
            || info.requestUrl().scheme().toLatin1() == kWithheldScheme)
            return;
        const bool redirected = !m_unanswered.isEmpty()
                                && m_unanswered.adjusted(QUrl::RemoveFragment) != m_page->url().adjusted(QUrl::RemoveFragment);
        m_unanswered = info.requestUrl();
        // The engine types only its own loads so; a page's navigations never are.
        const bool startedByApp = info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeTyped;
        const bool revisit = info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeReload
                             || info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeBackForward;
        if (!m_send(info.requestUrl(), info.initiator(), redirected, startedByApp, revisit))
            info.redirect(withheldURL());
    }

private:
    QPointer<QWebEnginePage> m_page;
    Send m_send;
    // The main frame's last request while its load goes on.
    QUrl m_unanswered;
};

// A site's storage, and what its documents may do, belong to its scheme, host and port.
QUrl originOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

class Page : public QWebEnginePage {
public:
    using Accept = std::function<bool(const QUrl&, platform::web::NavigationType, bool)>;

    Page(QWebEngineProfile* profile, QObject* parent, Accept accept)
        : QWebEnginePage(profile, parent), m_accept(std::move(accept))
    {
    }

    void setAcceptNavigation(Accept accept) { m_accept = std::move(accept); }

    // A link or script that asked for a new window goes to `url` here instead, if the page's
    // own document asked and the screen lets a link clicked here go there: the app shows one
    // page at a time. A frame of another site would otherwise borrow the page's origin.
    void followInPlace(const QUrl& url, const QUrl& initiator)
    {
        if (initiator.isEmpty() || originOf(initiator) != originOf(this->url())) {
            qWarning("Refused a new window that %s asked for",
                     initiator.host().isEmpty() ? "a frame without an origin" : qPrintable(initiator.host()));
            return;
        }
        if (!m_accept || !m_accept(url, platform::web::NavigationType::LinkClicked, true))
            return;
        // A navigation of the page's own, which the screen is asked about again; not one
        // the app starts, which would carry the app's headers.
        const QByteArray quoted = QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact);
        runJavaScript(QStringLiteral("window.location.assign(%1[0]);").arg(QString::fromUtf8(quoted)),
                      QWebEngineScript::ApplicationWorld);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // The end of a request the page withheld: it goes nowhere.
        if (url.scheme().toLatin1() == kWithheldScheme)
            return true;
        // A page made ahead shows its blank document only.
        if (!m_accept)
            return url == QUrl(QStringLiteral("about:blank"));
        return m_accept(url, navigationType(type), isMainFrame);
    }

    QWebEnginePage* createWindow(WebWindowType) override;

    // A page's script dialogs block the whole window while up. One raised again at once
    // after the last, time after time (a loop), would keep the user behind box after box
    // with no way out: after three such in a row the page shows none any more.
    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        if (!mayShowDialog())
            return;
        QWebEnginePage::javaScriptAlert(origin, message);
        m_lastDialogClosed.start();
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        if (!mayShowDialog())
            return false;
        const bool confirmed = QWebEnginePage::javaScriptConfirm(origin, message);
        m_lastDialogClosed.start();
        return confirmed;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue, QString* result) override
    {
        if (!mayShowDialog())
            return false;
        const bool answered = QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
        m_lastDialogClosed.start();
        return answered;
    }

private:
    bool mayShowDialog()
    {
        if (m_dialogsRefused)
            return false;
        constexpr qint64 kAtOnceMs = 1000;
        constexpr int kAtOnceInARow = 3;
        if (!m_lastDialogClosed.isValid() || m_lastDialogClosed.elapsed() >= kAtOnceMs)
            m_dialogsAtOnce = 0;
        else if (++m_dialogsAtOnce >= kAtOnceInARow) {
            m_dialogsRefused = true;
            qWarning("Refused the script dialogs of a page that raised them one after another: %s",
                     qPrintable(url().host()));
            return false;
        }
        return true;
    }

    Accept m_accept;
    QElapsedTimer m_lastDialogClosed;
    int m_dialogsAtOnce = 0;
    bool m_dialogsRefused = false;
};

// The page a link or script gets when it asks for a new window: never shown. Its first
// request, which tells who asked, goes nowhere; the page that asked is handed its address.
class NewWindowRequest : public QWebEnginePage {
public:
    NewWindowRequest(QWebEngineProfile* profile, Page* opener) : QWebEnginePage(profile, opener), m_opener(opener)
    {
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || m_handedOver)
            return false;
        // Only a web address is asked for, and only its request tells who asked: a
        // call-back or an address of another kind is never carried out for a window.
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            m_handedOver = true;
            qWarning("Refused a new window to an address of kind %s", qPrintable(scheme));
            deleteLater();
            return false;
        }
        // Set now: the engine gives the page the window's own contents after it was made,
        // and an interceptor set before stays with the ones it had.
        if (!m_firstRequest) {
            m_firstRequest = new FirstRequest(this);
            setUrlRequestInterceptor(m_firstRequest);
        }
        return true;
    }

private:
    class FirstRequest : public QWebEngineUrlRequestInterceptor {
    public:
        explicit FirstRequest(NewWindowRequest* page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

        void interceptRequest(QWebEngineUrlRequestInfo& info) override
        {
            if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
                return;
            info.block(true);
            // Out of the engine's call before the page that asked navigates.
            QMetaObject::invokeMethod(
                m_page,
                [page = m_page, url = info.requestUrl(), initiator = info.initiator()] {
                    if (page)
                        page->handOver(url, initiator);
                },
                Qt::QueuedConnection);
        }

    private:
        QPointer<NewWindowRequest> m_page;
    };

    void handOver(const QUrl& url, const QUrl& initiator)
    {
        if (m_handedOver)
            return;
        m_handedOver = true;
        if (m_opener)
            m_opener->followInPlace(url, initiator);
        deleteLater();
    }

    QPointer<Page> m_opener;
    FirstRequest* m_firstRequest = nullptr;
    bool m_handedOver = false;
};

QWebEnginePage* Page::createWindow(WebWindowType)
{
    // A page made ahead opens nothing.
    return m_accept ? new NewWindowRequest(profile(), this) : nullptr;
}

// A view with its page, before a screen takes it.
struct BlankPage {
    QWebEngineView* view = nullptr;
    Page* page = nullptr;
};

BlankPage makeBlankPage(QWebEngineProfile* profile, QWidget* parent)
{
    BlankPage blank;
    blank.view = new QWebEngineView(parent);
    blank.page = new Page(profile, blank.view, {});
    // Addresses of unknown kinds never leave the app for another program.
    blank.page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // A failed load leaves the page as it was; the screen shows its own alert.
    blank.page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    blank.view->setPage(blank.page);
    return blank;
}

class EnginePage : public WebEnginePage {
public:
    // `blank`: a page made beforehand, whose renderer already runs; else a new one.
    EnginePage(QWebEngineProfile* profile, QWidget* parent, Callbacks callbacks,
               std::function<void(const QUrl&)> willLoad, BlankPage blank = {})
        : m_willLoad(std::move(willLoad))
    {
        // A page made ahead forgets its blank document once the first page is there: it
        // is no step back.
        const bool madeAhead = blank.view != nullptr;
        if (!madeAhead)
            blank = makeBlankPage(profile, parent);
        else
            blank.view->setParent(parent);
        m_view = blank.view;
        m_page = blank.page;
        m_page->setAcceptNavigation(std::move(callbacks.acceptNavigation));
        // Owned by the page, which lets go of it before it goes.
        auto* requests = new MainFrameRequests(std::move(callbacks.sendMainFrameRequest), m_page);
        m_page->setUrlRequestInterceptor(requests);
        // A page whose process ended shows nothing until it loads again: told as a failed
        // load, its screen offers the retry.
        m_connections[3] = QObject::connect(
            m_page, &QWebEnginePage::renderProcessTerminated, m_page,
            [requests, page = m_page, ended = callbacks.loadEnded](QWebEnginePage::RenderProcessTerminationStatus status,
                                                                   int exitCode) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                requests->loadEnded();
                ended(false, false, PageProcessEndedErrorCode,
                      QStringLiteral("The page's process ended (status %1, exit code %2)").arg(int(status)).arg(exitCode),
                      false, page->url());
            });
        m_connections[0] = QObject::connect(m_page, &QWebEnginePage::loadStarted, m_page, std::move(callbacks.loadStarted));
        m_connections[1] = QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page,
                         [requests, page = m_page, forgetBlank = madeAhead,
                          ended = std::move(callbacks.loadEnded)](const QWebEngineLoadingInfo& info) mutable {
                             if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                                 return;
                             requests->loadEnded();
                             if (forgetBlank && page && info.status() != QWebEngineLoadingInfo::LoadStoppedStatus) {
                                 forgetBlank = false;
                                 page->history()->clear();
                             }
                             switch (info.status()) {
                             case QWebEngineLoadingInfo::LoadStartedStatus:
                                 break;
                             case QWebEngineLoadingInfo::LoadSucceededStatus:
                                 ended(true, false, 0, QString(), false, info.url());
                                 break;
                             case QWebEngineLoadingInfo::LoadStoppedStatus:
                                 ended(false, true, 0, QString(), false, info.url());
                                 break;
                             case QWebEngineLoadingInfo::LoadFailedStatus:
                                 // The server answered with a page of its own (a 404, say): that page shows.
                                 if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
                                     ended(true, false, 0, QString(), false, info.url());
                                 else
                                     ended(false, false, info.errorCode(), info.errorString(), isUnanswered(info), info.url());
                                 break;
                             }
                         });
        // A site the page goes to by itself (a link, a form, a redirect) may keep storage
        // too, which a logout must find.
        m_connections[2] = QObject::connect(m_page, &QWebEnginePage::urlChanged, m_page, [this](const QUrl& url) { m_willLoad(url); });
    }

    ~EnginePage() override
    {
        // The page goes before its view, as the engine wants.
        // Only the view's own ties stay: it must hear that its page is gone.
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        if (m_page)
            m_page->setUrlRequestInterceptor(nullptr);
        delete m_page.data();
    }

    QWidget* widget() const override { return m_view; }
    QWebEnginePage* page() const override { return m_page; }
    QPointer<QWebEnginePage> enginePage() const { return m_page.data(); }

    void load(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers) override
    {
        m_willLoad(url);
        QWebEngineHttpRequest request(url);
        for (const auto& [field, value] : headers)
            request.setHeader(field, value);
        m_page->load(request);
    }

    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    QUrl url() const override { return m_page->url(); }
    void setBackgroundColor(const QColor& color) override { m_page->setBackgroundColor(color); }
    void setZoomFactor(double factor) override { m_page->setZoomFactor(factor); }
    void runJavaScript(const QString& script) override { m_page->runJavaScript(script); }
    void setShowsScrollBars(bool shows) override
    {
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shows);
    }

private:
    QPointer<QWebEngineView> m_view;
    QPointer<Page> m_page;
    QMetaObject::Connection m_connections[4];
    std::function<void(const QUrl&)> m_willLoad;
};

class Engine : public platform::web::WebEngine {
public:
    explicit Engine(const QList<QByteArray>& schemes)
    {
        registerCallbackSchemes(schemes);
        registerCallbackSchemes({kWithheldScheme});
    }

    std::unique_ptr<WebEnginePage> createPage(QWidget* parent, WebEnginePage::Callbacks callbacks) override
    {
        BlankPage blank;
        if (m_spareReady && m_spare.view && m_spare.page) {
            QObject::disconnect(m_spareLoaded);
            blank = {m_spare.view.data(), m_spare.page.data()};
            m_spare = {};
            s_sparePageToDelete = nullptr;
            m_spareReady = false;
        } else {
            // Still on its way: a page made now is no slower.
            deleteSparePage();
        }
        auto page = std::make_unique<EnginePage>(
            profile(), parent, std::move(callbacks),
            [this](const QUrl& url) {
                m_pageLoaded = true;
                if (url.scheme() == u"http" || url.scheme() == u"https")
                    noteStorageOrigin(originOf(url));
            },
            blank);
        m_pages.removeAll(nullptr);
        m_pages.append(page->enginePage());
        return page;
    }

    void prepareSparePage() override
    {
        if (m_spare.view || m_quitting)
            return;
        const BlankPage blank = makeBlankPage(profile(), nullptr);
        m_spare = {blank.view, blank.page};
        s_sparePageToDelete = blank.page;
        m_spareReady = false;
        // A view of no window, which the application tears down as it ends: it goes while
        // the widgets it lives on still stand, never after.
        if (!m_quitWatched) {
            m_quitWatched = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                             [this] {
                                 m_quitting = true;
                                 deleteSparePage();
                                 deleteCleaners();
                             });
        }
        // Its renderer starts with the blank document, and the next page takes it over.
        m_spareLoaded = QObject::connect(m_spare.page, &QWebEnginePage::loadFinished, m_spare.page,
                                         [this](bool) { m_spareReady = true; });
        m_spare.page->load(QUrl(QStringLiteral("about:blank")));
    }

    bool hasReadySparePage() const override { return m_spareReady && m_spare.view; }

    void deleteSparePage()
    {
        QObject::disconnect(m_spareLoaded);
        // The page goes before its view, as the engine wants.
        delete m_spare.page.data();
        delete m_spare.view.data();
        m_spare = {};
        m_spareReady = false;
    }

    void clearWebStorage(std::function<void()> done) override
    {
        if (!m_pageLoaded) {
            // The engine opens its storage with the first load: before that it goes as files.
            const QDir storage(profile()->persistentStoragePath());
            for (const char* name : {"Local Storage", "Session Storage"})
                QDir(storage.filePath(QString::fromLatin1(name))).removeRecursively();
            QFile::remove(storageSitesFile());
            m_storageOrigins.clear();
            m_storageOriginsRead = true;
            if (done)
                done();
            return;
        }
        readStorageOrigins();
        // One answer for each page and each empty page below; the last one ends it.
        auto left = std::make_shared<int>(1);
        const auto answered = [left, done = std::move(done)](const QVariant&) {
            if (--*left == 0 && done)
                done();
        };
        // The engine has no call for it: a script of the site empties what the site
        // stored, in each page (session storage is a page's own).
        const QString script = QStringLiteral("try { localStorage.clear(); } catch (e) {}"
                                              "try { sessionStorage.clear(); } catch (e) {}");
        QSet<QUrl> withoutPage = m_storageOrigins;
        for (const QPointer<QWebEnginePage>& page : std::as_const(m_pages)) {
            if (!page)
                continue;
            ++*left;
            page->runJavaScript(script, QWebEngineScript::ApplicationWorld, answered);
            withoutPage.remove(originOf(page->url()));
        }
        // A site this run showed in a page that has gone: an empty document of that origin,
        // made without a request, runs the script there.
        for (const QUrl& origin : std::as_const(withoutPage)) {
            auto* cleaner = new QWebEnginePage(profile());
            s_cleanersToDelete.append(cleaner);
            ++*left;
            QObject::connect(cleaner, &QWebEnginePage::loadFinished, cleaner, [cleaner, script, answered](bool) {
                cleaner->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                       [cleaner, answered](const QVariant& result) {
                                           cleaner->deleteLater();
                                           answered(result);
                                       });
            });
            cleaner->setHtml(QString(), origin);
        }
        answered(QVariant());
    }

    void renewHttpCache() override
    {
        // A load under way would never end: the connections it waits on go with the cache.
        // The pages' history goes too: an entry the app loaded keeps the headers it was
        // loaded with (the user's token among them), and going back to it would send them
        // again for whoever uses the app now.
        for (const QPointer<QWebEnginePage>& page : std::as_const(m_pages)) {
            if (!page)
                continue;
            page->triggerAction(QWebEnginePage::Stop);
            page->history()->clear();
        }
        QWebEngineProfile* shared = profile();
        // The folder before the one left is no longer the engine's (the one left may still
        // be closing): it goes now, so a run with many logouts keeps two, not one each.
        if (!m_leftCachePath.isEmpty())
            QDir(m_leftCachePath).removeRecursively();
        m_leftCachePath = shared->cachePath();
        shared->setCachePath(m_baseCachePath + QStringLiteral("-session-%1").arg(++m_cacheSessions));
    }

    QWebEngineProfile* profile() override
    {
        if (!m_profile) {
            // The engine's views draw in software, as plain widgets: a view drawn on the
            // graphics card makes its window change its kind of surface, and the window,
            // made anew, stays black until its first frame.
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            m_profile = new QWebEngineProfile(QStringLiteral("mzr-shop"));
            // The caches of logins of earlier runs (renewHttpCache).
            m_baseCachePath = m_profile->cachePath();
            const QDir parent = QFileInfo(m_baseCachePath).dir();
            const QString stale = QFileInfo(m_baseCachePath).fileName() + QStringLiteral("-session-*");
            for (const QString& name : parent.entryList({stale}, QDir::Dirs | QDir::NoDotAndDotDot))
                QDir(parent.filePath(name)).removeRecursively();
            // Runs before the engine's own shut-down, which was registered earlier: the
            // profile must go first. Its pages have gone by then: the page made ahead as the
            // application's loop ended, the screens' with their windows.
            // A program whose loop never ran (a test program) still has the page made ahead:
            // its page goes before the profile; its view, a widget, is left to the exit.
            qAddPostRoutine([] {
                delete s_sparePageToDelete.data();
                deleteCleaners();
                delete s_profileToDelete.data();
            });
            s_profileToDelete = m_profile;
            // The pages' disk cache stays within 50 MiB.
            m_profile->setHttpCacheMaximumSize(50 * 1024 * 1024);
            auto* handler = new FailingSchemeHandler(m_profile);
            for (const QByteArray& scheme : m_schemes)
                m_profile->installUrlSchemeHandler(scheme, handler);
        }
        return m_profile;
    }

    void setCookiePolicy(std::function<bool(const QUrl&, const QUrl&)> policy) override
    {
        QWebEngineCookieStore* store = profile()->cookieStore();
        if (!policy) {
            store->setCookieFilter(nullptr);
            return;
        }
        store->setCookieFilter([policy = std::move(policy)](const QWebEngineCookieStore::FilterRequest& request) {
            return policy(request.origin, request.firstPartyUrl);
        });
    }

    void registerCallbackSchemes(const QList<QByteArray>& schemes) override
    {
        for (const QByteArray& name : schemes) {
            if (m_schemes.contains(name))
                continue;
            QWebEngineUrlScheme scheme(name);
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            QWebEngineUrlScheme::registerScheme(scheme);
            m_schemes.append(name);
        }
    }

    void deleteHttpCacheBeforeFirstLoad() override
    {
        if (!m_pageLoaded)
            QDir(QDir(profile()->cachePath()).filePath(QStringLiteral("Cache"))).removeRecursively();
    }

    void deleteAllCookies(std::function<void()> done) override
    {
        if (!m_pageLoaded) {
            // The engine opens its cookie database with the first load, and only then
            // does its store act (and answer): before that the database goes as a file.
            const QDir storage(profile()->persistentStoragePath());
            for (const char* name : {"Cookies", "Cookies-journal"})
                QFile::remove(storage.filePath(QString::fromLatin1(name)));
            QMetaObject::invokeMethod(
                profile(), [done = std::move(done)] {
                    if (done)
                        done();
                },
                Qt::QueuedConnection);
            return;
        }
        // The store works on the engine's thread and tells of no completion. A marker
        // cookie is set first; once it has arrived, everything is deleted, and the
        // marker's removal tells that the deletion has run.
        QWebEngineCookieStore* store = profile()->cookieStore();
        const QByteArray name = "mzr-deletion-marker-" + QByteArray::number(++m_markers);
        QNetworkCookie marker(name, "1");
        marker.setDomain(QStringLiteral("deletion-marker.invalid"));
        marker.setPath(QStringLiteral("/"));
        auto added = std::make_shared<QMetaObject::Connection>();
        auto removed = std::make_shared<QMetaObject::Connection>();
        auto callback = std::make_shared<std::function<void()>>(std::move(done));
        *removed = QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                                    [removed, callback, name](const QNetworkCookie& cookie) {
                                        if (cookie.name() != name)
                                            return;
                                        QObject::disconnect(*removed);
                                        if (*callback)
                                            (*callback)();
                                    });
        *added = QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                                  [added, store, name](const QNetworkCookie& cookie) {
                                      if (cookie.name() != name)
                                          return;
                                      QObject::disconnect(*added);
                                      store->deleteAllCookies();
                                  });
        store->setCookie(marker, QUrl(QStringLiteral("https://deletion-marker.invalid/")));
    }

private:
    // The sites whose storage the profile may hold, kept across starts: a logout in a start
    // whose pages use the storage then also empties what a site shown only in an earlier
    // start left there.
    QString storageSitesFile() { return QDir(profile()->persistentStoragePath()).filePath(QStringLiteral("storage-sites")); }

    void readStorageOrigins()
    {
        if (std::exchange(m_storageOriginsRead, true))
            return;
        QFile file(storageSitesFile());
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QUrl origin(QString::fromUtf8(line.trimmed()));
            if ((origin.scheme() == u"http" || origin.scheme() == u"https") && !origin.host().isEmpty())
                m_storageOrigins.insert(originOf(origin));
        }
    }

    void noteStorageOrigin(const QUrl& origin)
    {
        readStorageOrigins();
        if (m_storageOrigins.contains(origin))
            return;
        m_storageOrigins.insert(origin);
        QStringList lines;
        for (const QUrl& known : std::as_const(m_storageOrigins))
            lines.append(known.toString());
        QDir().mkpath(profile()->persistentStoragePath());
        QSaveFile file(storageSitesFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8()) < 0 || !file.commit())
            qWarning("The sites with web storage could not be noted: %s", qPrintable(file.errorString()));
    }

    static void deleteCleaners()
    {
        for (const QPointer<QWebEnginePage>& cleaner : std::exchange(s_cleanersToDelete, {}))
            delete cleaner.data();
    }

    static inline QPointer<QWebEngineProfile> s_profileToDelete;
    // Pages that empty a site's storage: they must go before the profile, as every page.
    static inline QList<QPointer<QWebEnginePage>> s_cleanersToDelete;
    QSet<QUrl> m_storageOrigins;
    bool m_storageOriginsRead = false;
    static inline QPointer<QWebEnginePage> s_sparePageToDelete;
    QPointer<QWebEngineProfile> m_profile;
    QString m_baseCachePath;
    int m_cacheSessions = 0;
    QString m_leftCachePath;
    QList<QPointer<QWebEnginePage>> m_pages;
    struct {
        QPointer<QWebEngineView> view;
        QPointer<Page> page;
    } m_spare;
    bool m_spareReady = false;
    QMetaObject::Connection m_spareLoaded;
    bool m_quitWatched = false;
    // The application's loop has ended: no page is made ahead any more.
    bool m_quitting = false;
    QList<QByteArray> m_schemes;
    quint64 m_markers = 0;
    bool m_pageLoaded = false;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::web::WebEngine* mzr_create_web_engine(const QList<QByteArray>* schemes)
{
    static Engine engine(*schemes);
    return &engine;
}
