/*
 * Draws a soft black shadow from a cached pixmap. Drawing goes through renderIfNeeded, which blurs
 * a filled rectangle as an alpha mask and cuts black to it, and does so again only for a new size.
 * The frame computed for a sheet leaves room for the blur on every side.
 */
#include "QVSemiModalShadowView.h"

#include "foundation/Device.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// A box blur run three times comes close to a Gaussian; alpha channel only.
void blurAlpha(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    const int width = image.width();
    const int height = image.height();
    // Holds the values from before the pass, since the sums must not read pixels already
    // overwritten.
    QList<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            uchar* row = image.scanLine(y);
            line.resize(width);
            for (int x = 0; x < width; ++x)
                line[x] = row[x];
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                int count = 0;
                // The window shrinks at the edges and count with it: at x 0 with radius 3, a line
                // at least 4 pixels long sums pixels 0 to 3 and divides by 4.
                for (int k = std::max(0, x - radius); k <= std::min(width - 1, x + radius); ++k, ++count)
                    sum += line[k];
                row[x] = static_cast<uchar>(sum / count);
            }
        }
        for (int x = 0; x < width; ++x) {
            line.resize(height);
            for (int y = 0; y < height; ++y)
                line[y] = image.scanLine(y)[x];
            for (int y = 0; y < height; ++y) {
                int sum = 0;
                int count = 0;
                for (int k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k, ++count)
                    sum += line[k];
                image.scanLine(y)[x] = static_cast<uchar>(sum / count);
            }
        }
    }
}

} // namespace

QVSemiModalShadowView::QVSemiModalShadowView(double opacity)
    : m_opacity(opacity)
{
    setUserInteractionEnabled(false);
}

QRectF QVSemiModalShadowView::frameForSheetFrame(const QRectF& sheetFrame)
{
    const double grow = kRadius * 2;
    // Grows by 6 on each side and shifts up by 2: a sheet at (0, 500) of 400 by 300 gives (-6,
    // 492) and 412 by 312.
    return sheetFrame.adjusted(-grow, -grow + kOffsetY, grow, grow + kOffsetY);
}

void QVSemiModalShadowView::renderIfNeeded()
{
    const QSizeF size = bounds().size();
    if (size == m_renderedSize && !m_pixmap.isNull())
        return;
    m_renderedSize = size;
    ++m_renderCount;
    const double scale = platform::Device::scale();
    // At least one pixel each way, because QPainter cannot paint on an empty image.
    const QSize pixels(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        // Takes back the growth of frameForSheetFrame, leaving a solid part of the sheet's size.
        const double inset = kRadius * 2 * scale;
        painter.fillRect(QRectF(inset, inset, pixels.width() - 2 * inset, pixels.height() - 2 * inset),
                         QColor(0, 0, 0, qBound(0, qRound(m_opacity * 255), 255)));
    }
    // At scale 2 the radius is 3 pixels; three passes spread 9 at most, within the inset of 12.
    blurAlpha(mask, std::max(1, qRound(kRadius * scale / 2)));
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::black);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask);
    }
    m_pixmap = QPixmap::fromImage(shadow);
    m_pixmap.setDevicePixelRatio(scale);
}

void QVSemiModalShadowView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    renderIfNeeded();
    painter.drawPixmap(bounds().topLeft(), m_pixmap);
}
