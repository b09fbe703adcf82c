#pragma once

#include "ui/Image.h"
#include "ui/View.h"

namespace platform::ui {

// Shows one image, placed in the bounds by the view's content mode. Template
// images are drawn in the tint colour. Ignores touches unless told otherwise.
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const QRectF& frame = QRectF());
    // Sized to the image.
    explicit ImageView(const Image& image);

    Image image() const { return m_image; }
    void setImage(const Image& image);

    // The image's size in points.
    QSizeF sizeThatFits(const QSizeF& size) const override;

    // Where content of the size lands in the bounds for the mode (the bounds for
    // ScaleToFill and Redraw; empty for empty content).
    static QRectF contentRect(const QSizeF& contentSize, const QRectF& bounds, ContentMode mode);
    // Where the current image lands.
    QRectF imageRect() const { return contentRect(m_image.size(), bounds(), contentMode()); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    Image m_image;
};

} // namespace platform::ui
