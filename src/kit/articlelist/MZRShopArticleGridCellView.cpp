/*
 * Builds a grid tile from two containers, the cover area above and a row with price and stars
 * below it, and picks the variant for a shop type. Binding an article fills in cover, font class,
 * price and rating value and then only asks for a layout. The layout pass measures the price
 * first, places the stars from the frames of price and cover, and decides whether they fit. The
 * cover view's callback asks for the same pass again, since the stars depend on the cover's frame.
 * The book and games variants differ only in the cover view they hand to the shared constructor.
 */
#include "MZRShopArticleGridCellView.h"

#include "GVKTheming.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRBookCoverImageView.h"
#include "MZRGamesPlaceholderImageView.h"
#include "MZRRatingBar.h"
#include "MZRShopArticle.h"
#include "MZRUtils.h"

#include "ui/Label.h"

#include <cmath>

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::View;

MZRShopArticleGridCellView::MZRShopArticleGridCellView(const QRectF& frame)
    : MZRShopArticleGridCellView(frame, new MZRArticleCoverImageView(QRectF(), nullptr))
{
}

// The cover view is used at once and so must not be null. It joins the view tree here, inside the
// cover container.
MZRShopArticleGridCellView::MZRShopArticleGridCellView(const QRectF& frame, MZRArticleCoverImageView* coverImageView)
    : MZRShopArticleAbstractCellView(frame)
    , m_coverViewContainer(new View)
    , m_metaDataViewContainer(new View)
    , m_coverImageView(coverImageView)
    , m_currentPriceLabel(new Label)
    , m_ratingBar(new MZRRatingBar(kFullStarImageName, kEmptyStarImageName, kStarSpacing))
{
    // A virtual call during construction runs this class's own version, so an override in a
    // subclass has no effect on this line.
    m_currentPriceLabel->setBackgroundColor(priceLabelBackgroundColor());
    // A book cover that arrives ends the stars where it ends.
    m_coverImageView->setDelegate(this);
    addSubview(m_coverViewContainer);
    addSubview(m_metaDataViewContainer);
    m_coverViewContainer->addSubview(m_coverImageView);
    m_metaDataViewContainer->addSubview(m_ratingBar);
    m_metaDataViewContainer->addSubview(m_currentPriceLabel);
}

MZRShopArticleGridCellView* MZRShopArticleGridCellView::shopArticleViewForShopType(MZRShopType shopType)
{
    const QRectF frame(QPointF(0, 0), MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shopType)->gridCellContentSize());
    MZRShopArticleGridCellView* view = nullptr;
    switch (shopType) {
    case MZRShopTypeAudioBooks:
    case MZRShopTypeAudioBookDownloads:
    case MZRShopTypeMusic:
        view = new MZRShopArticleGridCellView(frame);
        break;
    case MZRShopTypeMovies:
    case MZRShopTypeToys:
    case MZRShopTypeGames:
    case MZRShopTypeSoftware:
        view = new MZRGamesShopArticleView(frame);
        break;
    default:
        view = new MZRBookShopArticleView(frame);
        break;
    }
    // The spacing is 0 until it is set, so each variant gets it here. metadataViewSize() then
    // answers a height of 8 + 20 = 28 on a phone and 18 + 20 = 38 on a tablet.
    view->setMetadataSpacing(MZRUtils::isDeviceiPad() ? kMetadataSpacingPad : kMetadataSpacingPhone);
    return view;
}

void MZRShopArticleGridCellView::setMetadataSpacing(double spacing)
{
    m_metadataSpacing = spacing;
    setNeedsLayout();
}

// The layout takes this height off the cover area, and the collection view cell uses it to place
// its position label, so an override moves both.
QSizeF MZRShopArticleGridCellView::metadataViewSize() const
{
    return QSizeF(bounds().width(), m_metadataSpacing + kMetadataRowHeight);
}

Color MZRShopArticleGridCellView::priceLabelBackgroundColor() const { return Color::clearColor(); }

void MZRShopArticleGridCellView::updateSubviews()
{
    MZRShopArticleAbstractCellView::updateSubviews();
    const MZRShopArticle* shopArticle = article().get();
    m_metaDataViewContainer->setHidden(shopArticle && shopArticle->deprecated());
    m_coverImageView->setArticle(article());
    const int stars = shopArticle ? MZRRatingBar::wholeStars(shopArticle->rating()) : 0;
    // The layout pass reads this value back to tell whether there are stars to show.
    m_ratingBar->setRatingValue(stars);
    // Shown by the layout pass, which knows whether the price leaves room: a bar shown here,
    // halfway through the binding, would lay the window out before the price is set.
    if (stars == 0)
        m_ratingBar->setHidden(true);
    // The font class has to be settled before the layout pass, which measures the price label.
    updatePriceFontClass();
    m_currentPriceLabel->setText(shopArticle ? shopArticle->verkaufspreis() : QString());
    setNeedsLayout();
}

