#pragma once

namespace platform::ui {
class View;
}

// One pulse: the view comes to the front of its superview and grows by 30 % about its
// centre in 0.25 s, then shrinks back in 0.25 s, as a frame animation. A pulse asked
// for while one runs starts again from the view's resting frame.
void mzr_animationPulse(platform::ui::View& view);
