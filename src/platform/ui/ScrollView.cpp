/*
 * Scrolls by moving the origin of the view's bounds; code, wheel and drag all end in
 * setContentOffset(). Drags and glides come from Qt's QScroller: ScrollPrepare asks for the range,
 * Scroll delivers positions, and scrollerStateChanged() turns its states into delegate calls.
 * Offsets are in points and the scroller's positions in pixels, so event() converts by
 * Device::scale(). m_applyingScrollerStep and m_stoppingScroller keep the view's own jumps and the
 * scroller's steps from undoing each other.
 */
#include "ui/ScrollView.h"

#include "foundation/Device.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollViewDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollEvent>
#include <QScopedValueRollback>
#include <QScrollPrepareEvent>
#include <QScrollerProperties>
#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorMargin = 2;
constexpr double kIndicatorMinimumLength = 36;
// Points per wheel notch, about two lines of list text.
constexpr double kWheelStep = 40;

// Drawn over the content in pixels of the scroll view, outside its bounds origin, so
// it stays put while the subviews scroll.
class ScrollIndicator : public QWidget {
public:
    explicit ScrollIndicator(QWidget* parent) : QWidget(parent)
    {
        // A press on the indicator goes through to the content beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        // Half the shorter side gives fully round ends, whichever way the indicator lies.
        const double radius = std::min(width(), height()) / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
{
    setClipsToBounds(true);
    m_verticalIndicator = new ScrollIndicator(this);
    m_horizontalIndicator = new ScrollIndicator(this);

    // Grabbing the gesture makes Qt send this widget the ScrollPrepare and Scroll events handled
    // in event().
    QScroller::grabGesture(this, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(this);
    QScrollerProperties properties = scroller->scrollerProperties();
    // With overshoot off on both axes a fling stops at the end of the content instead of running
    // past it.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, &ScrollView::scrollerStateChanged);
}

ScrollView::~ScrollView() { QScroller::ungrabGesture(this); }

void ScrollView::setContentSize(const QSizeF& size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    // The offset is not touched here, even if the content shrank; it is clamped at the next scroll
    // step or when the scroller comes to rest.
    updateIndicators();
    Q_EMIT contentSizeChanged(size);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    Q_UNUSED(animated);
    // Besides saving work, this ends the recursion when a delegate sets the same offset again from
    // its callback.
    if (offset == contentOffset())
        return;
    // The offset is taken as given, without clamping. It is stored before the hook and the
    // delegate run, so both already see the new position.
    setBounds(QRectF(offset, bounds().size()));
    updateIndicators();
    contentOffsetDidChange();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
    // A jump made by code ends a glide: the scroller's next step would take
    // the content back to the path it computed from where it was.
    if (m_decelerating && !m_applyingScrollerStep) {
        // Stopped, the scroller reports the place it had reached: not taken.
        const QScopedValueRollback stopping(m_stoppingScroller, true);
        // stop() makes the scroller inactive, so scrollerStateChanged() runs from here and reports
        // the end of the glide.
        QScroller::scroller(this)->stop();
    }
}

void ScrollView::setContentInset(const QMarginsF& inset)
{
    if (inset == m_contentInset)
        return;
    // Must be read before the inset is replaced. Content at rest at the top stays there: when the
    // top inset goes from 0 to 64, the offset goes from 0 to -64. At any other position the offset
    // is kept.
    const bool restingAtTop = contentOffset().y() == -m_contentInset.top();
    m_contentInset = inset;
    if (restingAtTop)
        setContentOffset(QPointF(contentOffset().x(), -inset.top()));
    // Needed even after the call above, which returns early when the offset did not change.
    updateIndicators();
}

void ScrollView::setScrollIndicatorInsets(const QMarginsF& insets)
{
    if (insets == m_scrollIndicatorInsets)
        return;
    m_scrollIndicatorInsets = insets;
    updateIndicators();
}

QPointF ScrollView::minimumContentOffset() const { return QPointF(-m_contentInset.left(), -m_contentInset.top()); }

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF minimum = minimumContentOffset();
    const QSizeF size = bounds().size();
    // Content 1000 high with a bottom inset of 20 in a view 400 high can scroll to 620. Content
    // shorter than the view yields the minimum, so that axis does not move and the bounds stay in
    // order for std::clamp.
    return QPointF(std::max(minimum.x(), m_contentSize.width() + m_contentInset.right() - size.width()),
                   std::max(minimum.y(), m_contentSize.height() + m_contentInset.bottom() - size.height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const
{
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), minimum.x(), maximum.x()), std::clamp(offset.y(), minimum.y(), maximum.y()));
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    // The bounds' origin is the offset, so this is the uncovered area in content coordinates,
    // comparable with rect.
    const QRectF visible = bounds().marginsRemoved(m_contentInset);
    QPointF offset = contentOffset();
    // Gives the smallest shift that shows the span: with 100 to 500 visible, a span from 480 to
    // 530 needs 30. A span at least as long as the visible part is aligned by its start.
    const auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        if (length >= visibleLength || start < visibleStart)
            return start - visibleStart;
        if (start + length > visibleStart + visibleLength)
            return start + length - (visibleStart + visibleLength);
        return 0.0;
    };
    offset.rx() += axis(rect.x(), rect.width(), visible.x(), visible.width());
    offset.ry() += axis(rect.y(), rect.height(), visible.y(), visible.height());
    setContentOffset(clampedOffset(offset), animated);
}

bool ScrollView::event(QEvent* event)
{
    const double scale = Device::scale();
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        // An ignored prepare event keeps the scroller from starting a drag.
        if (!m_scrollEnabled) {
            prepare->ignore();
            return true;
        }
        const QPointF minimum = minimumContentOffset();
        const QPointF maximum = maximumContentOffset();
        prepare->setViewportSize(QSizeF(size()));
        // The range starts at the negative inset, not at 0: a top inset of 64 at scale 2 makes it
        // begin at -128.
        prepare->setContentPosRange(QRectF(minimum * scale, QSizeF(maximum.x() - minimum.x(), maximum.y() - minimum.y()) * scale));
        prepare->setContentPos(clampedOffset(contentOffset()) * scale);
        // Kept for cancelPressInside(), which looks up the pressed widget once the drag begins.
        m_pressPosition = prepare->startPos();
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto* scroll = static_cast<QScrollEvent*>(event);
        // The scroller keeps the range it was given as the drag began: content that shrank
        // meanwhile (a list reloaded during a fling) must not be scrolled past its new end.
        if (m_stoppingScroller)
            return true;
        // Tells setContentOffset() that the scroller itself is moving the content, so the glide is
        // not stopped by its own step.
        const QScopedValueRollback applying(m_applyingScrollerStep, true);
        setContentOffset(clampedOffset(scroll->contentPos() / scale));
        return true;
    }
    default:
        return View::event(event);
    }
}

