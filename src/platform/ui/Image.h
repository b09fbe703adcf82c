#pragma once

#include "ui/Color.h"

#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QSizeF>

class QPainter;

namespace platform::ui {

// A bitmap with the scale it was made for (pixels per point), so that its size in
// points does not depend on the resolution it was drawn at.
class Image {
public:
    // Template images draw only their alpha, in the tint colour of the view that
    // shows them; automatic lets the view decide (a system button tints, an image
    // view does not).
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    Image() = default;
    explicit Image(const QImage& image, double scale = 1.0, RenderingMode mode = RenderingMode::Automatic);

    // The application image ":/images/<name>.png" (a "<name>@2x.png" when the device
    // scale is 2 or more and one exists); null when there is none.
    static Image imageNamed(const QString& name);
    // Decodes PNG, JPEG or any format Qt reads; null when the data is not an image.
    static Image fromData(const QByteArray& data, double scale = 1.0);

    bool isNull() const { return m_image.isNull(); }
    QSizeF size() const;
    double scale() const { return m_scale; }
    const QImage& qimage() const { return m_image; }
    QPixmap toPixmap() const { return QPixmap::fromImage(m_image); }

    RenderingMode renderingMode() const { return m_mode; }
    Image withRenderingMode(RenderingMode mode) const;
    // Every pixel in the colour, keeping the pixel's alpha: how a template image shows.
    Image tinted(const Color& color) const;

    // Draws into a rectangle in the painter's units; with tintAsTemplate the image is
    // drawn as a template in that colour.
    void draw(QPainter& painter, const QRectF& rect, const Color& tintAsTemplate = {}) const;

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    friend bool operator==(const Image& a, const Image& b)
    {
        return a.m_image.cacheKey() == b.m_image.cacheKey() && a.m_scale == b.m_scale && a.m_mode == b.m_mode;
    }

private:
    QImage m_image;
    double m_scale = 1.0;
    RenderingMode m_mode = RenderingMode::Automatic;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Image)
