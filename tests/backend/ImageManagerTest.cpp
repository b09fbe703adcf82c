/*
 * Checks how the image manager picks between its three sources: decoded pictures in memory,
 * answers in the shared URLCache, and a request to the local backend. The fixture gives each test
 * a fresh cache and manager; tests plant cached answers, start loads, run the event loop until the
 * completion has come, and then count the requests the backend saw. A completion that has run
 * before the event loop turns means that no network was needed. Picture sizes tell the sources
 * apart: planted pictures are small, while the backend's covers are 120 x 180.
 */
#include "ServiceTestSupport.h"

#include "MZRDateAddition.h"
#include "MZRImageManager.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

#include "net/URLCache.h"
#include "net/URLError.h"
#include "ui/ImageView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

using platform::Error;
using platform::net::URLCache;
using platform::ui::Image;
using platform::ui::ImageView;
using samplebackend::Fault;

namespace {

// Records what a load's completion delivered. The count matters as much as the values: 0 right
// after the call means the answer is still out, 1 means it came at once.
struct Loaded {
    int calls = 0;
    Image image;
    Error error;

    MZRImageManager::Completion completion()
    {
        // The callback writes through this object's address, so the object must stay alive and in
        // place until the load has answered or was withdrawn.
        return [this](const Image& i, const Error& e) {
            ++calls;
            image = i;
            error = e;
        };
    }
};

// Encodes a one-colour picture in memory. The same size gives the same bytes, so tests can also
// use it to check whether cached data was replaced.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageManagerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The fixture owns this cache; the shared slot only holds a plain pointer to it. It lies
        // under the test's own home directory, with 5 MiB and 50 MiB as its limits.
        cache = new URLCache(5 * 1024 * 1024, 50 * 1024 * 1024, home.path() + "/urlcache");
        URLCache::setShared(cache);
        // A new manager starts with no pictures in memory, so no test is answered from an earlier
        // one's loads.
        previousManager = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the test's manager leaves the shared slot while its cache still
        // exists, and the cache leaves its slot before it is deleted, so neither slot points at a
        // dead object.
        MZRImageManager::setSharedInstance(previousManager);
        URLCache::setShared(nullptr);
        delete cache;
        ServiceTest::TearDown();
    }

    MZRImageManager& manager() { return MZRImageManager::sharedInstance(); }
    QUrl url(const QString& path) const { return backend.url(path); }

    // A cached answer as an earlier load would have left it.
    void storeCached(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& data)
    {
        // Only the address, the raw headers and the disk flag are set, so whether the answer
        // counts as fresh rests on the headers the test passes in.
        QNetworkCacheMetaData metaData;
        metaData.setUrl(url);
        metaData.setRawHeaders(headers);
        metaData.setSaveToDisk(true);
        cache->storeResponse(metaData, data);
    }

    // Loads and waits. The wait also ends at once for an answer that came within the call, so this
    // suits every source; tests that must tell "at once" from "later" call the manager themselves.
    // By the time the result is returned the callback has written to it.
    Loaded load(const QUrl& url, ImageView* view = nullptr)
    {
        Loaded loaded;
        manager().loadImageWithURL(url, view, loaded.completion());
        EXPECT_TRUE(runUntil([&] { return loaded.calls > 0; }));
        return loaded;
    }

    URLCache* cache = nullptr;
    std::shared_ptr<MZRImageManager> previousManager;
};

// The virtual clock stands at 2026-01-01 12:00 GMT.
const QByteArray kAnHourAgo = "Thu, 01 Jan 2026 11:00:00 GMT";
// Used as an "Expires" value this lies 30 minutes before the virtual now, which makes the answer
// stale.
const QByteArray kHalfAnHourAgo = "Thu, 01 Jan 2026 11:30:00 GMT";

} // namespace

TEST_F(ImageManagerTest, AFirstLoadAsksPlainlyAndTheNextComesFromMemory)
{
    ImageView view;
    const Loaded first = load(url("/images/covers/1001.jpg"), &view);
    ASSERT_FALSE(first.error) << first.error.localizedDescription().toStdString();
    EXPECT_EQ(first.image.size(), QSizeF(120, 180));
    EXPECT_EQ(view.image(), first.image);
    const auto request = requestsTo("/images/covers/1001.jpg").at(0);
    EXPECT_EQ(request.header("Accept"), "image/*");
    // Nothing is cached yet, so there is no date to ask with.
    EXPECT_FALSE(request.hasHeader("If-Modified-Since"));
    EXPECT_TRUE(cache->cachedResponse(url("/images/covers/1001.jpg")).isValid());

    Loaded again;
    manager().loadImageWithURL(url("/images/covers/1001.jpg"), &view, again.completion());
    // No event loop has run since the call, so the picture can only have come from memory.
    EXPECT_EQ(again.calls, 1) << "before the call returns";
    EXPECT_EQ(again.image, first.image);
    EXPECT_EQ(requestsTo("/images/covers/1001.jpg").size(), 1u);
}

