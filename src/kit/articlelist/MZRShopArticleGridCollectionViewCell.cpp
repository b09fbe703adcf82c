/*
 * Puts a grid tile and a position label into one collection view cell. The tile is chosen at
 * construction, while the article and the position arrive later through separate calls, in either
 * order. Reuse resets both through the same setters, so a recycled cell starts without article and
 * number. Layout centres the tile first and then derives the label's place from the tile's frame.
 */
#include "MZRShopArticleGridCollectionViewCell.h"

#include "GVKTheming.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRUtils.h"

#include "ui/Color.h"
#include "ui/Label.h"

using platform::ui::Label;

namespace {

Label* makePositionLabel()
{
    const double side = MZRUtils::isDeviceiPad() ? 28 : 23;
    // The size is fixed here. The layout reads it back from the frame and only moves the label.
    auto* label = new Label(QRectF(0, 0, side, side));
    label->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")).withAlphaComponent(0.8f));
    label->setTextAlignment(Label::TextAlignment::Center);
    setFontClass(*label, QStringLiteral("FBs"));
    // Hidden to match the initial position of 0.
    label->setHidden(true);
    return label;
}

} // namespace

MZRShopArticleGridCollectionViewCell::MZRShopArticleGridCollectionViewCell(const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(cellShopType(), frame)
{
}

MZRShopArticleGridCollectionViewCell::MZRShopArticleGridCollectionViewCell(MZRShopType shopType, const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(shopType, MZRShopArticleGridCellView::shopArticleViewForShopType(shopType),
                                           frame)
{
}

// The shop type is only stored; the look comes from the view passed in, which must not be null and
// should be made for the same type.
MZRShopArticleGridCollectionViewCell::MZRShopArticleGridCollectionViewCell(MZRShopType shopType,
                                                                           MZRShopArticleGridCellView* articleView,
                                                                           const QRectF& frame)
    : MZRShopArticleCollectionViewCell(frame)
    , m_shopType(shopType)
    , m_articleView(articleView)
    , m_positionLabel(makePositionLabel())
{
    contentView()->setBackgroundColor(platform::ui::Color::clearColor());
    // The position lies above the cover.
    contentView()->addSubview(m_articleView);
    contentView()->addSubview(m_positionLabel);
}

QSizeF MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    return MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shopType)->defaultGridCellSize();
}

void MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider()
{
    MZRUtils::setDefaultArticleGridCellSizeProvider([] { return defaultCellSize(); });
}

void MZRShopArticleGridCollectionViewCell::setShowsArticleMetaData(bool shows)
{
    m_showsArticleMetaData = shows;
    m_articleView->metaDataViewContainer()->setHidden(!shows);
}

void MZRShopArticleGridCollectionViewCell::prepareWithObject(const QVariant& object)
{
    // The type must match exactly, so a pointer to some other class, even a derived one, leaves
    // the current article in place. A null pointer of the right type passes and is handed on.
    if (object.metaType() != QMetaType::fromType<std::shared_ptr<MZRShopArticle>>())
        return;
    m_articleView->setArticle(object.value<std::shared_ptr<MZRShopArticle>>());
    setNeedsLayout();
}

// Number, text and visibility change together: 12 shows "12", while 0 clears the text and hides
// the label.
void MZRShopArticleGridCollectionViewCell::setCollectionViewPosition(quint64 position)
{
    m_position = position;
    m_positionLabel->setText(position != 0 ? QString::number(position) : QString());
    m_positionLabel->setHidden(position == 0);
    setNeedsLayout();
}

void MZRShopArticleGridCollectionViewCell::prepareForReuse()
{
    MZRShopArticleCollectionViewCell::prepareForReuse();
    m_articleView->setArticle(nullptr);
    setCollectionViewPosition(0);
}

void MZRShopArticleGridCollectionViewCell::layoutSubviews()
{
    MZRShopArticleCollectionViewCell::layoutSubviews();
    // The view keeps the grid content size of its layout, centred in the cell.
    m_articleView->setCenter(bounds().center());
    // Read after the centring, which moves the frame. For a phone tile from 0 to 200 with a
    // metadata height of 28, the label's top is 200 - 23 - 28 = 149, so it ends at 172, where the
    // cover area ends.
    const QRectF article = m_articleView->frame();
    const QSizeF label = m_positionLabel->frame().size();
    // Bottom left of the cover area, right above the price row.
    m_positionLabel->setFrame(QRectF(QPointF(article.left(), article.bottom() - label.height()
                                                                 - m_articleView->metadataViewSize().height()),
                                     label));
}
