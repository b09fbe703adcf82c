#pragma once

#include "ui/Image.h"
#include "ui/View.h"

#include <QMarginsF>
#include <QPixmap>
#include <QScroller>
#include <QTimer>

#include <functional>
#include <vector>

namespace platform::ui {

// A horizontal row of images that scrolls kinetically and draws its items itself, each
// scaled about its centre, shifted sideways and stacked by its z index: what a flow
// layout with per-item transforms does on the phone, without a widget per item.
//
// Items sit side by side at the item size and spacing, centred vertically. A layout
// hook changes their scale, shift and z index in place before every drawing and hit
// test after the offset or the size changed; a target hook picks where a fling or a
// drag ends. Neither bounces nor shows indicators.
class CarouselView : public View {
    Q_OBJECT

public:
    struct ItemAttributes {
        int index = 0;
        // Unscaled, in content coordinates.
        QRectF frame;
        // Below 0 counts as 0: the item is not drawn.
        double scale = 1.0;
        double translationX = 0.0;
        int zIndex = 0;
    };
    // Adjusts the attributes of the items that meet the visible rect (content coordinates);
    // they arrive unscaled. Runs often: no allocation per item.
    using LayoutHook = std::function<void(const QRectF& visibleRect, std::vector<ItemAttributes*>& items)>;
    // Where a drag released at `proposed` with `velocity` (points per second) comes to rest.
    using TargetHook = std::function<QPointF(const QPointF& proposed, const QPointF& velocity)>;

    explicit CarouselView(const QRectF& frame = QRectF());
    ~CarouselView() override;

    int itemCount() const { return int(m_items.size()); }
    void setItemCount(int count);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    double itemSpacing() const { return m_itemSpacing; }
    void setItemSpacing(double spacing);
    // Empty images leave the item blank. The image is drawn aspect-fit in the item's frame.
    void setItemImage(int index, const Image& image);
    Image itemImage(int index) const;

    QSizeF contentSize() const;
    QPointF contentOffset() const { return m_contentOffset; }
    // Not clamped, so a wheel may jump anywhere; a drag or a fling under way goes on from
    // the new offset. Animated: the offset moves there on the scroller.
    void setContentOffset(const QPointF& offset, bool animated = false);
    // Only left and right count.
    QMarginsF contentInset() const { return m_contentInset; }
    void setContentInset(const QMarginsF& inset);
    double minimumContentOffsetX() const;
    double maximumContentOffsetX() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    // The offset changed a moment ago, or a drag, fling or animation is under way.
    bool isMoving() const;

    void setLayoutHook(LayoutHook hook);
    void setTargetHook(TargetHook hook) { m_targetHook = std::move(hook); }
    // Asks for the layout hook again before the next drawing.
    void invalidateLayout();

    // The attributes after the layout hook, for every item (items outside the visible
    // rect unscaled).
    const std::vector<ItemAttributes>& itemAttributes();
    // Where the item is drawn, in the view's bounds; empty when not drawn.
    QRectF drawnRectOfItem(int index);
    // The item drawn on top at the point (bounds coordinates), -1 for none.
    int indexOfItemAtPoint(const QPointF& point);

    // Off: while the offset changes (and for a moment after), items are scaled without
    // smoothing, which costs a fraction; the resting view is drawn smoothly again.
    bool smoothWhileMoving() const { return m_smoothWhileMoving; }
    void setSmoothWhileMoving(bool smooth) { m_smoothWhileMoving = smooth; }

Q_SIGNALS:
    void didScroll();
    void didEndDecelerating();
    void didEndScrollingAnimation();
    void itemTapped(int index);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollerStateChanged(QScroller::State state);
    void applyOffset(const QPointF& offset);
    void ensureLayout();
    void relayoutBase();
    void snapAfterDrag(const QPointF& proposed, const QPointF& velocity);
    QRectF transformedRect(const ItemAttributes& item) const;
    static QRectF contentRect(const QSizeF& imageSize, const QRectF& cell);
    void moveOnScroller(const QPointF& target, int milliseconds);

    std::vector<ItemAttributes> m_items;
    std::vector<Image> m_images;
    // The z-ordered drawing list and the hook's list, kept to avoid allocating per step.
    std::vector<ItemAttributes*> m_visible;
    std::vector<ItemAttributes*> m_drawOrder;
    QSizeF m_itemSize;
    double m_itemSpacing = 0;
    QPointF m_contentOffset;
    QMarginsF m_contentInset;
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_animating = false;
    bool m_layoutValid = false;
    bool m_smoothWhileMoving = false;
    // What the scroller's positions lack: jumps made by code while it runs.
    QPointF m_scrollerShift;
    QPointF m_pressPoint;
    // Runs out a moment after the last offset change: then the resting view is smoothed.
    QTimer m_restTimer;
    LayoutHook m_layoutHook;
    TargetHook m_targetHook;
};

} // namespace platform::ui