// A cookie sent with an image is no part of what the cache writes to disk.
TEST_F(ImageManagerTest, ACookieSentWithAnImageStaysOutOfTheCache)
{
    // The backend takes the cookie to send from the query; "%3D" is an encoded "=", so it reads
    // shopSession=s3cret.
    const QUrl cover = url("/images/covers/1003.jpg?cookie=shopSession%3Ds3cret");
    ASSERT_FALSE(load(cover).error);
    const auto hasCookie = [&] {
        // Looks at names and values, so the secret is also found if it was kept under some other
        // header.
        for (const auto& [name, value] : cache->cachedResponse(cover).metaData.rawHeaders())
            if (name.toLower().startsWith("set-cookie") || value.contains("s3cret"))
                return true;
        return false;
    };
    // Needed for the next check to mean anything: an answer that was not cached has no headers and
    // would pass it trivially.
    ASSERT_TRUE(cache->cachedResponse(cover).isValid());
    EXPECT_FALSE(hasCookie());
}

TEST_F(ImageManagerTest, WithoutAnImageViewTheCompletionStillGetsTheImage)
{
    // No view is passed here, so the completion is the only way out for the picture.
    const Loaded loaded = load(url("/images/covers/1006.png"));
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.image.size(), QSizeF(120, 180));
}

TEST_F(ImageManagerTest, AnImageInMemoryNeedsNoCachedAnswer)
{
    const QUrl cover = url("/images/covers/1002.jpg");
    ASSERT_FALSE(load(cover).image.isNull());
    // With the cached answer gone, memory is the only source left that can answer without a
    // request.
    cache->remove(cover);
    Loaded again;
    manager().loadImageWithURL(cover, nullptr, again.completion());
    EXPECT_EQ(again.calls, 1);
    EXPECT_FALSE(again.image.isNull());
    EXPECT_EQ(requestsTo("/images/covers/1002.jpg").size(), 1u);
}

// Without a readable expiry a cached answer counts as fresh.
TEST_F(ImageManagerTest, AFreshCachedAnswerIsShownWithoutARequest)
{
    // In order: no expiry, an unreadable one, one a year ahead, and one exactly at the clock's
    // now. The last pins the comparison: an answer is stale only once its expiry lies before now.
    const QList<QPair<QByteArray, QByteArray>> headerCases[] = {
        {{"Date", kAnHourAgo}},
        {{"Date", kAnHourAgo}, {"Expires", "tomorrow, probably"}},
        {{"Date", kAnHourAgo}, {"Expires", "Fri, 01 Jan 2027 00:00:00 GMT"}},
        {{"Date", kAnHourAgo}, {"Expires", "Thu, 01 Jan 2026 12:00:00 GMT"}}, // expires now, not yet past
    };
    int n = 0;
    for (const auto& headers : headerCases) {
        // Every case gets an address of its own, 3000.png to 3003.png, so a picture held in memory
        // from one case cannot answer the next. The counter has already moved on when messages
        // print it, so the first case shows as 1.
        const QUrl cover = url(QStringLiteral("/images/covers/%1.png").arg(3000 + n++));
        storeCached(cover, headers, pngOfSize(10, 12));
        ImageView view;
        Loaded loaded;
        manager().loadImageWithURL(cover, &view, loaded.completion());
        EXPECT_EQ(loaded.calls, 1) << n;
        EXPECT_EQ(loaded.image.size(), QSizeF(10, 12)) << n;
        EXPECT_EQ(view.image(), loaded.image);
    }
    // Covers all the cases together: none of them reached the backend.
    EXPECT_TRUE(backend.requests().empty());
}

