#include "net/URLCache.h"

#include "foundation/MadeAhead.h"

#include <QBuffer>
#include <QNetworkDiskCache>
#include <QThreadPool>

namespace platform::net {

namespace {
QPointer<URLCache>& sharedSlot()
{
    static QPointer<URLCache> cache;
    return cache;
}
} // namespace

URLCache::URLCache(qint64 memoryBytes, qint64 diskBytes, const QString& directory, QObject* parent)
    : QAbstractNetworkCache(parent), m_memory(qMax<qint64>(1, memoryBytes)), m_disk(new QNetworkDiskCache(this)),
      m_layout(std::make_shared<platform::MadeAheadValue<bool>>([directory] {
          // A throwaway disk cache makes the directories the way the real one expects them.
          QNetworkDiskCache maker;
          maker.setCacheDirectory(directory);
          return true;
      })),
      m_directory(directory), m_diskBytes(diskBytes)
{
    // The task holds the layout only; the application object waits for the pool at its end.
    // A cache gone before the task began needs no directories.
    QThreadPool::globalInstance()->start([layout = m_layout] {
        if (layout.use_count() > 1)
            layout->make();
    });
}

QNetworkDiskCache* URLCache::disk() const
{
    if (m_layout) {
        m_layout->make();
        // Its directories exist now: setting it up only checks them.
        m_disk->setCacheDirectory(m_directory);
        m_disk->setMaximumCacheSize(m_diskBytes);
        m_layout.reset();
    }
    return m_disk;
}

qint64 URLCache::diskCapacity() const { return disk()->maximumCacheSize(); }

URLCache::~URLCache()
{
    for (QIODevice* device : m_pending.keys())
        dropPending(device);
}

void URLCache::dropPending(QIODevice* device)
{
    // A reply lets go of its buffer when the buffer closes; deleting alone would leave
    // it writing into freed memory.
    device->close();
    delete device;
}

URLCache* URLCache::shared() { return sharedSlot(); }
void URLCache::setShared(URLCache* cache) { sharedSlot() = cache; }

void URLCache::remember(const QNetworkCacheMetaData& metaData, const QByteArray& data)
{
    m_memory.insert(metaData.url(), new Entry{metaData, data}, qMax<qsizetype>(1, data.size()));
}

URLCache::CachedResponse URLCache::cachedResponse(const QUrl& url)
{
    if (const Entry* entry = m_memory.object(url))
        return {entry->metaData, entry->data};
    const QNetworkCacheMetaData metaData = disk()->metaData(url);
    if (!metaData.isValid())
        return {};
    std::unique_ptr<QIODevice> device(disk()->data(url));
    if (!device)
        return {};
    const QByteArray data = device->readAll();
    remember(metaData, data);
    return {metaData, data};
}

void URLCache::storeResponse(const QNetworkCacheMetaData& metaData, const QByteArray& data)
{
    if (!metaData.isValid())
        return;
    remember(metaData, data);
    if (QIODevice* device = disk()->prepare(metaData)) {
        device->write(data);
        disk()->insert(device);
    }
}

QNetworkCacheMetaData URLCache::metaData(const QUrl& url)
{
    if (const Entry* entry = m_memory.object(url))
        return entry->metaData;
    return disk()->metaData(url);
}

void URLCache::updateMetaData(const QNetworkCacheMetaData& metaData)
{
    if (Entry* entry = m_memory.object(metaData.url()))
        entry->metaData = metaData;
    disk()->updateMetaData(metaData);
}

QIODevice* URLCache::data(const QUrl& url)
{
    const CachedResponse cached = cachedResponse(url);
    if (!cached.isValid())
        return nullptr;
    auto* buffer = new QBuffer;
    buffer->setData(cached.data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool URLCache::remove(const QUrl& url)
{
    // An answer that was being written but was aborted is dropped with its buffer, and so
    // is another answer for the address on its way (which one failed is not told).
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it.value().url() == url) {
            QIODevice* device = it.key();
            it = m_pending.erase(it);
            dropPending(device);
        } else {
            ++it;
        }
    }
    const bool inMemory = m_memory.remove(url);
    return disk()->remove(url) || inMemory;
}

qint64 URLCache::cacheSize() const { return disk()->cacheSize(); }

QIODevice* URLCache::prepare(const QNetworkCacheMetaData& metaData)
{
    if (!metaData.isValid() || !metaData.saveToDisk())
        return nullptr;
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::ReadWrite);
    m_pending.insert(buffer, metaData);
    return buffer;
}

void URLCache::insert(QIODevice* device)
{
    auto found = m_pending.find(device);
    if (found == m_pending.end())
        return;
    const QNetworkCacheMetaData metaData = found.value();
    m_pending.erase(found);
    storeResponse(metaData, static_cast<QBuffer*>(device)->data());
    delete device;
}

void URLCache::clear()
{
    m_memory.clear();
    disk()->clear();
}

} // namespace platform::net
