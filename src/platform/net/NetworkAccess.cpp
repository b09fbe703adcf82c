#include "net/NetworkAccess.h"

#include "net/HTTPCookieStorage.h"
#include "net/URLCache.h"

#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace platform::net {

namespace {
std::shared_ptr<QNetworkAccessManager>& managerSlot()
{
    static std::shared_ptr<QNetworkAccessManager> manager;
    return manager;
}
} // namespace

QNetworkAccessManager& NetworkAccess::sharedManager()
{
    auto& slot = managerSlot();
    if (!slot) {
        slot = std::make_shared<QNetworkAccessManager>();
        slot->setCookieJar(new HTTPCookieStorage); // the manager owns it
    }
    return *slot;
}

std::shared_ptr<QNetworkAccessManager> NetworkAccess::setSharedManager(std::shared_ptr<QNetworkAccessManager> manager)
{
    auto previous = managerSlot();
    managerSlot() = std::move(manager);
    return previous;
}

void NetworkAccess::installURLCache(qint64 memoryBytes, qint64 diskBytes, const QString& diskPath)
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/' + diskPath;
    auto* cache = new URLCache(memoryBytes, diskBytes, directory);
    URLCache::setShared(cache);
    sharedManager().setCache(cache); // the manager owns it
}

} // namespace platform::net
