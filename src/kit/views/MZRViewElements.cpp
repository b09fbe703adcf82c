/*
 * Makes plain coloured views; the two separator makers share a helper and differ only in which
 * side gets the hairline weight. Each call returns a new view without a superview, which is the
 * caller's to place or delete.
 */
#include "MZRViewElements.h"

#include "GVKTheming.h"

#include "foundation/Device.h"
#include "ui/View.h"

using platform::ui::View;

namespace {

View* separator(const QRectF& frame)
{
    auto* view = new View(frame);
    view->setBackgroundColor(gvk_colorWithName(QStringLiteral("CL2")));
    return view;
}

} // namespace

double MZRViewElements::separatorWeight() { return platform::Device::scale() > 1.0 ? 0.5 : 1.0; }

View* MZRViewElements::separatorViewWithWidth(double width)
{
    return separator(QRectF(0, 0, width, separatorWeight()));
}

View* MZRViewElements::separatorViewWithHeight(double height)
{
    return separator(QRectF(0, 0, separatorWeight(), height));
}

View* MZRViewElements::translucentBackgroundView()
{
    // No blur behind widgets: the bar look of a light, mostly opaque surface.
    auto* view = new View;
    // An alpha of 235 out of 255 is about 92 percent opaque.
    view->setBackgroundColor(platform::ui::Color::fromQColor(QColor(248, 248, 248, 235)));
    view->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    return view;
}