// An expired answer is revalidated with its own date; "not modified" shows it again and
// keeps it fresh for the new expiry.
TEST_F(ImageManagerTest, AnExpiredAnswerIsRevalidatedAndShownWhenNotModified)
{
    const QUrl cover = url("/images/covers/42.png");
    storeCached(cover, {{"Date", kAnHourAgo}, {"Expires", kHalfAnHourAgo}, {"Last-Modified", "Wed, 01 Jan 2025 00:00:00 GMT"}},
                pngOfSize(10, 12));
    ImageView view;
    Loaded loaded;
    manager().loadImageWithURL(cover, &view, loaded.completion());
    EXPECT_EQ(loaded.calls, 0) << "expired: nothing to show before the server has answered";
    ASSERT_TRUE(runUntil([&] { return loaded.calls > 0; }));
    EXPECT_FALSE(loaded.error) << loaded.error.localizedDescription().toStdString();
    EXPECT_EQ(loaded.image.size(), QSizeF(10, 12)) << "the cached image";
    EXPECT_EQ(view.image(), loaded.image);
    const auto request = requestsTo("/images/covers/42.png").at(0);
    // The date sent is the cached answer's "Date" (11:00), not its "Last-Modified" from 2025,
    // although both are there to choose from.
    EXPECT_EQ(request.header("If-Modified-Since"), kAnHourAgo.toStdString());

    // A 304 carries no picture. The cached entry must take over its new expiry while keeping the
    // old bytes, or the next load would find it stale again.
    const auto refreshed = cache->cachedResponse(cover);
    QByteArray expires;
    for (const auto& [name, value] : refreshed.metaData.rawHeaders())
        if (name.compare("Expires", Qt::CaseInsensitive) == 0)
            expires = value;
    EXPECT_GT(mzr_dateFromHTTPDateString(QString::fromLatin1(expires)), home.clock().now()) << "the 304's expiry";
    EXPECT_EQ(refreshed.data, pngOfSize(10, 12));

    // Empties the memory but not the URL cache. The next load therefore has to judge the cached
    // entry by its renewed expiry, and answers within the call with the request count still at 1.
    manager().removeAllCachedImages();
    Loaded fresh;
    manager().loadImageWithURL(cover, nullptr, fresh.completion());
    EXPECT_EQ(fresh.calls, 1) << "fresh again after the 304";
    EXPECT_EQ(requestsTo("/images/covers/42.png").size(), 1u);
}

TEST_F(ImageManagerTest, AnExpiredAnswerModifiedSinceIsReplaced)
{
    // The server's picture changed at 11:30; the cached one is from 11:00.
    const QUrl cover = url("/images/covers/43.png?lastModified=1767267000");
    storeCached(cover, {{"Date", kAnHourAgo}, {"Expires", kHalfAnHourAgo}}, pngOfSize(10, 12));
    // The entry is stale, so the load asks with 11:00; the picture changed at 11:30, so a full
    // answer comes instead of a 304.
    const Loaded loaded = load(cover);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.image.size(), QSizeF(120, 180));
    // The cache must hold the new bytes too, or the old picture would return once memory is
    // emptied.
    EXPECT_NE(cache->cachedResponse(cover).data, pngOfSize(10, 12));
}

// The changed picture replaces the old one at every size held, not only at the size that
// asked again: the article page's cover and the list's row show the same picture.
TEST_F(ImageManagerTest, AnAnswerModifiedSinceReplacesThePictureAtEverySize)
{
    const QUrl cover = url("/images/covers/43.png?lastModified=1767267000");
    // Expires at 12:30, so at 12:00 the three loads below are served from this entry, and after
    // the clock moves it is stale.
    storeCached(cover, {{"Date", kAnHourAgo}, {"Expires", "Thu, 01 Jan 2026 12:30:00 GMT"}}, pngOfSize(10, 12));
    // A default QSize is invalid and names no box. The 10 x 12 picture fits the other two at
    // different scales, 8/12 and 6/10, so memory holds three separate copies.
    const QList<QSize> held = {QSize(), QSize(8, 8), QSize(6, 12)};
    const auto loadAt = [this, &cover](QSize box) {
        Loaded loaded;
        manager().loadImageWithURL(cover, nullptr, loaded.completion(), box);
        EXPECT_TRUE(runUntil([&] { return loaded.calls > 0; }));
        return loaded;
    };
    // Told apart by their width in points, which a fitted copy keeps.
    for (const QSize& box : held)
        ASSERT_EQ(loadAt(box).image.size().width(), 10.0);
    // One hour on it is 13:00, half an hour past the expiry.
    home.clock().advance(3600);
    // This box has no copy in memory, so the load falls through to the stale entry and asks the
    // server, which sends its 120-point picture.
    ASSERT_EQ(loadAt(QSize(40, 60)).image.size().width(), 120.0);
    // Taken after the new picture has come, so that any request made by the loop below shows as a
    // difference.
    const std::size_t requests = requestsTo("/images/covers/43.png").size();
    for (const QSize& box : held) {
        SCOPED_TRACE(box.width());
        // A copy left over from the old picture would still be 10 points wide.
        EXPECT_EQ(loadAt(box).image.size().width(), 120.0);
    }
    EXPECT_EQ(requestsTo("/images/covers/43.png").size(), requests);
}

