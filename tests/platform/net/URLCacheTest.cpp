#include "net/URLCache.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

TEST(URLCache, StoredResponsesAreServedFromMemoryAndSurviveOnDisk)
{
    QTemporaryDir dir;
    QNetworkCacheMetaData metaData;
    metaData.setUrl(QUrl("https://images.example/cover-01-07/title.jpg"));
    metaData.setSaveToDisk(true);
    metaData.setRawHeaders({{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Mon, 07 Nov 1994 08:49:37 GMT"}});
    {
        platform::net::URLCache cache(5 * 1024 * 1024, 50 * 1024 * 1024, dir.path());
        cache.storeResponse(metaData, "image bytes");
        const auto cached = cache.cachedResponse(metaData.url());
        ASSERT_TRUE(cached.isValid());
        EXPECT_EQ(cached.data, "image bytes");
    }
    platform::net::URLCache reopened(5 * 1024 * 1024, 50 * 1024 * 1024, dir.path());
    const auto cached = reopened.cachedResponse(metaData.url());
    ASSERT_TRUE(cached.isValid());
    EXPECT_EQ(cached.data, "image bytes");
    EXPECT_EQ(cached.metaData.rawHeaders().value(0).second, "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_TRUE(reopened.remove(metaData.url()));
    EXPECT_FALSE(reopened.cachedResponse(metaData.url()).isValid());
}

// The directories are made on a worker while the app launches; the first use of the disk
// must find them made, whether the worker got there first or is still queued behind others.
TEST(URLCache, ItsDirectoriesAreMadeAheadWhileItLivesAndAFirstUseNeverWaitsForABusyPool)
{
    auto* pool = QThreadPool::globalInstance();
    QNetworkCacheMetaData metaData;
    metaData.setUrl(QUrl("https://images.example/cover-02-11/title.jpg"));
    metaData.setSaveToDisk(true);
    metaData.setRawHeaders({{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Mon, 07 Nov 1994 08:49:37 GMT"}});

    for (const bool poolBusy : {false, true}) {
        SCOPED_TRACE(poolBusy ? "pool busy" : "pool free");
        QTemporaryDir dir;
        const QString directory = dir.path() + QStringLiteral("/not/there/yet");
        const int threads = pool->maxThreadCount();
        QSemaphore release;
        if (poolBusy) {
            // One thread, held: the cache's task stays queued until the use below is done.
            pool->setMaxThreadCount(1);
            pool->start([&release] { release.acquire(); });
        }
        {
            platform::net::URLCache cache(5 * 1024 * 1024, 50 * 1024 * 1024, directory);
            if (!poolBusy) {
                pool->waitForDone();
                EXPECT_TRUE(QDir(directory).exists()) << "made before any use";
            }
            cache.storeResponse(metaData, "image bytes");
            EXPECT_EQ(cache.diskCapacity(), 50 * 1024 * 1024);
        }
        release.release();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        platform::net::URLCache reopened(5 * 1024 * 1024, 50 * 1024 * 1024, directory);
        const auto cached = reopened.cachedResponse(metaData.url());
        ASSERT_TRUE(cached.isValid());
        EXPECT_EQ(cached.data, "image bytes");
        EXPECT_GT(reopened.cacheSize(), 0);
    }

    // A cache gone before its task began leaves nothing behind.
    QTemporaryDir dir;
    const QString directory = dir.path() + QStringLiteral("/never/used");
    const int threads = pool->maxThreadCount();
    QSemaphore release;
    pool->setMaxThreadCount(1);
    pool->start([&release] { release.acquire(); });
    delete new platform::net::URLCache(5 * 1024 * 1024, 50 * 1024 * 1024, directory);
    release.release();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/never")).exists());
}

// A reply drops its pointer to the buffer it writes into when the buffer closes: an answer
// that fails removes its address, which drops every buffer of that address, so each is
// closed first, or another reply of the same address goes on writing into freed memory.
// The cache's end drops those still open the same way.
TEST(URLCache, BuffersItDropsAreClosedSoTheirRepliesLetGoOfThem)
{
    QTemporaryDir dir;
    QNetworkCacheMetaData metaData;
    metaData.setUrl(QUrl("https://shop.example/rest/articles/1101/detail"));
    metaData.setSaveToDisk(true);
    QNetworkCacheMetaData other = metaData;
    other.setUrl(QUrl("https://shop.example/rest/articles/1102/detail"));
    int closed = 0;
    {
        platform::net::URLCache cache(5 * 1024 * 1024, 50 * 1024 * 1024, dir.path());
        QIODevice* first = cache.prepare(metaData);
        QIODevice* second = cache.prepare(metaData);
        QIODevice* kept = cache.prepare(other);
        ASSERT_TRUE(first && second && kept);
        for (QIODevice* device : {first, second, kept})
            QObject::connect(device, &QIODevice::aboutToClose, [&closed] { ++closed; });
        cache.remove(metaData.url());
        EXPECT_EQ(closed, 2);
        kept->write("record");
    }
    EXPECT_EQ(closed, 3);
}
