/*
 * Places a view once by frame, then leaves later superview resizes to its autoresizing mask.
 */
#include "ui/ViewLayout.h"

#include "ui/View.h"

namespace platform::ui {

void pinToSuperviewEdges(View& view, const QMarginsF& insets)
{
    const View* superview = view.superview();
    if (!superview)
        return;
    view.setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // Bounds of 100 x 80 with insets of 10 give 80 x 60 at (10, 10).
    view.setFrame(superview->bounds().marginsRemoved(insets));
}

void centerInSuperview(View& view)
{
    const View* superview = view.superview();
    if (!superview)
        return;
    view.setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleTopMargin |
                             View::FlexibleBottomMargin);
    const QRectF area = superview->bounds();
    const QSizeF size = view.frame().size();
    // Not rounded: equal margins keep it centred as they share later size changes.
    QRectF frame(QPointF(), size);
    // A 50-wide view in a 101-wide area starts at 25.5, leaving 25.5 on both sides.
    frame.moveCenter(area.center());
    view.setFrame(frame);
}

} // namespace platform::ui
