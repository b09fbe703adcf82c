#pragma once

#include <QAbstractNetworkCache>
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QNetworkCacheMetaData>
#include <QPointer>

#include <memory>

class QNetworkDiskCache;

namespace platform {
template <typename T>
class MadeAheadValue;
}

namespace platform::net {

// The shared URL cache: a small in-memory cache of recent answers in front of a disk
// cache. It answers and stores responses for callers that revalidate themselves (the
// image manager); the app's network manager does not use it.
class URLCache : public QAbstractNetworkCache {
    Q_OBJECT
public:
    URLCache(qint64 memoryBytes, qint64 diskBytes, const QString& directory, QObject* parent = nullptr);
    ~URLCache() override;

    static URLCache* shared();
    static void setShared(URLCache* cache);

    qint64 memoryCapacity() const { return m_memory.maxCost(); }
    qint64 diskCapacity() const;

    struct CachedResponse {
        QNetworkCacheMetaData metaData;
        QByteArray data;
        bool isValid() const { return metaData.isValid(); }
    };
    CachedResponse cachedResponse(const QUrl& url);
    void storeResponse(const QNetworkCacheMetaData& metaData, const QByteArray& data);

    QNetworkCacheMetaData metaData(const QUrl& url) override;
    void updateMetaData(const QNetworkCacheMetaData& metaData) override;
    QIODevice* data(const QUrl& url) override;
    bool remove(const QUrl& url) override;
    qint64 cacheSize() const override;
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;
    void insert(QIODevice* device) override;

public Q_SLOTS:
    void clear() override;

private:
    static void dropPending(QIODevice* device);
    struct Entry {
        QNetworkCacheMetaData metaData;
        QByteArray data;
    };
    void remember(const QNetworkCacheMetaData& metaData, const QByteArray& data);

    // The disk cache, given its directory once the directories exist.
    QNetworkDiskCache* disk() const;

    QCache<QUrl, Entry> m_memory;
    QNetworkDiskCache* m_disk;
    // Making the directories costs a few dozen file system calls on a first start; a worker
    // makes them while the app launches, and the first use of the disk finishes or waits.
    mutable std::shared_ptr<platform::MadeAheadValue<bool>> m_layout;
    QString m_directory;
    qint64 m_diskBytes;
    QHash<QIODevice*, QNetworkCacheMetaData> m_pending;
};

} // namespace platform::net
