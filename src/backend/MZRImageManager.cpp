#include "MZRImageManager.h"

#include "MZRDateAddition.h"
#include "MZRReviewer.h"
#include "MZRServiceURL.h"
#include "MZRShopArticle.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"
#include "net/HTTPRequestJob.h"
#include "net/NetworkAccess.h"
#include "net/URLCache.h"
#include "net/URLError.h"
#include "ui/ImageView.h"

#include <QCache>
#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

using platform::Error;
using platform::net::HTTPURLResponse;
using platform::net::URLCache;
using platform::ui::Image;
using platform::ui::ImageView;

namespace {

// The URL an image view was last given, so that an older answer does not replace it.
constexpr char kRequestedURLProperty[] = "mzrRequestedImageURL";

QByteArray headerValue(const QNetworkCacheMetaData& metaData, const QByteArray& name)
{
    for (const auto& [key, value] : metaData.rawHeaders())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QNetworkCacheMetaData metaDataWithHeaders(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkCacheMetaData metaData;
    metaData.setUrl(url);
    // A cookie a host sent with its image is a session's secret: it stays off the disk.
    QList<QPair<QByteArray, QByteArray>> kept = headers;
    kept.removeIf([](const QPair<QByteArray, QByteArray>& field) {
        return field.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0
            || field.first.compare("Set-Cookie2", Qt::CaseInsensitive) == 0;
    });
    metaData.setRawHeaders(kept);
    metaData.setSaveToDisk(true);
    const QDateTime expires = mzr_dateFromHTTPDateString(QString::fromLatin1(headerValue(metaData, "Expires")));
    if (expires.isValid())
        metaData.setExpirationDate(expires);
    const QDateTime lastModified = mzr_dateFromHTTPDateString(QString::fromLatin1(headerValue(metaData, "Last-Modified")));
    if (lastModified.isValid())
        metaData.setLastModified(lastModified);
    return metaData;
}

// The cached answer's header fields with those of a 304 answer in place of theirs: the
// fresh date and expiry travel with the unchanged data.
QList<QPair<QByteArray, QByteArray>> mergedHeaders(const QNetworkCacheMetaData& cached, const HTTPURLResponse& notModified)
{
    QList<QPair<QByteArray, QByteArray>> headers = notModified.headerFields();
    for (const auto& field : cached.rawHeaders())
        if (notModified.valueForHTTPHeaderField(field.first).isEmpty())
            headers.append(field);
    return headers;
}

// "Expires" of a cached answer: the date read when the answer was stored, else its header.
QDateTime expiryOf(const QNetworkCacheMetaData& metaData)
{
    if (metaData.expirationDate().isValid())
        return metaData.expirationDate();
    return mzr_dateFromHTTPDateString(QString::fromLatin1(headerValue(metaData, "Expires")));
}

void showImage(ImageView* view, const QString& key, const Image& image)
{
    if (view && view->property(kRequestedURLProperty).toString() == key)
        view->setImage(image);
}

// The memory cache's key of an image at a drawn size; the picture as decoded has the URL's.
QString memoryKey(const QString& key, QSize box)
{
    return box.isEmpty() ? key : key + QStringLiteral("\n%1x%2").arg(box.width()).arg(box.height());
}

// One image for each drawn size asked for, the decoded picture's with the empty size.
using ImagesBySize = std::vector<std::pair<QSize, Image>>;

const Image* imageForSize(const ImagesBySize& images, QSize box)
{
    for (const auto& entry : images)
        if (entry.first == box)
            return &entry.second;
    return nullptr;
}

Error rejectedAnswerError(const QUrl& url, const HTTPURLResponse& response)
{
    const bool badStatus = response.statusCode() < 200 || response.statusCode() > 299;
    Error error = badStatus ? platform::net::makeURLError(platform::net::URLErrorBadServerResponse, url,
                                                          QStringLiteral("Request failed: %1").arg(response.statusCode()))
                            : platform::net::makeURLError(platform::net::URLErrorCannotDecodeContentData, url,
                                                          QStringLiteral("Request failed: unacceptable content-type: %1")
                                                              .arg(QString::fromLatin1(response.mimeType())));
    QVariantMap info = error.userInfo();
    info.insert(platform::net::HTTPStatusCodeErrorKey, response.statusCode());
    return Error(error.domain(), error.code(), info);
}

} // namespace

struct MZRImageManager::Private : std::enable_shared_from_this<MZRImageManager::Private> {
    struct Waiter {
        LoadTicket ticket = 0;
        QPointer<ImageView> view;
        Completion completion;
        QSize box;
    };
    struct Load {
        QUrl url;
        QString key;
        // The cached answer a 304 refers to.
        URLCache::CachedResponse cached;
        bool conditional = false;
        std::vector<Waiter> waiters;
        platform::net::HTTPRequestJob::Handle job;