TEST_F(ImageManagerTest, CachedBytesThatAreNoImageAreFetchedAgainInFull)
{
    const QUrl cover = url("/images/covers/44.png");
    // Without an expiry this entry counts as fresh, so only the failed decode can make the manager
    // ask the server.
    storeCached(cover, {{"Date", kAnHourAgo}}, "not an image");
    const Loaded loaded = load(cover);
    EXPECT_EQ(loaded.image.size(), QSizeF(120, 180));
    // Asking with a date could bring a 304, which would leave nothing but the same unreadable
    // bytes.
    EXPECT_FALSE(requestsTo("/images/covers/44.png").at(0).hasHeader("If-Modified-Since"));
}

// Three ways to fail: the server's refusal, an answer of another content type, and an answer that
// claims to be a JPEG but does not decode. The last two end with the same error code.
TEST_F(ImageManagerTest, AFailedLoadLeavesThePlaceholder)
{
    const struct {
        const char* path;
        Fault fault;
        int code;
    } cases[] = {
        {"/images/covers/unknown.jpg", Fault{}, platform::net::URLErrorBadServerResponse},
        {"/images/covers/45.jpg", Fault{"/images/covers/45.jpg", "", 1, 200, 0, "<html/>", "text/html"},
         platform::net::URLErrorCannotDecodeContentData},
        {"/images/covers/46.jpg", Fault{"/images/covers/46.jpg", "", 1, 200, 0, "no jpeg", "image/jpeg"},
         platform::net::URLErrorCannotDecodeContentData},
    };
    for (const auto& c : cases) {
        // The first case has an empty fault: the backend already refuses the unknown path by
        // itself.
        if (!c.fault.path.empty())
            backend.addFault(c.fault);
        const Image placeholder(QImage(5, 5, QImage::Format_ARGB32));
        ImageView view;
        view.setImage(placeholder);
        const Loaded loaded = load(url(c.path), &view);
        EXPECT_TRUE(loaded.image.isNull()) << c.path;
        EXPECT_EQ(loaded.error.code(), c.code) << c.path;
        // A failed load must not clear the view: it keeps the picture set before the call.
        EXPECT_EQ(view.image(), placeholder);
        // The bad answer is not kept either, so it cannot be served to a later load as a fresh
        // one.
        EXPECT_FALSE(cache->cachedResponse(url(c.path)).isValid());
    }
}

TEST_F(ImageManagerTest, OverlappingLoadsOfOneURLShareOneRequest)
{
    ImageView first;
    ImageView second;
    Loaded a;
    Loaded b;
    manager().loadImageWithURL(url("/images/covers/1003.jpg"), &first, a.completion());
    manager().loadImageWithURL(url("/images/covers/1003.jpg"), &second, b.completion());
    // Counts loads, not askers: two views wait on one load here.
    EXPECT_EQ(manager().loadsInFlight(), 1);
    ASSERT_TRUE(runUntil([&] { return a.calls > 0 && b.calls > 0; }));
    EXPECT_EQ(requestsTo("/images/covers/1003.jpg").size(), 1u);
    // Both askers are served from the one answer, each in its own view.
    EXPECT_EQ(first.image(), a.image);
    EXPECT_EQ(second.image(), a.image);
    EXPECT_EQ(manager().loadsInFlight(), 0);
}

