#include "net/NetworkAccess.h"

#include "foundation/SharedInstance.h"
#include "net/HTTPCookieStorage.h"
#include "net/URLCache.h"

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
    auto* cache = new URLCache(memoryBytes, diskBytes, directory);
    URLCache::setShared(cache);
    sharedManager().setCache(cache); // the manager owns it
}

} // namespace platform::net
