/*
 * Draws a row of images in one view and scrolls it through QScroller. The scroller asks for range
 * and position with ScrollPrepare and sends new positions with Scroll; these and jumps made by
 * code meet in applyOffset(), which marks the layout stale. Drawing, hit testing and the attribute
 * getters call ensureLayout() first, which rebuilds the visible list and the drawing order. The
 * scroller works in points times Device::scale(), everything else here in points. State changes of
 * the scroller drive the drag, deceleration and animation flags, the snap after a drag and the end
 * signals.
 */
#include "ui/CarouselView.h"

#include "foundation/Device.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScrollerProperties>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Farther than this between press and release (points) is not a tap.
constexpr double kTapSlop = 8;
constexpr int kAnimationMilliseconds = 300;
constexpr int kRestMilliseconds = 120;

} // namespace

CarouselView::CarouselView(const QRectF& frame)
    : View(frame)
{
    setClipsToBounds(true);
    QScroller::grabGesture(this, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(this);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // scrollerProperties() returns a copy, so the changed metrics count only once they are set
    // back.
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, &CarouselView::scrollerStateChanged);
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kRestMilliseconds);
    connect(&m_restTimer, &QTimer::timeout, this, [this] {
        // The single-shot timer is no longer active here, so isMoving() now depends on the three
        // flags alone; if one is still set, the change to Inactive repaints instead.
        if (!isMoving())
            update();
    });
}

CarouselView::~CarouselView() { QScroller::ungrabGesture(this); }

void CarouselView::setItemCount(int count)
{
    count = std::max(0, count);
    // Resizing may move the items in memory, which leaves the pointers in m_visible and
    // m_drawOrder stale; relayoutBase() below invalidates the layout, so they are rebuilt before
    // the next use.
    m_items.resize(size_t(count));
    m_images.resize(size_t(count));
    m_visible.reserve(size_t(count));
    m_drawOrder.reserve(size_t(count));
    relayoutBase();
}

void CarouselView::setItemSize(const QSizeF& size)
{
    if (size == m_itemSize)
        return;
    m_itemSize = size;
    relayoutBase();
}

void CarouselView::setItemSpacing(double spacing)
{
    if (spacing == m_itemSpacing)
        return;
    m_itemSpacing = spacing;
    relayoutBase();
}

// Sets only index and unscaled frame; scale, shift and z index are reset in ensureLayout(). With
// items 100 wide and 10 apart, item 2 starts at x = 220.
void CarouselView::relayoutBase()
{
    const double y = (bounds().height() - m_itemSize.height()) / 2;
    for (size_t i = 0; i < m_items.size(); ++i) {
        ItemAttributes& item = m_items[i];
        item.index = int(i);
        item.frame = QRectF(double(i) * (m_itemSize.width() + m_itemSpacing), y, m_itemSize.width(),
                            m_itemSize.height());
    }
    invalidateLayout();
}

void CarouselView::setItemImage(int index, const Image& image)
{
    if (index < 0 || index >= itemCount())
        return;
    m_images[size_t(index)] = image;
    update();
}

Image CarouselView::itemImage(int index) const
{
    return index >= 0 && index < itemCount() ? m_images[size_t(index)] : Image();
}

QSizeF CarouselView::contentSize() const
{
    const int count = itemCount();
    // Without this the sum below would give minus one spacing for an empty row.
    if (count == 0)
        return QSizeF(0, bounds().height());
    return QSizeF(count * m_itemSize.width() + (count - 1) * m_itemSpacing, bounds().height());
}

double CarouselView::minimumContentOffsetX() const { return -m_contentInset.left(); }

double CarouselView::maximumContentOffsetX() const
{
    // Five items of 100 with spacing 10 are 540 wide; with a right inset of 20 in bounds of 300
    // the maximum is 260. A row too short to scroll gets the minimum instead, as std::clamp needs
    // limits in order.
    return std::max(minimumContentOffsetX(), contentSize().width() + m_contentInset.right() - bounds().width());
}

void CarouselView::setContentInset(const QMarginsF& inset)
{
    m_contentInset = inset;
}

void CarouselView::setContentOffset(const QPointF& offset, bool animated)
{
    QScroller* scroller = QScroller::scroller(this);
    if (animated) {
        m_animating = true;
        // A fling replaced by this animation must not report didEndDecelerating() at its end, and
        // that flag is looked at first.
        m_decelerating = false;
        moveOnScroller(offset, kAnimationMilliseconds);
        return;
    }
    // A drag, a fling or an animation goes on from the new place.
    if (scroller->state() != QScroller::Inactive)
        m_scrollerShift += offset - m_contentOffset;
    applyOffset(offset);
}

