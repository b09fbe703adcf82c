#include "MZRArticleCoverImageView.h"

#include <utility>

#include "GVKTheming.h"
#include "MZRImageManager.h"
#include "MZRPlaceholderImageView.h"
#include "MZRShopArticle.h"

#include "foundation/Device.h"
#include "ui/ImageView.h"

#include <QPointer>
#include <QtMath>

using platform::ui::Image;
using platform::ui::ImageView;
using platform::ui::View;

MZRArticleCoverImageView::MZRArticleCoverImageView(const QRectF& frame)
    : View(frame)
    , m_placeholderBackgroundView(new View)
    , m_placeholderView(new MZRPlaceholderImageView)
    , m_coverImageView(new ImageView)
{
    // Cover or placeholder are subviews.
    setDrawsOwnContent(false);
    setBackgroundColorName(*m_placeholderBackgroundView, QStringLiteral("CBg2"));
    addSubview(m_placeholderBackgroundView);
    m_placeholderBackgroundView->addSubview(m_placeholderView);
    m_coverImageView->setContentMode(ContentMode::ScaleAspectFit);
    m_coverImageView->setAligning(true);
    m_coverImageView->setScalesDown(true);
    m_coverImageView->setScalesUp(true);
    m_coverImageView->setAlignment(ImageView::AlignmentCenter);
    m_coverImageView->setHidden(true);
    addSubview(m_coverImageView);
}

MZRArticleCoverImageView::MZRArticleCoverImageView(const QRectF& frame, std::shared_ptr<MZRShopArticle> shopArticle)
    : MZRArticleCoverImageView(frame)
{
    m_article = std::move(shopArticle);
    updateSubviews();
}

MZRArticleCoverImageView::~MZRArticleCoverImageView() { withdrawLoad(); }

void MZRArticleCoverImageView::setArticle(std::shared_ptr<MZRShopArticle> article)
{
    if (article == m_article)
        return;
    // Kept past the reset: the next article may have the same cover (see updateSubviews).
    const quint64 loading = std::exchange(m_loadTicket, 0);
    resetSubviews();
    m_article = std::move(article);
    m_loadTicket = loading;
    updateSubviews();
    setNeedsLayout();
}

bool MZRArticleCoverImageView::useArticleDataInPlaceholder() const { return m_placeholderView->useArticleData(); }

void MZRArticleCoverImageView::setUseArticleDataInPlaceholder(bool use) { m_placeholderView->setUseArticleData(use); }

void MZRArticleCoverImageView::setPlaceholderView(MZRPlaceholderImageView* placeholderView)
{
    if (!placeholderView || placeholderView == m_placeholderView)
        return;
    m_placeholderView->removeFromSuperview();
    m_placeholderView->deleteLater();
    m_placeholderView = placeholderView;
    insertSubview(m_placeholderView, int(subviews().indexOf(m_placeholderBackgroundView)) + 1);
    setNeedsLayout();
}

void MZRArticleCoverImageView::updateSubviews()
{
    if (!m_article) {
        resetSubviews();
        return;
    }
    m_placeholderView->updateSubviewsWithArticle(m_article.get());
    m_placeholderView->setHidden(false);
    m_placeholderBackgroundView->setHidden(false);
    m_coverImageView->setHidden(true);

    if (!m_shouldLoadCoverFromNetwork || m_article->coverbild().isEmpty()) {
        withdrawLoad();
        if (m_delegate)
            m_delegate->coverImageViewDidFinishLoading(*this, false);
        return;
    }
    loadCover();
}

QSize MZRArticleCoverImageView::coverPixelBox() const
{
    // The bounds: a cover frame fitted to the image (a book's) lies within them. In the
    // screen's pixels: the layer below the platform's scale is the window system's own.
    const QSizeF pixels = bounds().size() * platform::Device::scale() * devicePixelRatioF();
    return pixels.isEmpty() ? QSize() : QSize(qCeil(pixels.width()), qCeil(pixels.height()));
}

void MZRArticleCoverImageView::loadCover()
{
    // The load under way is withdrawn only once the new one is asked for: the same cover
    // (the full record of the article shown) then goes on loading, shared, instead of being
    // aborted and asked for again.
    const quint64 previousTicket = std::exchange(m_loadTicket, 0);
    QPointer<MZRArticleCoverImageView> weakSelf(this);
    std::weak_ptr<MZRShopArticle> requested = m_article;
    m_coverBox = coverPixelBox();
    const quint64 ticket = MZRImageManager::sharedInstance().loadArticleCoverImageForArticle(
        *m_article, nullptr,
        [weakSelf, requested](const Image& image, const platform::Error&) {
            // The article shown now, not the one asked for: a reused view may show another.
            const auto article = requested.lock();
            if (!weakSelf || !article || !weakSelf->m_article || !article->isEqualToShopArticle(weakSelf->m_article))
                return;
            weakSelf->m_loadTicket = 0;
            weakSelf->coverLoaded(image);
        },
        m_coverBox);
    MZRImageManager::sharedInstance().cancelLoad(previousTicket);
    // A completion that ran at once has already settled the picture.
    if (weakSelf && ticket != 0)
        m_loadTicket = ticket;
}

void MZRArticleCoverImageView::coverLoaded(const Image& image)
{
    // Without an image the placeholder stays, but its owner learns there is no cover.
    if (image.isNull()) {
        if (m_delegate)
            m_delegate->coverImageViewDidFinishLoading(*this, false);
        return;
    }
    m_coverImageView->setImage(image);
    setNeedsLayout();
    m_placeholderBackgroundView->setHidden(true);
    m_placeholderView->setHidden(true);
    m_coverImageView->setHidden(false);
    if (m_delegate)
        m_delegate->coverImageViewDidFinishLoading(*this, true);
}

void MZRArticleCoverImageView::withdrawLoad()
{
    if (m_loadTicket == 0)
        return;
    MZRImageManager::sharedInstance().cancelLoad(m_loadTicket);
    m_loadTicket = 0;
}

void MZRArticleCoverImageView::resetSubviews()
{
    withdrawLoad();
    m_placeholderView->updateSubviewsWithArticle(nullptr);
    m_placeholderView->setHidden(false);
    m_coverImageView->setHidden(true);
    m_coverImageView->setImage(Image());
}

QRectF MZRArticleCoverImageView::coverImageFrame() const { return bounds(); }

void MZRArticleCoverImageView::layoutSubviews()
{
    View::layoutSubviews();
    m_coverImageView->setFrame(coverImageFrame());
    m_placeholderBackgroundView->setFrame(bounds());
    // In the backdrop, or beside it when replaced: either way it covers the same rect.
    const QRectF backdrop = m_placeholderView->superview() == m_placeholderBackgroundView
                                ? m_placeholderBackgroundView->bounds()
                                : m_placeholderBackgroundView->frame();
    m_placeholderView->setFrame(backdrop.adjusted(kPlaceholderInset, kPlaceholderInset, -kPlaceholderInset,
                                                  -kPlaceholderInset));
    m_placeholderView->setRotation(kPlaceholderRotation);
    // Sized for the first time (a new cell is given its article before its frame), or grown
    // past the size the cover was asked for (a turned tablet): the cover is asked for again
    // at this size, so it is neither held as decoded nor drawn blurred. A load on its way is
    // shared, not asked for twice.
    const QSize box = coverPixelBox();
    if (m_article && m_shouldLoadCoverFromNetwork && !m_article->coverbild().isEmpty() && !box.isEmpty()
        && (m_coverBox.isEmpty() || box.width() > m_coverBox.width() || box.height() > m_coverBox.height()))
        loadCover();
}
