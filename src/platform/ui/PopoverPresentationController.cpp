/*
 * Works out where a popover stands and which of its sides carries the arrow. anchorRectInView()
 * brings the bar button or source rectangle into a given view's coordinates, and placePopover()
 * weighs the four sides of such a rectangle. The side it picks stays in m_arrowDirection, so
 * arrowDirection() is meaningful only after a placement.
 */
#include "ui/PopoverPresentationController.h"

#include "ui/View.h"

#include <algorithm>

namespace platform::ui {

QRectF PopoverPresentationController::anchorRectInView(const View* view) const
{
    // Both are weak pointers: once the bar button is destroyed, the source view takes over.
    const View* source = m_barButtonItem ? m_barButtonItem.data() : m_sourceView.data();
    if (!source || !view)
        return QRectF();
    const QRectF rect = m_barButtonItem || m_sourceRect.isNull() ? source->bounds() : m_sourceRect;
    const QPointF topLeft = source->convertPointToView(rect.topLeft(), view);
    return QRectF(topLeft, rect.size());
}

QRectF PopoverPresentationController::placePopover(const QSizeF& contentSize, const QRectF& anchor,
                                                   const QRectF& area)
{
    const QRectF room = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double width = std::min(contentSize.width(), room.width());
    const double height = std::min(contentSize.height(), room.height());
    // std::clamp needs its upper bound not below the lower one; the inner max keeps that when the
    // popover fills the room and rounding takes the difference under it.
    const auto clampX = [&](double x) { return std::clamp(x, room.left(), std::max(room.left(), room.right() - width)); };
    const auto clampY = [&](double y) { return std::clamp(y, room.top(), std::max(room.top(), room.bottom() - height)); };

    // Space left once the arrow is taken off; negative when the anchor is too near the edge. With
    // the room ending at 590 and the anchor at 300, below is 277.
    const double below = room.bottom() - anchor.bottom() - kArrowLength;
    const double above = anchor.top() - kArrowLength - room.top();
    const double right = room.right() - anchor.right() - kArrowLength;
    const double left = anchor.left() - kArrowLength - room.left();
    const auto allowed = [this](ArrowDirection d) { return (m_permittedArrowDirections & d) != 0; };

    struct Option {
        ArrowDirection direction;
        double space;
        bool vertical;
    };
    const Option options[] = {{ArrowUp, below, true}, {ArrowDown, above, true}, {ArrowLeft, right, false},
                              {ArrowRight, left, false}};
    const Option* chosen = nullptr;
    // The order of the options is the preference: the first permitted side that fits wins, even if
    // another has more space.
    for (const Option& option : options) {
        if (allowed(option.direction) && option.space >= (option.vertical ? height : width)) {
            chosen = &option;
            break;
        }
    }
    if (!chosen) {
        for (const Option& option : options) {
            // The strict comparison leaves a tie with the earlier option.
            if (allowed(option.direction) && (!chosen || option.space > chosen->space))
                chosen = &option;
        }
    }
    // Reached only when no direction is permitted: centred, without an arrow.
    if (!chosen) {
        m_arrowDirection = ArrowNone;
        QRectF frame(QPointF(), QSizeF(width, height));
        frame.moveCenter(room.center());
        return frame;
    }
    m_arrowDirection = chosen->direction;
    // Negative space becomes 0, so the frame is empty rather than of negative size.
    const double space = std::max(0.0, chosen->space);
    switch (chosen->direction) {
    case ArrowUp:
        return QRectF(clampX(anchor.center().x() - width / 2), anchor.bottom() + kArrowLength, width,
                      std::min(height, space));
    case ArrowDown: {
        const double h = std::min(height, space);
        return QRectF(clampX(anchor.center().x() - width / 2), anchor.top() - kArrowLength - h, width, h);
    }
    case ArrowLeft:
        return QRectF(anchor.right() + kArrowLength, clampY(anchor.center().y() - height / 2),
                      std::min(width, space), height);
    case ArrowRight: {
        const double w = std::min(width, space);
        return QRectF(anchor.left() - kArrowLength - w, clampY(anchor.center().y() - height / 2), w, height);
    }
    default:
        return QRectF();
    }
}

} // namespace platform::ui