void CarouselView::moveOnScroller(const QPointF& target, int milliseconds)
{
    QScroller* scroller = QScroller::scroller(this);
    const double scale = Device::scale();
    // An inactive scroller is prepared afresh by scrollTo(), so a shift left from an earlier run
    // must not enter the target.
    if (scroller->state() == QScroller::Inactive)
        m_scrollerShift = QPointF();
    // The target goes into the scroller's own coordinates: 1300 with a shift of 1000 at scale 2
    // becomes 600.
    scroller->scrollTo((target - m_scrollerShift) * scale, milliseconds);
}

void CarouselView::applyOffset(const QPointF& offset)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    m_restTimer.start();
    // Before the signal, so that a listener asking for attributes or drawn rects gets those of the
    // new offset.
    invalidateLayout();
    Q_EMIT didScroll();
}

void CarouselView::setLayoutHook(LayoutHook hook)
{
    m_layoutHook = std::move(hook);
    invalidateLayout();
}

void CarouselView::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

void CarouselView::ensureLayout()
{
    if (m_layoutValid)
        return;
    // Set before the hook runs: a hook that reads the attributes does not recurse, and one that
    // invalidates the layout gets another pass at the next use.
    m_layoutValid = true;
    const QRectF visible(m_contentOffset, bounds().size());
    m_visible.clear();
    // Every item is reset, not just the visible ones, so nothing keeps a transform after leaving
    // the view. Visibility goes by the unscaled frame, before the hook shifts anything.
    for (ItemAttributes& item : m_items) {
        item.scale = 1.0;
        item.translationX = 0.0;
        item.zIndex = 0;
        if (item.frame.intersects(visible))
            m_visible.push_back(&item);
    }
    if (m_layoutHook)
        m_layoutHook(visible, m_visible);
    // Copied after the hook, so the drawing follows the list as the hook left it.
    m_drawOrder.assign(m_visible.begin(), m_visible.end());
    // Equal z indexes keep the row's order; not stable_sort, which takes a buffer each time.
    std::sort(m_drawOrder.begin(), m_drawOrder.end(), [](const ItemAttributes* a, const ItemAttributes* b) {
        // Items 3, 4 and 5 with z indexes 1, 0 and 1 are drawn as 4, 3, 5.
        return a->zIndex != b->zIndex ? a->zIndex < b->zIndex : a->index < b->index;
    });
}

const std::vector<CarouselView::ItemAttributes>& CarouselView::itemAttributes()
{
    ensureLayout();
    return m_items;
}

QRectF CarouselView::transformedRect(const ItemAttributes& item) const
{
    const double scale = item.scale;
    // Written this way round so that NaN gives an empty rect too.
    if (!(scale > 0))
        return QRectF();
    // Scale about the centre, then the shift (which the scale does not touch).
    const QPointF centre = item.frame.center() + QPointF(item.translationX, 0) - m_contentOffset;
    // A frame from x = 220, 100 wide, at scale 0.5 with shift 10 and offset 200 has its centre at
    // 80 and covers 55 to 105.
    const QSizeF size = item.frame.size() * scale;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

QRectF CarouselView::drawnRectOfItem(int index)
{
    ensureLayout();
    if (index < 0 || index >= itemCount())
        return QRectF();
    const ItemAttributes& item = m_items[size_t(index)];
    if (std::find(m_visible.begin(), m_visible.end(), &item) == m_visible.end())
        return QRectF();
    return transformedRect(item);
}

int CarouselView::indexOfItemAtPoint(const QPointF& point)
{
    ensureLayout();
    // Backwards through the drawing order, so the item drawn last, on top, wins.
    for (auto it = m_drawOrder.rbegin(); it != m_drawOrder.rend(); ++it) {
        if (transformedRect(**it).contains(point))
            return (*it)->index;
    }
    return -1;
}

bool CarouselView::isMoving() const { return m_dragging || m_decelerating || m_animating || m_restTimer.isActive(); }

void CarouselView::drawRect(QPainter& painter, const QRectF& rect)
{
    ensureLayout();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isMoving() || m_smoothWhileMoving);
    for (const ItemAttributes* item : m_drawOrder) {
        const Image& image = m_images[size_t(item->index)];
        if (image.isNull())
            continue;
        const QRectF cell = transformedRect(*item);
        if (cell.isEmpty() || !cell.intersects(rect))
            continue;
        // Not Image::draw, which always smooths.
        painter.drawImage(contentRect(image.size(), cell), image.qimage());
    }
}

