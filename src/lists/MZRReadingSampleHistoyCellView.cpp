/*
 * Shows a history cover without its price, rating and metadata row, and adds a button that
 * overlaps the cover's lower edge. The button's frame is computed from its own size and the view's
 * bounds, so a cell that has taken the button over can ask for the same place and shift it into
 * its own coordinates. The view positions the button itself just while it is still the button's
 * superview.
 */
#include "MZRReadingSampleHistoyCellView.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRBookCoverImageView.h"
#include "MZRRatingBar.h"
#include "MZRUtils.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <cmath>

MZRReadingSampleHistoyCellView::MZRReadingSampleHistoyCellView(const QRectF& frame) : MZRBookShopArticleView(frame)
{
    // The history shows neither price nor stars.
    currentPriceLabel()->setHidden(true);
    ratingBar()->setHidden(true);
    metaDataViewContainer()->setHidden(true);
    if (auto* cover = qobject_cast<MZRBookCoverImageView*>(coverImageView()))
        cover->setCenterImage(true);
    // This call also creates the button, which is why layoutSubviews can use the pointer without a
    // check.
    addSubview(readingSampleButton());
}

MZRReadingSampleHistoyCellView* MZRReadingSampleHistoyCellView::shopArticleViewForShopType(MZRShopType shopType)
{
    return new MZRReadingSampleHistoyCellView(
        QRectF(QPointF(0, 0), MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shopType)->gridCellContentSize()));
}

platform::ui::Button* MZRReadingSampleHistoyCellView::readingSampleButton()
{
    if (!m_readingSampleButton) {
        m_readingSampleButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom);
        m_readingSampleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("history_leseprobe")));
        m_readingSampleButton->setAccessibilityIdentifier(QStringLiteral("readingSampleButton"));
        // readingSampleButtonFrame takes the size from the button's frame, so it must be set
        // before the first layout.
        m_readingSampleButton->sizeToFit();
    }
    return m_readingSampleButton;
}

QRectF MZRReadingSampleHistoyCellView::readingSampleButtonFrame()
{
    const QSizeF size = readingSampleButton()->frame().size();
    const float width = float(size.width());
    // A button 44 wide and high in a view of 100 x 150 gives b = floor(-17.6) = -18 and r =
    // floor(4.4) = 4 on the tablet: its corner is at (52, 124) and it ends at 168, 18 below the
    // cover. On the phone b = -26 and r = 0 put it at (56, 132), ending at 176.
    double b = std::floor(width * -0.4f);
    double r = std::floor(width * 0.1f);
    if (!MZRUtils::isDeviceiPad()) {
        b -= 8.0;
        r = 0;
    }
    const double height = bounds().height() - metadataViewSize().height();
    const QRectF cover(0, 0, bounds().width(), height);
    return QRectF(QPointF(cover.right() - r - size.width(), cover.bottom() - b - size.height()), size);
}

// The zero height makes the cover area in readingSampleButtonFrame as high as the view.
QSizeF MZRReadingSampleHistoyCellView::metadataViewSize() const { return QSizeF(bounds().width(), 0); }

void MZRReadingSampleHistoyCellView::updateSubviews()
{
    MZRBookShopArticleView::updateSubviews();
    // Hidden again after the base's update, so the row stays away whatever that update did to it.
    metaDataViewContainer()->setHidden(true);
}

void MZRReadingSampleHistoyCellView::layoutSubviews()
{
    MZRBookShopArticleView::layoutSubviews();
    // A cell takes the button over to let it hang out of the cell; alone, the view places it.
    if (m_readingSampleButton->superview() == this) {
        m_readingSampleButton->setFrame(readingSampleButtonFrame());
        bringSubviewToFront(m_readingSampleButton);
    }
}
