#include "net/URLCache.h"

#include <QTemporaryDir>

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
