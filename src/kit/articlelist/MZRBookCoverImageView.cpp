#include "MZRBookCoverImageView.h"

#include "ui/ImageView.h"

QRectF MZRBookCoverImageView::coverImageFrame() const
{
    const QSizeF image = coverImageView()->image().size();
    if (image.isEmpty())
        return QRectF();
    const double width = bounds().width();
    const double height = bounds().height();
    // Relatively wider than the view (or as wide) fills the width, else the height.
    const double scale = image.height() / image.width() <= height / width ? width / image.width()
                                                                          : height / image.height();
    const QSizeF scaled = image * scale;
    const double x = m_centerImage ? (width - scaled.width()) / 2 : 0;
    return QRectF(x, height - scaled.height(), scaled.width(), scaled.height());
}
