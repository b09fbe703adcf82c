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
