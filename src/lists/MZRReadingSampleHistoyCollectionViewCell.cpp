/*
 * Wraps the history's cover view in a grid cell and takes over its button, so the button can reach
 * past the cover. The article view keeps its size and is centred; buttonFrameForCellSize turns the
 * button's place in that view into cell coordinates. Layout, overhang margins and overhang area
 * all use this one calculation and the same base size, so the three agree.
 */
#include "MZRReadingSampleHistoyCollectionViewCell.h"

#include "MZRReadingSampleHistoyCellView.h"

#include "ui/Button.h"

#include <algorithm>

MZRReadingSampleHistoyCollectionViewCell::MZRReadingSampleHistoyCollectionViewCell(const QRectF& frame)
    : MZRReadingSampleHistoyCollectionViewCell(kShopType, frame)
{
}

// The base gets kShopType, not the argument, so cell and article view are built for the same
// layout.
MZRReadingSampleHistoyCollectionViewCell::MZRReadingSampleHistoyCollectionViewCell(MZRShopType shopType, const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(kShopType, MZRReadingSampleHistoyCellView::shopArticleViewForShopType(kShopType),
                                           frame)
{
    (void)shopType;
    // Widgets are cut at their parent's edge: the button lives in the cell, whose frame
    // takes the overhang.
    addSubview(readingSampleButton());
}

QSizeF MZRReadingSampleHistoyCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    (void)shopType;
    return MZRShopArticleGridCollectionViewCell::defaultCellSize(kShopType);
}

MZRReadingSampleHistoyCellView* MZRReadingSampleHistoyCollectionViewCell::readingSampleArticleView() const
{
    // The cast is unchecked: it relies on the constructor having passed a view of exactly this
    // type to the base.
    return static_cast<MZRReadingSampleHistoyCellView*>(articleView());
}

platform::ui::Button* MZRReadingSampleHistoyCollectionViewCell::readingSampleButton() const
{
    return readingSampleArticleView()->readingSampleButton();
}

void MZRReadingSampleHistoyCollectionViewCell::applyLayoutAttributes(const platform::ui::CollectionViewLayoutAttributes& attributes)
{
    MZRShopArticleGridCollectionViewCell::applyLayoutAttributes(attributes);
    // Set after the base has applied the attributes, so an outline chosen there does not stay.
    setOutlineOption(OutlineNone);
}

QRectF MZRReadingSampleHistoyCollectionViewCell::buttonFrameForCellSize(const QSizeF& size) const
{
    // The article view keeps its size, centred in the cell.
    MZRReadingSampleHistoyCellView* view = readingSampleArticleView();
    const QSizeF viewSize = view->frame().size();
    // A view of 100 x 150 in a cell of 120 x 170 starts at (10, 10), so a button at (56, 132) in
    // the view lies at (66, 142) in the cell.
    const QPointF origin((size.width() - viewSize.width()) / 2, (size.height() - viewSize.height()) / 2);
    return view->readingSampleButtonFrame().translated(origin);
}

QMarginsF MZRReadingSampleHistoyCollectionViewCell::overhang() const
{
    // The layout frame is the cell's size without overhang. Bounds already grown by the overhang
    // would shift the centred view and with it the button, so they serve just until a layout frame
    // is set.
    const QSizeF size = layoutFrame().isEmpty() ? bounds().size() : layoutFrame().size();
    const QRectF button = buttonFrameForCellSize(size);
    // A side the button does not cross gives 0. A button 44 high at y = 142 in a cell 170 high
    // ends at 186, so the bottom margin is 16.
    return QMarginsF(std::max(0.0, -button.left()), std::max(0.0, -button.top()), std::max(0.0, button.right() - size.width()),
                     std::max(0.0, button.bottom() - size.height()));
}

QRectF MZRReadingSampleHistoyCollectionViewCell::overhangArea() const
{
    // A hidden button has no area; overhang() does not check this and keeps its margins.
    if (readingSampleButton()->isHidden())
        return {};
    const QSizeF size = layoutFrame().isEmpty() ? bounds().size() : layoutFrame().size();
    return buttonFrameForCellSize(size);
}

void MZRReadingSampleHistoyCollectionViewCell::layoutSubviews()
{
    MZRShopArticleGridCollectionViewCell::layoutSubviews();
    const QSizeF size = layoutFrame().isEmpty() ? bounds().size() : layoutFrame().size();
    // The overhang grows the bounds; the content keeps the layout frame's corner and size.
    contentView()->setFrame(QRectF(QPointF(), size));
    const QSizeF viewSize = articleView()->frame().size();
    // Runs after the base's layout and replaces the frame it left, so the view sits where
    // buttonFrameForCellSize assumes it.
    articleView()->setFrame(
        QRectF(QPointF((size.width() - viewSize.width()) / 2, (size.height() - viewSize.height()) / 2), viewSize));
    readingSampleButton()->setFrame(buttonFrameForCellSize(size));
    // The button is a sibling of the content view and overlaps it, so it must be on top.
    bringSubviewToFront(readingSampleButton());
    updateOverhangMask();
}
