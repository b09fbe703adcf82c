#pragma once

#include <QPointF>

#include <optional>

class QWidget;

namespace testsupport {

// Touches by mouse events, delivered as the window system would deliver a click:
// to the frontmost child under the point that takes mouse events, passed on to its
// parents while ignored, and the release to the widget that took the press.
//
// Points are in the view's own coordinates: points of its bounds for a view of the
// platform UI layer, pixels for any other widget. No point means the centre.
// Nothing needs to be shown on screen.
void tap(QWidget* view, std::optional<QPointF> pointInView = std::nullopt);
// A finger put down at one point and lifted at another (with a move in between).
void pressAndRelease(QWidget* view, QPointF pressPoint, QPointF releasePoint);

} // namespace testsupport
