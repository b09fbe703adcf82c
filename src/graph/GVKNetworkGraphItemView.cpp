#include "GVKNetworkGraphItemView.h"

GVKNetworkGraphItemView::GVKNetworkGraphItemView(const QRectF& frame)
    : View(frame)
{
}

void GVKNetworkGraphItemView::drawnRectDidChange()
{
    // The graph view paints the lines below its item views.
    if (platform::ui::View* graph = superview())
        graph->update();
}
