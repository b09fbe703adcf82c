/*
 * Keeps two paths, the focus brackets and the code outline, and strokes them in drawRect. A found
 * match starts an animation whose in-between outline is never stored: presentationResultPath works
 * it out from the clock at each paint, while one timer asks for repaints and another ends the run.
 * A set m_animation is what marks a running animation, so it is cleared together with both timers.
 */
#include "MZRScannerCodeHighlightView.h"

#include "MZRUtils.h"
#include "foundation/Clock.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The platform's ease-in-ease-out curve.
const QEasingCurve& easeInEaseOut()
{
    // Made on first use and then shared. The spline starts at (0, 0) by itself, so one segment
    // ending at (1, 1) covers the whole range.
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return made;
    }();
    return curve;
}

} // namespace

MZRScannerCodeHighlightView::MZRScannerCodeHighlightView(const QRectF& frame) : View(frame)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateFocusFrame();
}

void MZRScannerCodeHighlightView::reset()
{
    removeAllAnimations();
    // A transparent colour makes drawRect skip the outline, and the emptied path leaves the next
    // match nothing to glide from, so that outline appears in place at once.
    m_resultStrokeColor = Qt::transparent;
    m_resultPath = QPainterPath();
    m_focusStrokeColor = Qt::white;
    update();
    setNeedsLayout();
}

void MZRScannerCodeHighlightView::updateFocusFrame()
{
    const double width = frame().width();
    const double height = frame().height();
    const double box = MZRUtils::isDeviceiPad() ? 200.0 : 100.0;
    // The negative offset lifts the brackets above the middle. With a box of 100, a height of 400
    // and the -20 offset, top is 130 and bottom is 230.
    const double offset = MZRUtils::isInLandscapeOrientation() ? -25.0 : -20.0;
    const double top = (height - box) / 2 + offset;
    const double bottom = (height + box) / 2 + offset;
    QPainterPath path;
    // Each bracket is a long horizontal line with a 10-point tick at both ends, pointing towards
    // the other bracket. The second moveTo keeps the two from being joined.
    path.moveTo(40, top + 10);
    path.lineTo(40, top);
    path.lineTo(width - 40, top);
    path.lineTo(width - 40, top + 10);
    path.moveTo(40, bottom - 10);
    path.lineTo(40, bottom);
    path.lineTo(width - 40, bottom);
    path.lineTo(width - 40, bottom - 10);
    m_focusPath = path;
    update();
}

void MZRScannerCodeHighlightView::setFoundMatchWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft,
                                                                QPointF bottomRight)
{
    // This may return without changing the outline when one is already gliding; the brackets turn
    // green either way.
    animateToMatchWithTopLeftPoint(topLeft, topRight, bottomLeft, bottomRight);
    m_focusStrokeColor = QColor(Qt::green);
    update();
}

void MZRScannerCodeHighlightView::moveMatchToTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft,
                                                          QPointF bottomRight)
{
    // While an animation is set, presentationResultPath ignores m_resultPath, so the animation has
    // to go before the new place can show.
    removeAllAnimations();
    m_resultPath = newPathWithTopLeftPoint(topLeft, topRight, bottomLeft, bottomRight);
    update();
}

void MZRScannerCodeHighlightView::animateToMatchWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft,
                                                                 QPointF bottomRight)
{
    // An outline on its way stays on its way: a second code meanwhile does not move it.
    if (m_animation)
        return;
    // Must be read before m_resultPath is overwritten below, as it is where the glide starts.
    const QPainterPath from = presentationResultPath();
    removeAllAnimations();
    const QPainterPath path = newPathWithTopLeftPoint(topLeft, topRight, bottomLeft, bottomRight);
    m_animation = Animation{from, path, platform::nowSeconds()};
    m_resultStrokeColor = m_codeHighlightColor;
    // The end position is stored at once, so the outline simply stays there when the end timer
    // clears the animation.
    m_resultPath = path;
    // These ticks only ask for repaints. Progress comes from the clock, so a late tick makes the
    // glide coarser but not longer.
    m_frameTimer.start(1.0 / 60.0, [this] { update(); }, true);
    m_endTimer.start(kCodeHighlightAnimationDuration, [this] {
        removeAllAnimations();
        update();
    });
    update();
}

