#include "ui/DisclosureIndicatorView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

DisclosureIndicatorView::DisclosureIndicatorView(const Color& color)
    : View(QRectF(QPointF(), kSize))
{
    setUserInteractionEnabled(false);
    if (color.isValid())
        setTintColor(color);
}

void DisclosureIndicatorView::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(tintColor().toQColor(), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // One open path, so the joint is not stroked twice (a darker spot when translucent).
    const QRectF r = bounds().adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.left(), r.bottom());
    painter.drawPath(path);
}

} // namespace platform::ui