        QList<QSize> boxes() const
        {
            QList<QSize> sizes;
            for (const Waiter& waiter : waiters)
                if (!sizes.contains(waiter.box))
                    sizes.append(waiter.box);
            return sizes;
        }
    };

    QCache<QString, Image> memory{int(kDefaultMemoryCacheLimit)};
    qint64 memoryLimit = kDefaultMemoryCacheLimit;
    QHash<QString, std::shared_ptr<Load>> loads;
    // Tickets are unique across managers, so that one handed out before a test swapped the
    // shared manager never names another asker's load.
    static LoadTicket nextTicket()
    {
        static LoadTicket last = 0;
        return ++last;
    }

    // Whether the load is still the running one of its URL: a cancelled load's late
    // answer must not finish a newer load of the same URL.
    bool isCurrent(const std::shared_ptr<Load>& load) const { return loads.value(load->key) == load; }

    void remember(const QString& key, QSize box, const Image& image)
    {
        memory.insert(memoryKey(key, box), new Image(image), qMax<qsizetype>(1, image.qimage().sizeInBytes()));
    }

    // Every size held of the URL's picture.
    void forget(const QString& key)
    {
        const QString sized = key + u'\n';
        for (const QString& held : memory.keys())
            if (held == key || held.startsWith(sized))
                memory.remove(held);
    }

    // The image held for the drawn size, else one made from the decoded picture if that is
    // held; null when neither is.
    Image held(const QString& key, QSize box)
    {
        if (const Image* image = memory.object(memoryKey(key, box)))
            return *image;
        if (box.isEmpty())
            return {};
        if (const Image* picture = memory.object(key))
            return fittedAndRemembered(key, box, *picture);
        return {};
    }

    Image fittedAndRemembered(const QString& key, QSize box, const Image& picture)
    {
        const Image image = imageFittingPixels(picture, box);
        remember(key, box, image);
        return image;
    }

    void start(const std::shared_ptr<Load>& load)
    {
        platform::net::HTTPRequest request;
        request.url = load->url;
        request.timeout = kTimeout;
        request.bypassCache = true;
        request.headerFields.append(qMakePair(QByteArray("Accept"), QByteArray("image/*")));
        if (load->conditional)
            request.headerFields.append(qMakePair(QByteArray("If-Modified-Since"), headerValue(load->cached.metaData, "Date")));
        std::weak_ptr<Private> weak = weak_from_this();
        // The load holds its job: the job holds the load weakly, or a load whose answer
        // never comes would keep itself.
        std::weak_ptr<Load> weakLoad = load;
        load->job = platform::net::HTTPRequestJob::send(
            platform::net::NetworkAccess::sharedManager(), request,
            [weak, weakLoad](const QByteArray& body, const HTTPURLResponse& response, const Error& error) {
                const std::shared_ptr<Load> load = weakLoad.lock();
                if (auto self = weak.lock(); self && load && self->isCurrent(load))
                    self->answered(load, body, response, error);
            });
    }

    void answered(const std::shared_ptr<Load>& load, const QByteArray& body, const HTTPURLResponse& response,
                  const Error& transportError)
    {
        if (transportError)
            return fail(load, transportError);
        if (response.statusCode() == 304 && load->conditional) {
            // Not modified: the cached data is the image, now with the answer's dates.
            const QNetworkCacheMetaData refreshed = metaDataWithHeaders(load->url, mergedHeaders(load->cached.metaData, response));
            return decode(load, load->cached.data, refreshed, true);
        }
        const bool accepted = response.statusCode() >= 200 && response.statusCode() <= 299
                              && response.mimeType().startsWith("image/");
        if (!accepted)
            return fail(load, rejectedAnswerError(load->url, response));
        decode(load, body, metaDataWithHeaders(load->url, response.headerFields()), false);
    }

