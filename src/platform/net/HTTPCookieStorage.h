#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace platform::net {

// The cookies the shared network manager keeps, as one store the app can list and clear.
class HTTPCookieStorage : public QNetworkCookieJar {
    Q_OBJECT

public:
    using QNetworkCookieJar::QNetworkCookieJar;

    // The cookie jar of NetworkAccess::sharedManager(), installed there on first use.
    static HTTPCookieStorage& sharedHTTPCookieStorage();

    QList<QNetworkCookie> cookies() const { return allCookies(); }
};

} // namespace platform::net
