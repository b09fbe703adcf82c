#pragma once

#include <QMarginsF>

namespace platform::ui {

class View;

// What a constraint engine would have done for the two common cases, as frames and
// autoresizing: the view keeps its place when the superview's size changes. A view
// without a superview is left alone.

// Fills the superview's bounds less the insets, and grows and shrinks with it.
void pinToSuperviewEdges(View& view, const QMarginsF& insets = QMarginsF());
// Keeps its size, centred in the superview's bounds, and stays centred.
void centerInSuperview(View& view);

} // namespace platform::ui
