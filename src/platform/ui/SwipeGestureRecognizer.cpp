/*
 * Recognizes a drag as a swipe by its offset from where the touch began. Moves and the end of the
 * touch run the same test, so a drag that gets far enough only with its last event still counts.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform::ui {

SwipeGestureRecognizer::SwipeGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

bool SwipeGestureRecognizer::matches(const QPointF& start, const QPointF& point) const
{
    const double dx = point.x() - start.x();
    const double dy = point.y() - start.y();
    // An exact diagonal counts as vertical: (40, 40) can match Down but not Right.
    const bool sideways = std::abs(dx) > std::abs(dy);
    if ((m_direction & Right) && sideways && dx >= kMinimumDistance)
        return true;
    if ((m_direction & Left) && sideways && -dx >= kMinimumDistance)
        return true;
    if ((m_direction & Down) && !sideways && dy >= kMinimumDistance)
        return true;
    return (m_direction & Up) && !sideways && -dy >= kMinimumDistance;
}

void SwipeGestureRecognizer::touchMoved(const QPointF& start, const QPointF& current)
{
    if (matches(start, current))
        recognize();
}

void SwipeGestureRecognizer::touchEnded(const QPointF& start, const QPointF& end)
{
    if (matches(start, end))
        recognize();
}

} // namespace platform::ui
