#pragma once

class QPainter;

namespace platform::ui {

class View;

// Paints the view and its shown subviews, as Qt would paint them, through a painter set to
// the view's pixels (its top left at the origin), whether or not the view is itself shown:
// for views never shown that hold what one view paints for them all.
void paintViewHierarchy(View& view, QPainter& painter);

} // namespace platform::ui