QRectF CarouselView::contentRect(const QSizeF& imageSize, const QRectF& cell)
{
    if (imageSize.isEmpty())
        return QRectF();
    // The smaller ratio fits both sides: a 400 by 200 image in a 100 by 100 cell gets 0.25 and is
    // drawn 100 by 50.
    const double scale = std::min(cell.width() / imageSize.width(), cell.height() / imageSize.height());
    const QSizeF size = imageSize * scale;
    return QRectF(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2, size.width(),
                  size.height());
}

bool CarouselView::event(QEvent* event)
{
    const double scale = Device::scale();
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        if (!m_scrollEnabled) {
            prepare->ignore();
            return true;
        }
        // The position handed over below is the real offset, so the scroller and the view agree
        // again.
        m_scrollerShift = QPointF();
        const double minimum = minimumContentOffsetX();
        const double maximum = maximumContentOffsetX();
        prepare->setViewportSize(QSizeF(size()));
        prepare->setContentPosRange(QRectF(QPointF(minimum, 0) * scale, QSizeF((maximum - minimum) * scale, 0)));
        // The offset may lie outside the range, since setContentOffset() does not clamp it.
        prepare->setContentPos(QPointF(std::clamp(m_contentOffset.x(), minimum, maximum), 0) * scale);
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto* scroll = static_cast<QScrollEvent*>(event);
        // After a jump from 300 to 1300 during a fling the shift is 1000, so a scroller position
        // of 310 points becomes offset 1310.
        applyOffset(scroll->contentPos() / scale + m_scrollerShift);
        return true;
    }
    default:
        return View::event(event);
    }
}

void CarouselView::scrollerStateChanged(QScroller::State state)
{
    const bool wasDragging = m_dragging;
    const bool wasDecelerating = m_decelerating;
    const bool wasAnimating = m_animating;
    // Updated before the snap, because scrollTo() can change the state and re-enter this method,
    // which must not see the drag end twice.
    m_dragging = state == QScroller::Dragging;
    if (state == QScroller::Dragging || state == QScroller::Pressed)
        m_animating = false;
    if (wasDragging && !m_dragging) {
        QScroller* scroller = QScroller::scroller(this);
        const double scale = Device::scale();
        const QPointF velocity = scroller->velocity() / scale;
        // A fling is judged by where it would stop, a release without one by where the row is now.
        const QPointF proposed =
            state == QScroller::Scrolling ? scroller->finalPosition() / scale + m_scrollerShift : m_contentOffset;
        m_decelerating = true;
        snapAfterDrag(proposed, velocity);
        // Nothing was left to scroll, so no later change to Inactive will report the end.
        if (QScroller::scroller(this)->state() == QScroller::Inactive) {
            m_decelerating = false;
            Q_EMIT didEndDecelerating();
        }
        update();
        // The Inactive branch below would clear m_decelerating while a snap just started is still
        // running.
        return;
    }
    if (state == QScroller::Inactive) {
        m_decelerating = false;
        m_animating = false;
        if (wasDecelerating)
            Q_EMIT didEndDecelerating();
        else if (wasAnimating)
            Q_EMIT didEndScrollingAnimation();
        // The resting view draws smoothly again.
        update();
    }
}

void CarouselView::snapAfterDrag(const QPointF& proposed, const QPointF& velocity)
{
    QPointF target = m_targetHook ? m_targetHook(proposed, velocity) : proposed;
    target.setX(std::clamp(target.x(), minimumContentOffsetX(), maximumContentOffsetX()));
    target.setY(0);
    // The fling already ends at the target, so it runs on undisturbed.
    if (target == proposed && QScroller::scroller(this)->state() == QScroller::Scrolling)
        return;
    if (target == m_contentOffset)
        return;
    // The rest of the way at the release speed, neither abrupt nor long.
    const double distance = std::abs(target.x() - m_contentOffset.x());
    const double speed = std::max(std::abs(velocity.x()), 200.0);
    // Braking evenly from speed v over distance d takes 2d/v seconds: 300 points at 1000 per
    // second give 600 ms. The floor of 200 above keeps a release at rest from dividing by zero; 50
    // points then take 500 ms.
    const int milliseconds = std::clamp(int(2000 * distance / speed), 150, 900);
    moveOnScroller(target, milliseconds);
}

void CarouselView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button taps, as on every control.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressPoint = pointFromWidgetPosition(event->position());
    event->accept();
}

void CarouselView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF point = pointFromWidgetPosition(event->position());
    event->accept();
    // The distance also rules out moves that never became a drag, such as vertical ones.
    if (m_dragging || QLineF(point, m_pressPoint).length() > kTapSlop)
        return;
    const int index = indexOfItemAtPoint(point);
    if (index >= 0)
        Q_EMIT itemTapped(index);
}

void CarouselView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // The height centres the items and the width decides which are visible, so both frames and
    // layout are redone.
    relayoutBase();
}

} // namespace platform::ui
