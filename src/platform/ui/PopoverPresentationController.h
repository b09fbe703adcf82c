#pragma once

#include <QPointer>
#include <QRectF>

namespace platform::ui {

class View;

// Where a screen presented as a popover points: a rectangle of a source view, or a
// bar button (its bounds). Held by the presented screen; the placement is worked out
// when the popover is laid out in its window.
class PopoverPresentationController {
public:
    // Which side of the popover carries the arrow: an arrow up sits on top of the
    // popover, which lies below its anchor.
    enum ArrowDirection { ArrowUp = 1 << 0, ArrowDown = 1 << 1, ArrowLeft = 1 << 2, ArrowRight = 1 << 3,
                          ArrowAny = 0xF, ArrowNone = 0 };

    View* sourceView() const { return m_sourceView; }
    void setSourceView(View* view) { m_sourceView = view; }
    // In the source view's coordinates; a null rectangle means its bounds.
    QRectF sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRectF& rect) { m_sourceRect = rect; }
    // A bar button anchors like a source view with its bounds, and wins over one.
    View* barButtonItem() const { return m_barButtonItem; }
    void setBarButtonItem(View* button) { m_barButtonItem = button; }
    bool hasAnchor() const { return m_barButtonItem || m_sourceView; }

    int permittedArrowDirections() const { return m_permittedArrowDirections; }
    void setPermittedArrowDirections(int directions) { m_permittedArrowDirections = directions; }
    // The side chosen by the last placement.
    ArrowDirection arrowDirection() const { return m_arrowDirection; }

    // The anchor in the view's coordinates; null without an anchor.
    QRectF anchorRectInView(const View* view) const;

    // The popover frame for content of the given size pointing at the anchor, inside
    // the area less a margin: below the anchor when it fits, else above, else beside;
    // failing all, on the side with the most room, shortened. Sets arrowDirection().
    QRectF placePopover(const QSizeF& contentSize, const QRectF& anchor, const QRectF& area);

    static constexpr double kArrowLength = 13;
    static constexpr double kMargin = 10;

private:
    QPointer<View> m_sourceView;
    QRectF m_sourceRect;
    QPointer<View> m_barButtonItem;
    int m_permittedArrowDirections = ArrowAny;
    ArrowDirection m_arrowDirection = ArrowNone;
};

} // namespace platform::ui
