#include "net/NetworkAccess.h"

#include "foundation/SharedInstance.h"
#include "net/HTTPCookieStorage.h"
#include "net/URLCache.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace platform::net {

namespace {
std::shared_ptr<QNetworkAccessManager> makeManager()
{
    auto manager = std::make_shared<QNetworkAccessManager>();
    manager->setCookieJar(new HTTPCookieStorage); // the manager owns it
    return manager;
}
} // namespace

QNetworkAccessManager& NetworkAccess::sharedManager() { return SharedInstance<QNetworkAccessManager>::get(&makeManager); }

std::shared_ptr<QNetworkAccessManager> NetworkAccess::setSharedManager(std::shared_ptr<QNetworkAccessManager> manager)
{
    return SharedInstance<QNetworkAccessManager>::replace(std::move(manager));
}

void NetworkAccess::installURLCache(qint64 memoryBytes, qint64 diskBytes, const QString& diskPath)
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/' + diskPath;
    // Not the manager's cache: its callers keep it themselves (the image manager
    // revalidates its covers). Given to the manager, Qt dropped a cover's entry before
    // each revalidation under a custom verb, and stored the answer of the GET a redirect
    // makes of a request, one for a token too.
    delete URLCache::shared();
    URLCache::setShared(new URLCache(memoryBytes, diskBytes, directory, QCoreApplication::instance()));
}

} // namespace platform::net