    // Decodes on a worker thread and finishes on the main queue.
    void decode(const std::shared_ptr<Load>& load, const QByteArray& data, const QNetworkCacheMetaData& metaData,
                bool fromCache)
    {
        // The worker holds plain data only; the load, with its views and completions, stays
        // on the main thread and is found again by its key.
        // The sizes asked for so far are scaled there too; a later asker's on the main thread.
        std::weak_ptr<Private> weak = weak_from_this();
        QThreadPool::globalInstance()->start([weak, key = load->key, boxes = load->boxes(), data, metaData, fromCache] {
            const Image image = Image::fromData(data);
            const bool readable = !image.isNull();
            ImagesBySize fitted;
            if (readable)
                for (const QSize& box : boxes)
                    fitted.emplace_back(box, imageFittingPixels(image, box));
            // Only the fitted images travel: answers wait in the main queue while a scroll
            // keeps it busy, and each decoded picture would wait with them.
            platform::dispatchMainAsync([weak, key, data, metaData, fromCache, readable, fitted] {
                const auto self = weak.lock();
                if (const auto load = self ? self->loads.value(key) : nullptr)
                    self->decoded(load, data, metaData, fromCache, readable, fitted);
            });
        });
    }

    void decoded(const std::shared_ptr<Load>& load, const QByteArray& data, const QNetworkCacheMetaData& metaData,
                 bool fromCache, bool readable, ImagesBySize fitted)
    {
        if (!readable && fromCache) {
            // The cached bytes are no image: forget them and ask for the whole answer.
            if (URLCache* cache = URLCache::shared())
                cache->remove(load->url);
            load->conditional = false;
            load->cached = {};
            return start(load);
        }
        if (!readable)
            return fail(load, platform::net::makeURLError(platform::net::URLErrorCannotDecodeContentData, load->url,
                                                          QStringLiteral("The answer is no image")));
        // A picture changed since the expired answer: the old one goes at every size held,
        // not only at those asked for now.
        if (!fromCache && load->conditional)
            forget(load->key);
        // Only the sizes someone asked for are kept; the decoded picture only when asked. A
        // size asked for after the decode began is made here, from the data again.
        Image picture;
        for (const QSize& box : load->boxes()) {
            if (!imageForSize(fitted, box)) {
                if (picture.isNull())
                    picture = Image::fromData(data);
                fitted.emplace_back(box, imageFittingPixels(picture, box));
            }
            remember(load->key, box, *imageForSize(fitted, box));
        }
        if (URLCache* cache = URLCache::shared())
            cache->storeResponse(metaData, data);
        finish(load, fitted, {});
    }

    void fail(const std::shared_ptr<Load>& load, const Error& error)
    {
        MZR_LOG_ERROR(QStringLiteral("Image loading error: %1 %2 %3").arg(error.domain()).arg(error.code()).arg(error.localizedDescription()));
        finish(load, {}, error);
    }

