/*
 * Puts an HTTPCookieStorage into the shared network manager on first use and hands out that same
 * jar afterwards.
 */
#include "net/HTTPCookieStorage.h"

#include "net/NetworkAccess.h"

#include <QNetworkAccessManager>

namespace platform::net {

HTTPCookieStorage& HTTPCookieStorage::sharedHTTPCookieStorage()
{
    QNetworkAccessManager& manager = NetworkAccess::sharedManager();
    if (auto* storage = qobject_cast<HTTPCookieStorage*>(manager.cookieJar()))
        return *storage;
    // Cookies in the jar replaced here are not carried over.
    auto* storage = new HTTPCookieStorage;
    manager.setCookieJar(storage); // the manager owns it
    return *storage;
}

} // namespace platform::net
