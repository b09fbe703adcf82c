#include "web/WebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace platform::web {

namespace {

QPointer<QWebEngineProfile>& sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    return profile;
}

} // namespace

QWebEngineProfile* WebProfile::shared()
{
    QPointer<QWebEngineProfile>& profile = sharedProfile();
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("mzr-shop"));
        // Runs before the engine's own shut-down, which was registered earlier: the
        // profile must go first.
        qAddPostRoutine([] { delete sharedProfile().data(); });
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

} // namespace platform::web