void MZRScannerCodeHighlightView::removeAllAnimations()
{
    m_animation.reset();
    m_frameTimer.stop();
    m_endTimer.stop();
}

QPainterPath MZRScannerCodeHighlightView::presentationResultPath() const
{
    if (!m_animation)
        return m_resultPath;
    // Like the platform's path animation: point by point between paths of one shape, and
    // straight to the new path from none or from another shape.
    const QPainterPath& from = m_animation->from;
    const QPainterPath& to = m_animation->to;
    if (from.elementCount() != to.elementCount())
        return to;
    // The clamp holds the outline at its end if a paint comes after 0.3 s but before the end
    // timer. Halfway, at 0.15 s, the symmetric curve also gives 0.5, so a corner going from x = 10
    // to x = 30 is drawn at 20.
    const double progress = std::clamp((platform::nowSeconds() - m_animation->start) / kCodeHighlightAnimationDuration, 0.0, 1.0);
    const double eased = easeInEaseOut().valueForProgress(progress);
    // The copy brings the element types along; the loop only overwrites positions.
    QPainterPath path = to;
    for (int i = 0; i < to.elementCount(); ++i) {
        const QPainterPath::Element a = from.elementAt(i);
        const QPainterPath::Element b = to.elementAt(i);
        path.setElementPositionAt(i, a.x + (b.x - a.x) * eased, a.y + (b.y - a.y) * eased);
    }
    return path;
}

void MZRScannerCodeHighlightView::layoutSubviews()
{
    View::layoutSubviews();
    // The brackets depend on the view's size and are rebuilt here; the outline is left for the
    // caller to place again.
    updateFocusFrame();
}

float MZRScannerCodeHighlightView::distanceBetweenPoint(QPointF a, QPointF b)
{
    const float dx = float(b.x() - a.x());
    const float dy = float(b.y() - a.y());
    return std::sqrt(dx * dx + dy * dy);
}

void MZRScannerCodeHighlightView::extraPolatePoint(QPointF& a, QPointF& b) const
{
    const double distance = distanceBetweenPoint(a, b);
    const double extra = (m_minCodeHighlightBoxHeight - distance) / 2;
    // Points 4 apart with a minimum of 10 give an extra of 3, and each moves 3 outwards. Equal
    // points have no direction, and dividing by their distance would be a division by zero.
    if (extra <= 0 || a == b)
        return;
    const QPointF unit = (b - a) / distance;
    a -= unit * extra;
    b += unit * extra;
}

QPainterPath MZRScannerCodeHighlightView::newPathWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft,
                                                                  QPointF bottomRight) const
{
    // Only the left and right sides are stretched, so a code read as a thin line still gets a
    // visible box. The points are copies, so the caller's corners stay as they were.
    extraPolatePoint(topLeft, bottomLeft);
    extraPolatePoint(topRight, bottomRight);
    // With four distinct corners this order of calls gives 13 elements: five for the closed
    // outline and two for each tick. Equal counts are what lets presentationResultPath blend two
    // outlines, so a changed shape must stay the same for each code.
    QPainterPath path;
    path.moveTo(topLeft);
    path.lineTo(topRight);
    path.lineTo(bottomRight);
    path.lineTo(bottomLeft);
    path.closeSubpath();
    const QPointF top = halfWayPointFromPoint(topLeft, topRight);
    path.moveTo(top);
    // The four ticks are 5 long and follow the view's axes, not the tilt of the code.
    path.lineTo(top + QPointF(0, 5));
    const QPointF left = halfWayPointFromPoint(topLeft, bottomLeft);
    path.moveTo(left);
    path.lineTo(left + QPointF(5, 0));
    const QPointF right = halfWayPointFromPoint(topRight, bottomRight);
    path.moveTo(right);
    path.lineTo(right - QPointF(5, 0));
    const QPointF bottom = halfWayPointFromPoint(bottomLeft, bottomRight);
    path.moveTo(bottom);
    path.lineTo(bottom - QPointF(0, 5));
    return path;
}

void MZRScannerCodeHighlightView::drawRect(QPainter& painter, const QRectF& rect)
{
    View::drawRect(painter, rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (m_resultStrokeColor.alpha() > 0)
        painter.strokePath(presentationResultPath(), QPen(m_resultStrokeColor, kLineWidth));
    painter.strokePath(m_focusPath, QPen(m_focusStrokeColor, kLineWidth));
}