    void finish(const std::shared_ptr<Load>& load, const ImagesBySize& images, const Error& error)
    {
        if (isCurrent(load))
            loads.remove(load->key);
        for (const Waiter& waiter : load->waiters) {
            const Image* found = imageForSize(images, waiter.box);
            const Image image = found ? *found : Image();
            if (!image.isNull())
                showImage(waiter.view, load->key, image);
            if (waiter.completion)
                waiter.completion(image, error);
        }
    }
};

MZRImageManager::MZRImageManager() : d(std::make_shared<Private>()) {}

MZRImageManager::~MZRImageManager() = default;

MZRImageManager& MZRImageManager::sharedInstance()
{
    return platform::SharedInstance<MZRImageManager>::get(&platform::makeShared<MZRImageManager>);
}

std::shared_ptr<MZRImageManager> MZRImageManager::setSharedInstance(std::shared_ptr<MZRImageManager> manager)
{
    return platform::SharedInstance<MZRImageManager>::replace(std::move(manager));
}

bool MZRImageManager::isLoadableURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

Image MZRImageManager::imageFittingPixels(const Image& image, QSize box)
{
    const QImage& pixels = image.qimage();
    if (box.isEmpty() || pixels.isNull() || (pixels.width() <= box.width() && pixels.height() <= box.height()))
        return image;
    const double factor = std::min(double(box.width()) / pixels.width(), double(box.height()) / pixels.height());
    const QSize size(std::max(1, qRound(pixels.width() * factor)), std::max(1, qRound(pixels.height() * factor)));
    // Its points stay the picture's: the scale says how many fewer pixels a point has.
    return Image(pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                 image.scale() * double(size.width()) / pixels.width(), image.renderingMode());
}

MZRImageManager::LoadTicket MZRImageManager::loadImageWithURL(const QUrl& url, ImageView* imageView,
                                                              Completion completion, QSize drawnPixels)
{
    const bool nothing = url.isEmpty();
    const bool refused = !nothing && !isLoadableURL(url);
    const QString key = nothing || refused ? QString() : url.toString(QUrl::FullyEncoded);
    if (imageView)
        imageView->setProperty(kRequestedURLProperty, key);
    if (refused) {
        MZR_LOG_ERROR(QStringLiteral("Image loading refused for scheme \"%1\"").arg(url.scheme()));
        if (completion)
            completion(Image(), platform::net::makeURLError(platform::net::URLErrorUnsupportedURL, url,
                                                            QStringLiteral("Only http and https images are loaded")));
        return 0;
    }
    if (key.isEmpty()) {
        if (completion)
            completion(Image(), Error());
        return 0;
    }

    URLCache::CachedResponse cached;
    bool expired = false;
    if (URLCache* cache = URLCache::shared())
        cached = cache->cachedResponse(url);
    if (cached.isValid()) {
        // Without a readable expiry the answer stays fresh.
        const QDateTime expires = expiryOf(cached.metaData);
        expired = expires.isValid() && platform::Clock::current().now() > expires;
    }
    Image image;
    if (!expired) {
        image = d->held(key, drawnPixels);
        if (image.isNull() && cached.isValid()) {
            const Image picture = Image::fromData(cached.data);
            if (!picture.isNull())
                image = d->fittedAndRemembered(key, drawnPixels, picture);
        }
    }
    if (!image.isNull()) {
        showImage(imageView, key, image);
        if (completion)
            completion(image, Error());
        return 0;
    }

    const Private::Waiter waiter{Private::nextTicket(), imageView, std::move(completion), drawnPixels};
    if (const auto running = d->loads.value(key)) {
        running->waiters.push_back(waiter);
        return waiter.ticket;
    }
    auto load = std::make_shared<Private::Load>();
    load->url = url;
    load->key = key;
    // Fresh bytes that are no image would come back as a 304: only an expired answer,
    // whose bytes were an image when stored, is revalidated.
    load->conditional = expired && !headerValue(cached.metaData, "Date").isEmpty();
    if (load->conditional)
        load->cached = cached;
    load->waiters.push_back(waiter);
    d->loads.insert(key, load);
    d->start(load);
    return waiter.ticket;
}

MZRImageManager::LoadTicket MZRImageManager::loadArticleCoverImageForArticle(const MZRShopArticle& article,
                                                                             ImageView* imageView,
                                                                             Completion completion, QSize drawnPixels)
{
    return loadImageWithURL(QUrl(article.coverbild()), imageView, std::move(completion), drawnPixels);
}

void MZRImageManager::cancelLoad(LoadTicket ticket)
{
    if (ticket == 0)
        return;
    for (auto it = d->loads.begin(); it != d->loads.end(); ++it) {
        const std::shared_ptr<Private::Load> load = it.value();
        auto& waiters = load->waiters;
        const auto found = std::find_if(waiters.begin(), waiters.end(),
                                        [ticket](const Private::Waiter& waiter) { return waiter.ticket == ticket; });
        if (found == waiters.end())
            continue;
        waiters.erase(found);
        if (waiters.empty()) {
            // Nobody waits: save the bandwidth. A decode under way finds no load and drops.
            d->loads.erase(it);
            load->job.cancel();
        }
        return;
    }
}

void MZRImageManager::loadBooksellerProfileImageForBookseller(const MZRReviewer& reviewer, ImageView* imageView,
                                                              Completion completion)
{
    if (reviewer.profilImageUrl().isEmpty()) {
        if (imageView)
            imageView->setProperty(kRequestedURLProperty, QString());
        if (completion)
            completion(Image(), Error());
        return;
    }
    const QUrl service = mzr_serviceURL(QStringLiteral("restBooksellerImages"));
    if (service.isEmpty())
        return;
    // A path below the pictures, never text of a URL: no scheme, host or way up.
    const QUrl url = mzr_URLByAppendingRelativePath(service, reviewer.profilImageUrl());
    if (url.isEmpty()) {
        // The view waits for nothing now: an earlier picture still on its way is not this one.
        if (imageView)
            imageView->setProperty(kRequestedURLProperty, QString());
        if (completion)
            completion(Image(), mzr_invalidPathSegmentError(reviewer.profilImageUrl()));
        return;
    }
    loadImageWithURL(url, imageView, std::move(completion));
}

qint64 MZRImageManager::memoryCacheLimit() const { return d->memoryLimit; }

void MZRImageManager::setMemoryCacheLimit(qint64 bytes)
{
    d->memoryLimit = bytes;
    d->memory.setMaxCost(qsizetype(bytes));
}

qint64 MZRImageManager::memoryCacheCost() const { return d->memory.totalCost(); }

void MZRImageManager::removeAllCachedImages() { d->memory.clear(); }

int MZRImageManager::loadsInFlight() const { return int(d->loads.size()); }
