#pragma once

#include "ui/Image.h"
#include "ui/View.h"

namespace platform::ui {

// Shows one image, placed in the bounds by the view's content mode. Template
// images are drawn in the tint colour. Ignores touches unless told otherwise.
class ImageView : public View {
    Q_OBJECT

public:
    // Edges the image keeps to in the aligning mode; none is centred on both axes.
    enum AlignmentFlag {
        AlignmentCenter = 0,
        AlignmentLeft = 1 << 0,
        AlignmentRight = 1 << 1,
        AlignmentTop = 1 << 2,
        AlignmentBottom = 1 << 3,
    };
    using Alignment = int;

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
    // The aligning mode: the aspect modes scale the image, up only with scalesUp and down
    // only with scalesDown, and the alignment places it instead of the content mode; other
    // modes keep the image's size (to fill still stretches). Off by default.
    bool isAligning() const { return m_aligning; }
    void setAligning(bool aligning);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    bool scalesUp() const { return m_scalesUp; }
    void setScalesUp(bool scales);
    bool scalesDown() const { return m_scalesDown; }
    void setScalesDown(bool scales);
    static QRectF alignedContentRect(const QSizeF& contentSize, const QRectF& bounds, ContentMode mode,
                                     Alignment alignment, bool scalesUp, bool scalesDown);

    // Where the current image lands.
    QRectF imageRect() const;

    // Whether a picture drawn at another size than its own is smoothed (the default) or
    // takes each pixel from the nearest source pixel, as a barcode must to stay black and
    // white on a screen of any density.
    bool smoothsScaling() const { return m_smoothsScaling; }
    void setSmoothsScaling(bool smooths);

Q_SIGNALS:
    // A different image was set (none included), by code or by a loader.
    void imageChanged();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    // The image as last drawn: scaled to its place in the device's pixels and tinted, so
    // that drawing the view again (rows and pages are, at every scroll step) copies pixels
    // instead of scaling the whole picture each time.
    struct Drawn {
        qint64 source = 0;
        QSize pixels;
        QRgb tint = 0;
        QImage image;
    };
    const QImage& drawnImage(QSize pixels, const Color& tint);

    Image m_image;
    Drawn m_drawn;
    bool m_aligning = false;
    Alignment m_alignment = AlignmentCenter;
    bool m_scalesUp = false;
    bool m_scalesDown = false;
    bool m_smoothsScaling = true;
};

} // namespace platform::ui
