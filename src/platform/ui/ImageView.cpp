/*
 * Places one image inside a view's bounds and paints it, keeping a copy scaled to device pixels so
 * that repeated paints need not scale again. drawRect() takes its target from imageRect(), which
 * asks contentRect() or alignedContentRect() depending on the aligning flag, and then paints
 * either directly or through drawnImage(). The placement setters only request a repaint: the kept
 * copy is looked up by source, pixel size and tint, so a changed placement cannot bring back a
 * copy of the wrong size.
 */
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
    // Equality means shared pixels with the same scale and rendering mode, not equal-looking
    // content: the same file loaded twice counts as a change and emits imageChanged().
    if (image == m_image)
        return;
    m_image = image;
    m_drawn = {};
    update();
    Q_EMIT imageChanged();
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const { return m_image.isNull() ? QSizeF(0, 0) : m_image.size(); }

// For content of 100 x 50 in bounds of 200 x 200 at the origin, the ratios are 2 and 4. Fit takes
// 2 and gives 200 x 100 at (0, 50); fill takes 4 and gives 400 x 200 at (-100, 0), reaching past
// the bounds on both sides.
QRectF ImageView::contentRect(const QSizeF& contentSize, const QRectF& bounds, ContentMode mode)
{
    // Also keeps the divisions by width and height below from dividing by zero.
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
    // Each axis has its own switch because a corner mode pins both, while Top, for instance, falls
    // to the default here and stays centred horizontally.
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

void ImageView::setAligning(bool aligning)
{
    if (aligning == m_aligning)
        return;
    m_aligning = aligning;
    update();
}

void ImageView::setAlignment(Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void ImageView::setScalesUp(bool scales)
{
    if (scales == m_scalesUp)
        return;
    m_scalesUp = scales;
    update();
}

void ImageView::setScalesDown(bool scales)
{
    if (scales == m_scalesDown)
        return;
    m_scalesDown = scales;
    update();
}

// With fit, 40 x 20 content in 100 x 100 bounds at the origin would scale by 2.5. Without scalesUp
// the scale goes back to 1, and centred content lands at (30, 40).
QRectF ImageView::alignedContentRect(const QSizeF& contentSize, const QRectF& bounds, ContentMode mode,
                                     Alignment alignment, bool scalesUp, bool scalesDown)
{
    if (contentSize.isEmpty())
        return QRectF();
    if (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw)
        return bounds;
    double scale = 1.0;
    if (mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill) {
        const double sx = bounds.width() / contentSize.width();
        const double sy = bounds.height() / contentSize.height();
        scale = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        if ((scale > 1.0 && !scalesUp) || (scale < 1.0 && !scalesDown))
            scale = 1.0;
    }
    const QSizeF size = contentSize * scale;
    double x = bounds.left() + (bounds.width() - size.width()) / 2;
    double y = bounds.top() + (bounds.height() - size.height()) / 2;
    // Left wins when both left and right are set, as top does over bottom.
    if (alignment & AlignmentLeft)
        x = bounds.left();
    else if (alignment & AlignmentRight)
        x = bounds.right() - size.width();
    if (alignment & AlignmentTop)
        y = bounds.top();
    else if (alignment & AlignmentBottom)
        y = bounds.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

// A null image has an empty size, so both ways give an empty rect.
QRectF ImageView::imageRect() const
{
    if (m_aligning)
        return alignedContentRect(m_image.size(), bounds(), contentMode(), m_alignment, m_scalesUp, m_scalesDown);
    return contentRect(m_image.size(), bounds(), contentMode());
}

void ImageView::setSmoothsScaling(bool smooths)
{
    if (smooths == m_smoothsScaling)
        return;
    m_smoothsScaling = smooths;
    m_drawn = {};
    setNeedsDisplay();
}

void ImageView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_image.isNull())
        return;
    const bool asTemplate = m_image.renderingMode() == Image::RenderingMode::AlwaysTemplate;
    // An invalid colour means "untinted" in all that follows.
    const Color tint = asTemplate ? tintColor() : Color();
    const QRectF target = imageRect();
    // Nearest-pixel drawing bypasses the kept copy, since drawnImage() scales through
    // Image::draw(), which turns smoothing on.
    if (!m_smoothsScaling && !tint.isValid()) {
        m_drawn = {};
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, m_image.qimage());
        painter.restore();
        return;
    }
    // Maps points to device pixels, screen density included. A target 33 points wide at a scale of
    // 1.5 gives 49.5, rounded to 50 pixels, and is then drawn 50 / 1.5 = 33.33 points wide so that
    // the copy is not scaled again. The divisions rely on the check that both factors are
    // positive.
    const QTransform device = painter.deviceTransform();
    const QSize pixels(qRound(target.width() * device.m11()), qRound(target.height() * device.m22()));
    // Turned or mirrored, or drawn at the picture's own size untinted: nothing to keep.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || pixels.isEmpty()
        || (!tint.isValid() && pixels == m_image.qimage().size())) {
        m_drawn = {};
        m_image.draw(painter, target, tint);
        return;
    }
    // At the copy's own size, so the painter only copies its pixels.
    const QSizeF size(pixels.width() / device.m11(), pixels.height() / device.m22());
    painter.drawImage(QRectF(target.topLeft(), size), drawnImage(pixels, tint));
}

// The reference points into m_drawn and holds only until that is replaced or cleared.
const QImage& ImageView::drawnImage(QSize pixels, const Color& tint)
{
    // Decodes the picture here if it is still waiting for that.
    const QImage& source = m_image.qimage();
    const QRgb tintKey = tint.isValid() ? tint.toQColor().rgba() : 0;
    if (m_drawn.source == source.cacheKey() && m_drawn.pixels == pixels && m_drawn.tint == tintKey)
        return m_drawn.image;
    // Drawn as the view drew it before, at a cost of the copy's pixels, not the picture's.
    const bool alpha = tint.isValid() || source.hasAlphaChannel();
    // New QImage pixels are uninitialised. An opaque picture covers them all, but one with alpha
    // is blended onto them and needs a transparent start.
    QImage scaled(pixels, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (alpha)
        scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    m_image.draw(painter, scaled.rect(), tint);
    // The painter must let go of the image before it is moved away.
    painter.end();
    m_drawn = {source.cacheKey(), pixels, tintKey, std::move(scaled)};
    return m_drawn.image;
}

} // namespace platform::ui
