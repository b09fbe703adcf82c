#include "web/WebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QNetworkCookie>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace platform::web {

namespace {

QPointer<QWebEngineProfile>& sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    return profile;
}

QList<QByteArray>& callbackSchemes()
{
    static QList<QByteArray> schemes;
    return schemes;
}

// A call-back address is never fetched: the page decides on its navigation first.
class FailingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

} // namespace

QWebEngineProfile* WebProfile::shared()
{
    QPointer<QWebEngineProfile>& profile = sharedProfile();
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("mzr-shop"));
        // Runs before the engine's own shut-down, which was registered earlier: the
        // profile must go first.
        qAddPostRoutine([] { delete sharedProfile().data(); });
        // The pages' disk cache stays within 50 MiB.
        profile->setHttpCacheMaximumSize(50 * 1024 * 1024);
        auto* handler = new FailingSchemeHandler(profile);
        for (const QByteArray& scheme : callbackSchemes())
            profile->installUrlSchemeHandler(scheme, handler);
    }
    return profile;
}

void WebProfile::setCookiePolicy(CookiePolicy policy)
{
    QWebEngineCookieStore* store = shared()->cookieStore();
    if (!policy) {
        store->setCookieFilter(nullptr);
        return;
    }
    store->setCookieFilter([policy = std::move(policy)](const QWebEngineCookieStore::FilterRequest& request) {
        return policy(request.origin, request.firstPartyUrl);
    });
}

void WebProfile::registerCallbackSchemes(const QList<QByteArray>& schemes)
{
    for (const QByteArray& name : schemes) {
        if (callbackSchemes().contains(name))
            continue;
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        callbackSchemes().append(name);
    }
}

void WebProfile::deleteAllCookies(std::function<void()> done)
{
    // The store works on the engine's thread and tells of no completion. A marker cookie
    // is set first; once it has arrived, everything is deleted, and the marker's removal
    // tells that the deletion has run.
    QWebEngineCookieStore* store = shared()->cookieStore();
    static quint64 markers = 0;
    const QByteArray name = "mzr-deletion-marker-" + QByteArray::number(++markers);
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

} // namespace platform::web
