#include "MZRRecommendationCellView.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRImageManager.h"
#include "MZRRatingBar.h"
#include "MZRReviewer.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>

namespace {

constexpr double kAvatarSide = 40;
constexpr double kPricePaddingUnderStars = 4;

double avatarPadding() { return platform::Device::isPad() ? 0 : 4; }
double avatarDrop() { return platform::Device::isPad() ? 16 : 24; }

} // namespace

MZRRecommendationCellView::MZRRecommendationCellView(const QRectF& frame) : MZRShopArticleGridCellView(frame)
{
    m_booksellerImageView = MZRBooksellerIconView::booksellerIconView();
    m_booksellerImageView->setAccessibilityIdentifier(QStringLiteral("booksellerImageView"));
    m_booksellerImageView->booksellerIcon()->setImage(platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    m_booksellerImageView->setDelegate(this);
    m_booksellerImageView->setPadding(avatarPadding());
    m_booksellerImageView->setHidden(true);
    m_booksellerImageView->booksellerButton()->setEnabled(false);
    coverViewContainer()->addSubview(m_booksellerImageView);
    bringSubviewToFront(coverViewContainer());
    setMetadataSpacing(10);
}

MZRRecommendationCellView::~MZRRecommendationCellView() { m_booksellerImageView->setDelegate(nullptr); }

MZRRecommendationCellView* MZRRecommendationCellView::shopArticleViewForShopType(MZRShopType shopType)
{
    const QSizeF size = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shopType)->gridCellContentSize();
    return new MZRRecommendationCellView(QRectF(QPointF(), size));
}

platform::ui::Button* MZRRecommendationCellView::booksellerButton() const { return m_booksellerImageView->booksellerButton(); }

void MZRRecommendationCellView::setMetaDataHeight(double height)
{
    m_metaDataHeight = height;
    setNeedsLayout();
}

QSizeF MZRRecommendationCellView::metadataViewSize() const
{
    return QSizeF(bounds().width(), metadataSpacing() + m_metaDataHeight);
}

void MZRRecommendationCellView::setReviewer(std::shared_ptr<MZRReviewer> reviewer)
{
    if (reviewer == m_reviewer)
        return;
    m_reviewer = std::move(reviewer);
    updateSubviews();
}

void MZRRecommendationCellView::updateSubviews()
{
    MZRShopArticleGridCellView::updateSubviews();
    // The base's constructor refreshes before the avatar exists.
    if (!m_booksellerImageView)
        return;
    const bool shown = bool(m_reviewer);
    m_booksellerImageView->setHidden(!shown);
    m_booksellerImageView->booksellerButton()->setEnabled(shown);
    if (shown) {
        m_booksellerImageView->booksellerIcon()->setImage(platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
        loadReviewerImage();
    }
    setNeedsLayout();
}

void MZRRecommendationCellView::loadReviewerImage()
{
    if (!m_reviewer)
        return;
    QPointer<MZRRecommendationCellView> self(this);
    const std::shared_ptr<MZRReviewer> asked = m_reviewer;
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *asked, nullptr, [self, asked](const platform::ui::Image& image, const platform::Error&) {
            // The view may show another bookseller by now.
            if (!self || !self->m_reviewer || image.isNull())
                return;
            if (self->m_reviewer != asked && self->m_reviewer->reviewerId() != asked->reviewerId())
                return;
            self->m_booksellerImageView->booksellerIcon()->setImage(image);
        });
}

void MZRRecommendationCellView::prepareForReuse()
{
    setReviewer(nullptr);
    m_booksellerImageView->setHidden(true);
    m_booksellerImageView->booksellerButton()->setEnabled(false);
    m_booksellerImageView->booksellerIcon()->setImage(platform::ui::Image());
}

void MZRRecommendationCellView::booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button)
{
    (void)iconView;
    (void)button;
    if (m_delegate)
        m_delegate->recommendationCellView(*this, m_reviewer);
}

QRectF MZRRecommendationCellView::booksellerImageFrame() const
{
    const double side = kAvatarSide + 2 * avatarPadding();
    const QSizeF cover(bounds().width(), bounds().height() - metadataViewSize().height());
    // The disc ends flush with the cover; its touch padding reaches past the edge.
    return QRectF(cover.width() - side + avatarPadding(), cover.height() + avatarDrop() - side, side, side);
}

void MZRRecommendationCellView::layoutSubviews()
{
    MZRShopArticleGridCellView::layoutSubviews();
    // A cell that lets the avatar reach past its edge hosts and places it itself.
    if (m_booksellerImageView->superview() == coverViewContainer())
        m_booksellerImageView->setFrame(booksellerImageFrame());

    const QSizeF bar = ratingBar()->frame().size();
    ratingBar()->setFrame(QRectF(QPointF(0, 0), bar));
    ratingBar()->setHidden(ratingBar()->ratingValue() == 0);
    const QSizeF price = currentPriceLabel()->frame().size();
    currentPriceLabel()->setFrame(QRectF(QPointF(0, ratingBar()->frame().bottom() + kPricePaddingUnderStars), price));
}