void ScrollView::scrollerStateChanged(QScroller::State state)
{
    // The old flags are saved before they are overwritten, because each callback below depends on
    // a change of state rather than on the state alone.
    const bool wasDragging = m_dragging;
    const bool wasDecelerating = m_decelerating;
    m_dragging = state == QScroller::Dragging;
    m_decelerating = state == QScroller::Scrolling;
    if (state == QScroller::Dragging && !wasDragging) {
        // The control under the finger lets go before the hook and the delegate hear of the drag.
        cancelPressInside();
        draggingWillBegin();
        if (m_keyboardDismissMode == KeyboardDismissMode::OnDrag) {
            // Focus is taken only from a widget in this view's window; other windows keep theirs.
            if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
                focused->clearFocus();
        }
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(*this);
    }
    // Content that shrank after the last step comes back within its end as it rests.
    if (state == QScroller::Inactive && (wasDragging || wasDecelerating))
        setContentOffset(clampedOffset(contentOffset()));
    // By now m_decelerating holds the new state, so the delegate learns whether a glide follows
    // the release.
    if (wasDragging && !m_dragging && m_delegate)
        m_delegate->scrollViewDidEndDragging(*this, m_decelerating);
    if (wasDecelerating && state == QScroller::Inactive && m_delegate)
        m_delegate->scrollViewDidEndDecelerating(*this);
    updateIndicators();
}

