#pragma once

#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace platform::net {

// The one network access manager of the process. Jobs take the manager they use, so
// tests can hand them their own; the app's services ask for this one.
class NetworkAccess {
public:
    static QNetworkAccessManager& sharedManager();
    // For tests: installs a manager (nullptr: a fresh one on next use); returns the previous.
    static std::shared_ptr<QNetworkAccessManager> setSharedManager(std::shared_ptr<QNetworkAccessManager> manager);

    // The shared URL cache: `memoryBytes` in memory in front of `diskBytes` on disk under
    // the cache location's `diskPath`.
    static void installURLCache(qint64 memoryBytes, qint64 diskBytes, const QString& diskPath);
};

} // namespace platform::net
