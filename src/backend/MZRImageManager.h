#pragma once

#include "foundation/Error.h"
#include "ui/Image.h"

#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

class MZRReviewer;
class MZRShopArticle;

namespace platform::ui {
class ImageView;
}

// The one image loader of the app: covers, gallery images and bookseller avatars. It
// answers from its memory cache, then from the shared URL cache while the cached answer
// has not expired, and otherwise loads over HTTP, revalidating an expired answer with its
// date ("If-Modified-Since"); a 304 shows the cached image again.
//
// Loads of one URL that overlap share one request. An image view shows the image of the
// URL it was last given: an answer for an earlier URL only fills the caches and calls its
// completion. Images from the network are decoded off the main thread.
//
// Only http and https URLs are loaded: cover and avatar addresses come from backend data,
// and any other scheme (file:, qrc:, data:, none) would read something that is not the
// backend's image. Such a URL answers as a failed load before anything is asked.
class MZRImageManager {
public:
    // (image, none) on success; (null image, error) on failure; (null, none) when there
    // was nothing to load.
    using Completion = std::function<void(const platform::ui::Image& image, const platform::Error& error)>;

    // 8 MB of pixels held: some ten screenfuls of a phone's grid covers, or twenty-five
    // covers at their full 240 x 360. A long scroll does not keep covers far behind.
    static constexpr qint64 kDefaultMemoryCacheLimit = 8LL * 1024 * 1024;
    // Seconds a load may take.
    static constexpr double kTimeout = 60.0;

    MZRImageManager();
    ~MZRImageManager();
    MZRImageManager(const MZRImageManager&) = delete;
    MZRImageManager& operator=(const MZRImageManager&) = delete;

    static MZRImageManager& sharedInstance();
    // For tests: installs a manager (nullptr: a fresh one on next use); returns the previous.
    static std::shared_ptr<MZRImageManager> setSharedInstance(std::shared_ptr<MZRImageManager> manager);

    // Names one waiting load so that its asker can withdraw it; 0 names none (the load
    // completed at once).
    using LoadTicket = quint64;

    // Main thread only. Answers from a cache, and refusals, complete before this returns;
    // everything else completes later on the main queue. The image view is held weakly and
    // may be null.
    //
    // `drawnPixels`, when not empty, is the box in device pixels the image is drawn within
    // (aspect fit): the asker gets, and the memory cache keeps, the picture scaled down to
    // it (see imageFittingPixels), so a grid of small covers holds small covers. Empty: the
    // picture as decoded.
    LoadTicket loadImageWithURL(const QUrl& url, platform::ui::ImageView* imageView, Completion completion,
                                QSize drawnPixels = {});
    // The article's `coverbild` text as the URL, unchanged.
    LoadTicket loadArticleCoverImageForArticle(const MZRShopArticle& article, platform::ui::ImageView* imageView,
                                               Completion completion, QSize drawnPixels = {});
    // The image scaled down to fit the box (aspect kept, never up), with its size in points
    // unchanged: drawn in the same place, at a lower resolution. The image itself when it
    // fits already or the box is empty.
    static platform::ui::Image imageFittingPixels(const platform::ui::Image& image, QSize box);
    // The asker no longer wants the answer: its completion is never called and its view is
    // not filled. A request nobody else waits for is cancelled. Unknown or finished
    // tickets are ignored.
    void cancelLoad(LoadTicket ticket);
    // Whether the scheme may be loaded at all (http, https).
    static bool isLoadableURL(const QUrl& url);
    // The bookseller image service's URL plus the reviewer's `profilImageUrl` as one path
    // segment. No path: (null, none) at once. No such service: nothing happens at all.
    void loadBooksellerProfileImageForBookseller(const MZRReviewer& reviewer, platform::ui::ImageView* imageView,
                                                 Completion completion);

    // The memory cache: images by URL and drawn size, bounded by the bytes of the pixels
    // it holds and emptied least recently used first.
    qint64 memoryCacheLimit() const;
    void setMemoryCacheLimit(qint64 bytes);
    qint64 memoryCacheCost() const;
    void removeAllCachedImages();
    // Requests on their way.
    int loadsInFlight() const;

private:
    struct Private;
    std::shared_ptr<Private> d;
};