void ScrollView::cancelPressInside()
{
    // A press that reached a control before the finger moved (held longer than the
    // scroller holds presses back) ends far outside it, so the control lets go
    // without acting. Sent straight to the widgets, past the scroller's gesture.
    QWidget* target = childAt(m_pressPosition.toPoint());
    const QPointF outside = GestureRecognizer::cancelledTouchPosition();
    // Climbs from the innermost child towards this view, without reaching it, until one widget
    // accepts the release, much as Qt passes mouse events up.
    for (QWidget* widget = target; widget && widget != this; widget = widget->parentWidget()) {
        QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, outside, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        if (static_cast<QObject*>(widget)->event(&release) && release.isAccepted())
            break;
    }
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    // Trackpads report pixels; a plain wheel leaves them null and reports angles, 120 to a notch,
    // so one notch moves 40 points.
    QPointF delta = QPointF(event->pixelDelta()) / Device::scale();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * kWheelStep;
    const QPointF offset = clampedOffset(contentOffset() - delta);
    // At the end of the content the event is passed on, so that an enclosing scroll view can move
    // instead.
    if (offset == contentOffset()) {
        event->ignore();
        return;
    }
    setContentOffset(offset);
    event->accept();
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    updateIndicators();
}

void ScrollView::updateIndicators()
{
    // Indicators show only while the scroller drags or glides; a wheel turn sets neither flag and
    // brings none up by itself.
    const bool moving = m_dragging || m_decelerating;
    // The track starts at zero rather than at the bounds' origin, which moves with the content.
    const QRectF track = QRectF(QPointF(), bounds().size()).marginsRemoved(m_scrollIndicatorInsets);
    const QPointF minimum = minimumContentOffset();
    const QPointF range = maximumContentOffset() - minimum;

    const double visibleHeight = bounds().height();
    const double totalHeight = m_contentSize.height() + m_contentInset.top() + m_contentInset.bottom();
    // A range above 0 is needed for the division below; it also means that the total height
    // exceeds the visible one.
    const bool showVertical = moving && m_showsVerticalIndicator && range.y() > 0 && track.height() > 0;
    if (showVertical) {
        // With a track and view of 400 and a total of 1600 the bar is 100 long, and halfway its
        // top is at 150. A total of 8000 would give 20, which is raised to 36.
        const double length = std::max(kIndicatorMinimumLength, track.height() * visibleHeight / totalHeight);
        const double progress = std::clamp((contentOffset().y() - minimum.y()) / range.y(), 0.0, 1.0);
        const QRectF bar(track.right() - kIndicatorThickness - kIndicatorMargin,
                         track.top() + (track.height() - length) * progress, kIndicatorThickness, length);
        m_verticalIndicator->setGeometry(pixelRectForFrame(bar));
        // Subviews added since would otherwise cover the bar.
        m_verticalIndicator->raise();
    }
    m_verticalIndicator->setVisible(showVertical);

    const double visibleWidth = bounds().width();
    const double totalWidth = m_contentSize.width() + m_contentInset.left() + m_contentInset.right();
    // The same reckoning across: width for height, and the bar along the bottom edge.
    const bool showHorizontal = moving && m_showsHorizontalIndicator && range.x() > 0 && track.width() > 0;
    if (showHorizontal) {
        const double length = std::max(kIndicatorMinimumLength, track.width() * visibleWidth / totalWidth);
        const double progress = std::clamp((contentOffset().x() - minimum.x()) / range.x(), 0.0, 1.0);
        const QRectF bar(track.left() + (track.width() - length) * progress,
                         track.bottom() - kIndicatorThickness - kIndicatorMargin, length, kIndicatorThickness);
        m_horizontalIndicator->setGeometry(pixelRectForFrame(bar));
        m_horizontalIndicator->raise();
    }
    m_horizontalIndicator->setVisible(showHorizontal);
}

} // namespace platform::ui
