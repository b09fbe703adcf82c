#include "ui/ImageView.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

ImageView::ImageView(const QRectF& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image)
    : ImageView(QRectF(QPointF(), image.size()))
{
    m_image = image;
}

void ImageView::setImage(const Image& image)
{
    if (image == m_image)
        return;
    m_image = image;
    update();
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const { return m_image.isNull() ? QSizeF(0, 0) : m_image.size(); }

QRectF ImageView::contentRect(const QSizeF& contentSize, const QRectF& bounds, ContentMode mode)
{
    if (contentSize.isEmpty())
        return QRectF();
    QSizeF size = contentSize;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = bounds.width() / contentSize.width();
        const double sy = bounds.height() / contentSize.height();
        const double scale = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        size = contentSize * scale;
        break;
    }
    default:
        break;
    }

    // Centred on each axis unless the mode pins an edge.
    double x = bounds.left() + (bounds.width() - size.width()) / 2;
    double y = bounds.top() + (bounds.height() - size.height()) / 2;
    switch (mode) {
    case ContentMode::Left:
    case ContentMode::TopLeft:
    case ContentMode::BottomLeft:
        x = bounds.left();
        break;
    case ContentMode::Right:
    case ContentMode::TopRight:
    case ContentMode::BottomRight:
        x = bounds.right() - size.width();
        break;
    default:
        break;
    }
    switch (mode) {
    case ContentMode::Top:
    case ContentMode::TopLeft:
    case ContentMode::TopRight:
        y = bounds.top();
        break;
    case ContentMode::Bottom:
    case ContentMode::BottomLeft:
    case ContentMode::BottomRight:
        y = bounds.bottom() - size.height();
        break;
    default:
        break;
    }
    return QRectF(QPointF(x, y), size);
}

void ImageView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_image.isNull())
        return;
    const bool asTemplate = m_image.renderingMode() == Image::RenderingMode::AlwaysTemplate;
    m_image.draw(painter, imageRect(), asTemplate ? tintColor() : Color());
}

} // namespace platform::ui
