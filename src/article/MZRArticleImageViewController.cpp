/*
 * Loads one picture and keeps it centred in the page. The page's view calls updateImageView from
 * its layout passes, and the finished load calls it too, so a new size and a new picture go the
 * same way. m_isDownloading links the load with the delayed spinner, which shows only if the load
 * is still running when its time comes.
 */
#include "MZRArticleImageViewController.h"

#include "MZRImageManager.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Device.h"
#include "ui/ActivityIndicatorView.h"
#include "foundation/Error.h"
#include "ui/ImageView.h"

#include <QPointer>

using platform::ui::Image;

// Hands layout passes to the controller. The guarded pointer turns null with its owner, so a view
// that outlives the controller still lays out without calling it.
class MZRArticleImageViewController::PageView : public platform::ui::View {
public:
    explicit PageView(MZRArticleImageViewController* owner) : m_owner(owner) {}
    void layoutSubviews() override
    {
        platform::ui::View::layoutSubviews();
        if (m_owner)
            m_owner->updateImageView();
    }

private:
    QPointer<MZRArticleImageViewController> m_owner;
};

MZRArticleImageViewController* MZRArticleImageViewController::articleImageViewControllerWithURL(const QUrl& url,
                                                                                               const QSizeF& minimumImageSize,
                                                                                               qsizetype pageIndex)
{
    auto* page = new MZRArticleImageViewController;
    page->m_url = url;
    page->m_minimumImageSize = minimumImageSize;
    page->m_pageIndex = pageIndex;
    return page;
}

void MZRArticleImageViewController::loadView()
{
    auto* view = new PageView(this);
    view->setFrame(QRectF(QPointF(), platform::Device::screenSize()));
    setView(view);
}

void MZRArticleImageViewController::viewDidLoad()
{
    platform::ui::ViewController::viewDidLoad();
    initializeImageView();
}

void MZRArticleImageViewController::initializeImageView()
{
    m_imageView = new platform::ui::ImageView;
    view()->addSubview(m_imageView);
    m_imageView->setContentMode(platform::ui::View::ContentMode::ScaleAspectFit);
    // The placeholder is read here alone, so it has to be set before the view loads.
    m_imageView->setImage(m_placeholderImage);

    QPointer<MZRArticleImageViewController> guard(this);
    // A fast image shows no spinner at all.
    platform::Clock::current().schedule(kActivityIndicatorDelay, [guard] {
        if (guard && guard->m_isDownloading)
            mzr_showActivityIndicator(*guard);
    });
    // Set before the request: an answer given during the call would otherwise have its false
    // overwritten, and the spinner would come up for a finished load.
    m_isDownloading = true;
    MZRImageManager::sharedInstance().loadImageWithURL(m_url, m_imageView, [guard](const Image& image, const platform::Error&) {
        if (!guard)
            return;
        // The error is not read. An answer with a null image also takes the placeholder away, and
        // the layout falls back on the minimum size.
        guard->m_isDownloading = false;
        // One pixel per point times the screen's scale: the picture shows at its pixel
        // size times the scale, in points.
        guard->m_imageView->setImage(image.isNull() ? Image() : Image(image.qimage(), 1.0 / platform::Device::scale()));
        guard->updateImageView();
        mzr_hideActivityIndicator(*guard);
    });
}

bool MZRArticleImageViewController::isSizeBiggerThanSize(const QSizeF& a, const QSizeF& b)
{
    // One longer side is enough: 300 x 100 is bigger than 200 x 200, and the reverse holds as
    // well.
    return a.width() > b.width() || a.height() > b.height();
}

// Compares the frame the image view has now, so updateImageView must set the wanted frame before
// asking.
bool MZRArticleImageViewController::isImageTooLarge() const
{
    return isViewLoaded() && isSizeBiggerThanSize(m_imageView->frame().size(), const_cast<MZRArticleImageViewController*>(this)->view()->frame().size());
}

void MZRArticleImageViewController::updateImageView()
{
    // A layout pass can come before viewDidLoad has made the image view.
    if (!m_imageView)
        return;
    QSizeF size = m_imageView->image().isNull() ? QSizeF(0, 0) : m_imageView->image().size();
    // The minimum replaces both sides when either falls short: with a minimum of 200 x 300, a
    // picture of 250 x 100 is laid out from 200 x 300.
    if (isSizeBiggerThanSize(m_minimumImageSize, size))
        size = m_minimumImageSize;
    const double margin = platform::Device::isPad() ? kPadMargin : kPhoneMargin;
    m_imageView->setFrame(QRectF(margin, margin, size.width() - margin, size.height() - margin));
    // With the phone's margin of 12 in a view 320 wide, a picture 330 wide gets 318 and stays,
    // while one of 400 gets 388 and is cut to 320 - 24 = 296. The aspect-fit mode keeps its
    // proportions inside that frame.
    if (isImageTooLarge()) {
        m_imageView->setFrame(view()->bounds().adjusted(margin, margin, -margin, -margin));
    } else {
        QRectF frame = m_imageView->frame();
        frame.moveCenter(view()->bounds().center());
        m_imageView->setFrame(frame);
    }
}
