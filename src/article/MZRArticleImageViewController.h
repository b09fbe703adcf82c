#pragma once

#include "foundation/Clock.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

#include <QSizeF>
#include <QUrl>

namespace platform::ui {
class ImageView;
}

// One page of the full-screen viewer: one image, centred and scaled to fit, never smaller
// than the cover it was opened from. It knows its place among the viewer's images, since
// one address may stand there twice.
class MZRArticleImageViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr double kPhoneMargin = 12.0;
    static constexpr double kPadMargin = 20.0;
    static constexpr double kActivityIndicatorDelay = 1.0;

    static MZRArticleImageViewController* articleImageViewControllerWithURL(const QUrl& url, const QSizeF& minimumImageSize,
                                                                           qsizetype pageIndex = 0);

    const QUrl& url() const { return m_url; }
    const QSizeF& minimumImageSize() const { return m_minimumImageSize; }
    qsizetype pageIndex() const { return m_pageIndex; }
    // Made with the view.
    platform::ui::ImageView* imageView() const { return m_imageView; }
    const platform::ui::Image& placeholderImage() const { return m_placeholderImage; }
    void setPlaceholderImage(const platform::ui::Image& image) { m_placeholderImage = image; }
    bool isDownloading() const { return m_isDownloading; }

    // Lays the image out: at least the minimum size, inset by the margin, centred, or the
    // view's bounds less the margin when that is too large.
    void updateImageView();
    bool isImageTooLarge() const;
    static bool isSizeBiggerThanSize(const QSizeF& a, const QSizeF& b);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    class PageView;

    void initializeImageView();

    QUrl m_url;
    QSizeF m_minimumImageSize;
    qsizetype m_pageIndex = 0;
    platform::ui::ImageView* m_imageView = nullptr;
    platform::ui::Image m_placeholderImage;
    bool m_isDownloading = false;
};
