/*
 * Renders barcodes onto a white picture as test input: each code is encoded to a module matrix,
 * turned into a grey image and stretched over its rectangle under the painter's transform.
 */
#include "CodePictures.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>

namespace testsupport {

QImage codePicture(const QSize& size, const std::vector<DrawnCode>& codes)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const DrawnCode& code : codes) {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(code.format).setMargin(0).encode(code.text, 0, 0);
        QImage modules(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                modules.scanLine(y)[x] = matrix.get(x, y) ? 0 : 255;
        painter.save();
        // Moving to the centre, turning, then moving back by half the size turns the code about
        // its own centre; save and restore keep this from the next code.
        painter.translate(QRectF(code.where).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, code.degrees != 0);
        painter.rotate(code.degrees);
        painter.translate(-QRectF(code.where).width() / 2, -QRectF(code.where).height() / 2);
        painter.drawImage(QRectF(QPointF(), QSizeF(code.where.size())), modules);
        painter.restore();
    }
    return picture;
}

} // namespace testsupport