// A reused cell shows the image it was last given, whichever answer comes last.
TEST_F(ImageManagerTest, AViewShowsTheImageOfTheURLItWasLastGiven)
{
    // Brings 1005 into memory first. The later call below can then fill the view at once, while
    // 1004 is still out and will answer last.
    const Image current = load(url("/images/covers/1005.jpg")).image;
    ImageView view;
    Loaded earlier;
    manager().loadImageWithURL(url("/images/covers/1004.jpg"), &view, earlier.completion());
    Loaded later;
    manager().loadImageWithURL(url("/images/covers/1005.jpg"), &view, later.completion());
    EXPECT_EQ(view.image(), current);
    ASSERT_TRUE(runUntil([&] { return earlier.calls > 0; }));
    EXPECT_FALSE(earlier.image.isNull()) << "the older load still completes";
    // The late answer finds that the view has since been given another address and leaves it
    // alone.
    EXPECT_EQ(view.image(), current);
}

// A view given a bookseller whose picture path is refused shows no picture of the one before,
// whose answer was still on its way.
TEST_F(ImageManagerTest, ARefusedAvatarPathLeavesTheViewWaitingForNoEarlierPicture)
{
    // The 300 ms delay keeps the first picture on its way while the view is handed to the second
    // bookseller.
    backend.addFault({.path = "/images/booksellers/77.png", .count = 1, .delayMs = 300});
    ImageView view;
    MZRReviewer before;
    before.setProfilImageUrl(QStringLiteral("77.png"));
    manager().loadBooksellerProfileImageForBookseller(before, &view, {});
    MZRReviewer now;
    now.setProfilImageUrl(QStringLiteral("../x.png"));
    // The refused path starts no load, yet the call must still detach the view from the earlier
    // one.
    manager().loadBooksellerProfileImageForBookseller(now, &view, {});
    // The same picture asked without a view ends with the one on its way.
    Loaded same;
    manager().loadBooksellerProfileImageForBookseller(before, nullptr, same.completion());
    ASSERT_TRUE(runUntil([&] { return same.calls > 0; }));
    ASSERT_FALSE(same.image.isNull());
    // The picture has arrived by now, as the third asker got it, so an empty view shows that it
    // was really detached and not just early.
    EXPECT_TRUE(view.image().isNull());
}

