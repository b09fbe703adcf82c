#include "MZRBooksellerCollectionViewCell.h"

#include "MZRBooksellerCellView.h"
#include "MZRBooksellerIconView.h"
#include "MZRShopType.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <algorithm>

namespace {

constexpr double kPhoneExtraHeight = 20;

} // namespace

MZRBooksellerCollectionViewCell::MZRBooksellerCollectionViewCell(const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(MZRShopTypeBooks,
                                           MZRBooksellerCellView::shopArticleViewForShopType(MZRShopTypeBooks), frame)
{
    booksellerView()->setContentHeight(booksellerView()->frame().height());
    addSubview(booksellerView()->booksellerImageView());
}

QSizeF MZRBooksellerCollectionViewCell::defaultCellSize()
{
    const QSizeF base = MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks);
    return platform::Device::isPad() ? base : QSizeF(base.width(), base.height() + kPhoneExtraHeight);
}

MZRBooksellerCellView* MZRBooksellerCollectionViewCell::booksellerView() const
{
    return static_cast<MZRBooksellerCellView*>(articleView());
}

platform::ui::Button* MZRBooksellerCollectionViewCell::booksellerProfileButton() const
{
    return booksellerView()->booksellerButton();
}

QRectF MZRBooksellerCollectionViewCell::avatarFrameForSize(const QSizeF& size) const
{
    const MZRBooksellerCellView* view = booksellerView();
    return view->booksellerImageFrame().translated(articleViewFrameForSize(size).topLeft());
}

QRectF MZRBooksellerCollectionViewCell::articleViewFrameForSize(const QSizeF& size) const
{
    // At the grid content size, centred across and at the top, reaching down to the cell's
    // bottom: the name's two lines and the date need the room below the content height,
    // which a widget's edge would cut.
    const MZRBooksellerCellView* view = booksellerView();
    const QSizeF content(view->frame().width(), view->contentHeight());
    const QPointF origin((size.width() - content.width()) / 2, 0);
    return QRectF(origin, QSizeF(content.width(), std::max(content.height(), size.height() - origin.y())));
}

QMarginsF MZRBooksellerCollectionViewCell::overhang() const
{
    // A hidden button takes no touches, so the avatar needs no room then.
    if (booksellerProfileButton()->isHidden() || booksellerView()->booksellerImageView()->isHidden())
        return {};
    const QSizeF size = layoutFrame().isNull() ? frame().size() : layoutFrame().size();
    const QRectF avatar = avatarFrameForSize(size);
    return QMarginsF(std::max(0.0, -avatar.left()), std::max(0.0, -avatar.top()),
                     std::max(0.0, avatar.right() - size.width()), std::max(0.0, avatar.bottom() - size.height()));
}

QRectF MZRBooksellerCollectionViewCell::overhangArea() const
{
    if (overhang().isNull())
        return {};
    return avatarFrameForSize(layoutFrame().size());
}

bool MZRBooksellerCollectionViewCell::pointInside(const QPointF& point) const
{
    const QSizeF size = layoutFrame().isNull() ? frame().size() : layoutFrame().size();
    if (QRectF(QPointF(), size).contains(point))
        return true;
    const platform::ui::Button* button = booksellerProfileButton();
    if (button->isHidden())
        return false;
    return QRectF(button->convertPointToView(QPointF(), this), button->bounds().size()).contains(point);
}

platform::ui::View* MZRBooksellerCollectionViewCell::hitTest(const QPointF& point)
{
    // The avatar wins wherever it lies over the cover, the texts or past the edge.
    platform::ui::Button* button = booksellerProfileButton();
    if (View* hit = button->hitTest(convertPointToView(point, button)))
        return hit;
    return MZRShopArticleGridCollectionViewCell::hitTest(point);
}

void MZRBooksellerCollectionViewCell::layoutSubviews()
{
    MZRShopArticleGridCollectionViewCell::layoutSubviews();
    const QSizeF size = layoutFrame().isNull() ? bounds().size() : layoutFrame().size();
    // In the layout frame, not in bounds grown by the overhang.
    MZRBooksellerCellView* view = booksellerView();
    view->setFrame(articleViewFrameForSize(size));
    // The position stays at the cover's bottom left, above the texts.
    const QSizeF label = positionLabel()->frame().size();
    positionLabel()->setFrame(QRectF(QPointF(view->frame().left(), view->frame().top() + view->contentHeight()
                                                                        - view->metadataViewSize().height() - label.height()),
                                     label));
    MZRBooksellerIconView* avatar = booksellerView()->booksellerImageView();
    avatar->setFrame(avatarFrameForSize(size));
    bringSubviewToFront(avatar);
    updateOverhangMask();
}
