#pragma once

#include <QPointF>

#include <functional>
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
// A finger put down at one point, moved there in ten steps and lifted, sent through the
// application as the window system sends it (so a scroll view's kinetic scrolling sees
// it), all to the frontmost widget under the first point. The view must be shown.
// A scroller moves the content on its own frame timer: with a condition the finger is
// lifted once it holds (or after a time-out); answers the condition.
bool drag(QWidget* view, QPointF fromPoint, QPointF toPoint, const std::function<bool()>& beforeLifting = {});

} // namespace testsupport