// Avatar paths are appended below /images/booksellers/. An empty path, one with "..", and one
// naming a host of its own end at once without a picture or a request; the others are sent as path
// segments, whether or not the backend has such a picture.
TEST_F(ImageManagerTest, BooksellerAvatars)
{
    const struct {
        QString path;
        bool atOnce;
        std::string requestedPath; // empty: no request
        bool loaded;
    } cases[] = {
        {"77.png", false, "/images/booksellers/77.png", true},
        {"", true, "", false},
        {"77.png?size=big", false, "/images/booksellers/77.png?size=big", false}, // one segment, not a query
        {"team/77.png", false, "/images/booksellers/team/77.png", false}, // path segments, no such picture
        {"../../covers/1001.jpg", true, "", false},
        {"..", true, "", false},
        {"http://127.0.0.1:1/77.png", true, "", false},
        {"//127.0.0.1:1/77.png", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Cleared for each case, so the count and the first entry below belong to this path alone.
        backend.clearRequests();
        MZRReviewer reviewer;
        reviewer.setProfilImageUrl(c.path);
        Loaded loaded;
        manager().loadBooksellerProfileImageForBookseller(reviewer, nullptr, loaded.completion());
        // Read before the event loop runs: 1 is an answer within the call, 0 a load still out.
        EXPECT_EQ(loaded.calls, c.atOnce ? 1 : 0);
        ASSERT_TRUE(runUntil([&] { return loaded.calls > 0; }));
        EXPECT_EQ(!loaded.image.isNull(), c.loaded);
        if (c.loaded) {
            EXPECT_EQ(loaded.image.size(), QSizeF(64, 64));
        }
        if (c.requestedPath.empty()) {
            EXPECT_TRUE(backend.requests().empty());
        } else {
            ASSERT_EQ(backend.requests().size(), 1u);
            EXPECT_EQ(backend.requests()[0].path, c.requestedPath);
            // The "?" of "77.png?size=big" must arrive as part of the path; parsed as a query, it
            // would have fetched 77.png.
            EXPECT_TRUE(backend.requests()[0].query.empty());
        }
    }
}

TEST_F(ImageManagerTest, WithoutTheAvatarServiceNothingHappens)
{
    // Takes the avatar service's entry out of the bootstrap data, so there is no address to build
    // the picture's URL from.
    removeServiceFromBootstrap("restBooksellerImages");
    MZRReviewer reviewer;
    reviewer.setProfilImageUrl("77.png");
    Loaded loaded;
    manager().loadBooksellerProfileImageForBookseller(reviewer, nullptr, loaded.completion());
    // Gives a queued callback the chance to run before the count is read.
    testsupport::drainEvents();
    // Unlike a refused path, a missing service does not call the completion at all, so a caller
    // must not wait for it.
    EXPECT_EQ(loaded.calls, 0);
    EXPECT_EQ(manager().loadsInFlight(), 0);
}

TEST_F(ImageManagerTest, TheCoverOfAnArticleIsItsCoverTextAsItStands)
{
    // The cover text is a complete address here and is loaded without a base being added.
    auto article = MZRShopArticle::createWithArticleId(1001, {}, backend.url("/images/covers/1001.jpg").toString(), {});
    Loaded loaded;
    manager().loadArticleCoverImageForArticle(*article, nullptr, loaded.completion());
    ASSERT_TRUE(runUntil([&] { return loaded.calls > 0; }));
    EXPECT_FALSE(loaded.image.isNull());

    Loaded none;
    manager().loadArticleCoverImageForArticle(*MZRShopArticle::createWithArticleId(1, {}, {}, {}), nullptr, none.completion());
    EXPECT_EQ(none.calls, 1) << "no cover: nothing to load, at once";
    // An article without a cover is no failure: the completion gets neither a picture nor an
    // error, whereas a refused address brings one.
    EXPECT_FALSE(none.error);
}

TEST_F(ImageManagerTest, TheMemoryCacheKeepsToItsBound)
{
    // Width x height x 4 bytes per pixel: 120 * 180 * 4 = 86400 for one decoded cover.
    const qint64 oneCover = 120 * 180 * 4;
    manager().setMemoryCacheLimit(2 * oneCover);
    // Four different covers would need 345600 bytes, twice the limit of 172800, so older ones have
    // to go.
    for (int n = 0; n < 4; ++n)
        ASSERT_FALSE(load(url(QStringLiteral("/images/covers/%1.jpg").arg(2000 + n))).image.isNull());
    EXPECT_LE(manager().memoryCacheCost(), 2 * oneCover);
    // The lower bound rules out a cache that meets its limit by dropping everything.
    EXPECT_GE(manager().memoryCacheCost(), oneCover);
}

// A box to draw in: the picture scaled down to fit it, its points kept, and only that held
// in memory; further askers of the box are answered at once, other boxes from the cached
// answer, a box larger than the picture with the picture as decoded.
TEST_F(ImageManagerTest, ABoxToDrawInGetsAndKeepsThePictureFittedToIt)
{
    const QUrl cover = url("/images/covers/1001.jpg");
    Loaded small;
    manager().loadImageWithURL(cover, nullptr, small.completion(), QSize(40, 60));
    ASSERT_TRUE(runUntil([&] { return small.calls > 0; }));
    // The box limits the pixels, 40 x 60, a third of the original each way; the size in points
    // stays 120 x 180, so a layout based on it does not change.
    EXPECT_EQ(small.image.qimage().size(), QSize(40, 60));
    EXPECT_EQ(small.image.size(), QSizeF(120, 180));
    // 9600 bytes, not the 86400 of the whole picture: the full decode is not held next to the
    // fitted copy.
    EXPECT_EQ(manager().memoryCacheCost(), 40 * 60 * 4);

    // The scale is the smaller of the two ratios and at most 1. For 60 x 60 that is min(60/120,
    // 60/180) = 1/3, giving 40 x 60; for 30 x 90 it is min(1/4, 1/2), giving 30 x 45; 500 x 500
    // does not enlarge the picture.
    const struct {
        QSize box;
        QSize pixels;
    } cases[] = {
        {QSize(40, 60), QSize(40, 60)},
        {QSize(60, 60), QSize(40, 60)},
        {QSize(30, 90), QSize(30, 45)},
        {QSize(500, 500), QSize(120, 180)},
    };
    for (const auto& c : cases) {
        Loaded again;
        manager().loadImageWithURL(cover, nullptr, again.completion(), c.box);
        EXPECT_EQ(again.calls, 1) << c.box.width() << "x" << c.box.height() << ": before the call returns";
        EXPECT_EQ(again.image.qimage().size(), c.pixels);
        EXPECT_EQ(again.image.size(), QSizeF(120, 180));
    }
    // The boxes not held in memory were made from the cached answer, without asking the backend
    // again.
    EXPECT_EQ(requestsTo("/images/covers/1001.jpg").size(), 1u);
}

// An asker who comes while the picture is decoded gets it at the size it draws too, made
// from the answer's data once the decode is back (the decode no longer brings the whole
// picture along).
TEST_F(ImageManagerTest, AnAskerWhoComesDuringTheDecodeGetsItsOwnSize)
{
    const QUrl cover = url("/images/covers/1009.jpg");
    // Blocks every thread of the global pool, so the decode that follows has to queue and the
    // second asker is sure to come before it has run.
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Starts with no permits, so each worker stops at its acquire until the release below.
    QSemaphore go;
    std::atomic<int> waiting{0};
    const int threads = pool.maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool.start([&] {
            ++waiting;
            go.acquire();
        });
    // All the workers must be blocked before the load starts; a thread still free could take the
    // decode.
    ASSERT_TRUE(runUntil([&] { return waiting.load() == threads; }));
    Loaded first;
    Loaded later;
    manager().loadImageWithURL(cover, nullptr, first.completion(), QSize(40, 60));
    // Shows only that the backend got the request, not that its answer is back, hence the further
    // wait.
    ASSERT_TRUE(runUntil([&] { return requestsTo("/images/covers/1009.jpg").size() == 1; }));
    // Time for the answer to come in and its decode to wait for a thread.
    QElapsedTimer waited;
    waited.start();
    runUntil([&] { return waited.elapsed() > 300; });
    manager().loadImageWithURL(cover, nullptr, later.completion(), QSize(30, 90));
    // Nothing can be ready yet: there is no picture in memory, and the decode is still waiting.
    EXPECT_EQ(later.calls, 0);
    // One permit per blocked worker; with fewer, some would stay blocked and waitForDone would not
    // return.
    go.release(threads);
    ASSERT_TRUE(runUntil([&] { return first.calls > 0 && later.calls > 0; }));
    // The workers use this function's locals by reference, so they must have finished before it
    // ends.
    pool.waitForDone();
    EXPECT_EQ(first.image.qimage().size(), QSize(40, 60));
    EXPECT_EQ(later.image.qimage().size(), QSize(30, 45));
    EXPECT_EQ(later.image.size(), QSizeF(120, 180));
    EXPECT_EQ(requestsTo("/images/covers/1009.jpg").size(), 1u);
    // (2400 + 1350) * 4 = 15000 bytes, the two fitted copies and nothing else.
    EXPECT_EQ(manager().memoryCacheCost(), (40 * 60 + 30 * 45) * 4) << "the whole picture is not kept";
}

// Cover and avatar addresses come from backend data: nothing but http and https is read,
// and a refused address asks nothing of anyone, the caches included.
TEST_F(ImageManagerTest, OnlyHTTPAndHTTPSAddressesAreLoaded)
{
    // The backend's real port makes the refused ftp and scheme-less addresses point at a live
    // server, so a load that slipped through could show up in its requests.
    const QString port = QString::number(backend.url("/").port());
    const struct {
        QString url;
        bool loadable;
    } cases[] = {
        {"file:///etc/passwd", false},
        {"FILE:///etc/hostname", false},
        {"qrc:/images/tab_shop.png", false},
        {":/images/tab_shop.png", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"ftp://127.0.0.1:" + port + "/images/covers/1001.jpg", false},
        {"//127.0.0.1:" + port + "/images/covers/1001.jpg", false},
        {"images/covers/1001.jpg", false},
        {"http:///images/covers/1001.jpg", false},
        {"javascript:alert(1)", false},
        {"http://127.0.0.1:" + port + "/images/covers/1001.jpg", true},
        {"HTTP://127.0.0.1:" + port + "/images/covers/1002.jpg", true},
        {"https://example.invalid/cover.jpg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(MZRImageManager::isLoadableURL(QUrl(c.url)), c.loadable);
        // Loadable addresses are only put to the check here and not fetched, so example.invalid is
        // never contacted.
        if (c.loadable)
            continue;
        ImageView view;
        Loaded loaded;
        // Ticket 0 stands for "no load started". The completion has still run once by then, so a
        // caller gets its answer either way.
        EXPECT_EQ(manager().loadImageWithURL(QUrl(c.url), &view, loaded.completion()), 0u);
        EXPECT_EQ(loaded.calls, 1) << "refused at once";
        EXPECT_TRUE(loaded.image.isNull());
        EXPECT_EQ(loaded.error.code(), platform::net::URLErrorUnsupportedURL);
        EXPECT_EQ(manager().loadsInFlight(), 0);
    }
    EXPECT_TRUE(requestsTo("/images/covers/1001.jpg").empty());

    // The article's cover goes the same way.
    auto article = MZRShopArticle::createWithArticleId(7, {}, QStringLiteral("file:///etc/passwd"), {});
    Loaded cover;
    manager().loadArticleCoverImageForArticle(*article, nullptr, cover.completion());
    // The article's cover text ends in the same refusal with the same error code.
    EXPECT_EQ(cover.error.code(), platform::net::URLErrorUnsupportedURL);

    EXPECT_FALSE(load(backend.url("/images/covers/1002.jpg")).image.isNull()) << "http still loads";
}

TEST_F(ImageManagerTest, AWithdrawnLoadNeverAnswersAndFreesTheRequestWhenNobodyElseWaits)
{
    const QUrl cover = url("/images/covers/1006.jpg");
    // The 300 ms delay leaves time to withdraw the load before an answer can come.
    backend.addFault(Fault{"/images/covers/1006.jpg", "", 1, 0, 300});
    ImageView view;
    Loaded withdrawn;
    const auto ticket = manager().loadImageWithURL(cover, &view, withdrawn.completion());
    ASSERT_NE(ticket, 0u);
    manager().cancelLoad(ticket);
    // Holds as soon as cancelLoad returns, without waiting for the event loop.
    EXPECT_EQ(manager().loadsInFlight(), 0) << "nobody waits: the request is cancelled";

    // A new load of the same address is not ended by the cancelled one's answer.
    Loaded again;
    manager().loadImageWithURL(cover, nullptr, again.completion());
    ASSERT_TRUE(runUntil([&] { return again.calls > 0; }));
    EXPECT_FALSE(again.image.isNull()) << again.error.localizedDescription().toStdString();
    // Lets anything still queued for the withdrawn load run, so that a stray callback would be
    // counted below.
    testsupport::drainEvents();
    EXPECT_EQ(withdrawn.calls, 0);
    EXPECT_TRUE(view.image().isNull()) << "a withdrawn view is not filled";

    // Withdrawing one of two askers leaves the other's load running.
    const QUrl shared = url("/images/covers/1007.jpg");
    Loaded first;
    Loaded second;
    const auto firstTicket = manager().loadImageWithURL(shared, nullptr, first.completion());
    manager().loadImageWithURL(shared, nullptr, second.completion());
    manager().cancelLoad(firstTicket);
    // Cancelling a ticket twice, or one that was not handed out here, must change nothing; the
    // second call must not take the remaining asker's place away.
    manager().cancelLoad(firstTicket);
    manager().cancelLoad(12345);
    EXPECT_EQ(manager().loadsInFlight(), 1);
    ASSERT_TRUE(runUntil([&] { return second.calls > 0; }));
    EXPECT_FALSE(second.image.isNull());
    EXPECT_EQ(first.calls, 0);
    // The remaining asker was served by the request already out, not by a new one.
    EXPECT_EQ(requestsTo("/images/covers/1007.jpg").size(), 1u);
}

// A manager that goes while an answer is still out frees its loads and what their askers
// handed it at once, not only when (or if) the answer comes.
TEST_F(ImageManagerTest, AManagerGoneBeforeTheAnswerFreesItsLoadsAtOnce)
{
    Fault held;
    held.path = "/images/covers/1008.jpg";
    // The backend keeps this answer back until releaseHeldRequests, so it cannot arrive by chance
    // during the test.
    held.hold = true;
    backend.addFault(held);
    // Kept apart from the shared manager, so that the reset below drops the last reference and
    // destroys it.
    auto own = std::make_shared<MZRImageManager>();
    auto asker = std::make_shared<int>(0);
    // Watches without owning. After asker.reset() only the completion's copy keeps the number
    // alive, so it expires exactly when the manager lets go of the completion.
    const std::weak_ptr<int> watched = asker;
    own->loadImageWithURL(url("/images/covers/1008.jpg"), nullptr, [asker](const Image&, const Error&) { ++*asker; });
    asker.reset();
    // The request must have reached the backend, or the manager would be destroyed before its load
    // was really out.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/images/covers/1008.jpg") == 1; }));
    own.reset();
    // Checked straight after the reset, with no event loop run and the answer still held back.
    EXPECT_TRUE(watched.expired());
    // Frees the held request, whose answer now finds its manager gone.
    backend.releaseHeldRequests();
}