// The outcome is ignored: loaded or not, the stars are placed again from the cover's current
// frame.
void MZRShopArticleGridCellView::coverImageViewDidFinishLoading(MZRArticleCoverImageView&, bool)
{
    setNeedsLayout();
}

void MZRShopArticleGridCellView::updatePriceFontClass()
{
    // An emptied tile keeps its last font class, as updateSubviews clears the price text anyway.
    if (!article())
        return;
    const bool pad = MZRUtils::isDeviceiPad();
    const QString fontClassName = article()->hasDiscount() ? (pad ? QStringLiteral("FGrSp") : QStringLiteral("FReSp"))
                                                           : (pad ? QStringLiteral("FGrPr") : QStringLiteral("FRePr"));
    if (fontClass(*m_currentPriceLabel) != fontClassName)
        setFontClass(*m_currentPriceLabel, fontClassName);
}

void MZRShopArticleGridCellView::layoutSubviews()
{
    MZRShopArticleAbstractCellView::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    const double metadataHeight = metadataViewSize().height();

    // In a phone tile 200 high with a metadata height of 28, the cover area ends at 172 and the
    // price row starts at 180.
    m_coverViewContainer->setFrame(QRectF(0, 0, width, height - metadataHeight));
    m_coverImageView->setFrame(m_coverViewContainer->bounds());
    // The row starts one spacing below the cover area.
    m_metaDataViewContainer->setFrame(QRectF(0, height - metadataHeight + m_metadataSpacing, width, metadataHeight));

    // Measured before the stars, whose vertical centre and visibility both follow from the price's
    // frame.
    const QSizeF price = MZRUtils::sizeForLabel(*m_currentPriceLabel, m_metaDataViewContainer->bounds().size());
    m_currentPriceLabel->setFrame(QRectF(QPointF(0, 0), price));

    m_ratingBar->sizeToFit();
    const QSizeF bar = m_ratingBar->bounds().size();
    // A book cover standing flush left ends the stars where the cover ends.
    const QRectF coverFrame = m_coverImageView->coverImageFrame();
    // In a tile 120 wide with a bar of 60, the stars start at 60 without a cover frame, but at 30
    // beside a cover 90 wide. A price ending at 29 then hides them, because 29 + 2 is more than
    // 30.
    const double x = coverFrame.isEmpty() ? m_coverViewContainer->bounds().width() - bar.width()
                                          : coverFrame.width() - bar.width();
    const double y = m_currentPriceLabel->frame().y() + (m_currentPriceLabel->frame().height() - bar.height()) / 2;
    m_ratingBar->setFrame(QRectF(QPointF(x, y), bar));
    // Stars that would run under a price too long for the tile give way to it.
    m_ratingBar->setHidden(m_ratingBar->ratingValue() == 0 || m_currentPriceLabel->frame().right() + kRatingBarGap > x);
}

MZRBookShopArticleView::MZRBookShopArticleView(const QRectF& frame)
    : MZRBookShopArticleView(frame, new MZRBookCoverImageView(QRectF(), nullptr))
{
}

MZRBookShopArticleView::MZRBookShopArticleView(const QRectF& frame, MZRArticleCoverImageView* coverImageView)
    : MZRShopArticleGridCellView(frame, coverImageView)
{
}

namespace {

// A free function, because the cover view must exist with its placeholder before the tile's base
// class is constructed.
MZRArticleCoverImageView* gamesCoverImageView()
{
    auto* coverImageView = new MZRArticleCoverImageView(QRectF(), nullptr);
    coverImageView->setPlaceholderView(new MZRGamesPlaceholderImageView);
    return coverImageView;
}

} // namespace

MZRGamesShopArticleView::MZRGamesShopArticleView(const QRectF& frame)
    : MZRGamesShopArticleView(frame, gamesCoverImageView())
{
}

// A cover view passed in here is used as it comes: the games placeholder is set only on the path
// through gamesCoverImageView().
MZRGamesShopArticleView::MZRGamesShopArticleView(const QRectF& frame, MZRArticleCoverImageView* coverImageView)
    : MZRShopArticleGridCellView(frame, coverImageView)
{
}
