#include "GVKNetworkGraphItemView.h"

GVKNetworkGraphItemView::GVKNetworkGraphItemView(const QRectF& frame)
    : View(frame)
{
}
