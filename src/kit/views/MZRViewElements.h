#pragma once

namespace platform::ui {
class View;
}

// Ready-made plain views: hairline separators in the theme's colour "CL2" and a
// translucent background.
class MZRViewElements {
public:
    MZRViewElements() = delete;

    // 0.5 points on a screen of more than one pixel per point, else 1.
    static double separatorWeight();
    // A horizontal hairline at (0, 0), `width` points long.
    static platform::ui::View* separatorViewWithWidth(double width);
    // A vertical hairline at (0, 0), `height` points tall.
    static platform::ui::View* separatorViewWithHeight(double height);
    // A light, translucent view that follows its superview's size, to lay under a panel.
    static platform::ui::View* translucentBackgroundView();
};
