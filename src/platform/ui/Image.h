#pragma once

#include "ui/Color.h"

#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QSizeF>

#include <memory>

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
    // scale is 2 or more and one exists); null when there is none. Its decoding starts
    // on a worker (decodeInBackground()).
    static Image imageNamed(const QString& name);
    // The picture in a file. A PNG whose header reads is decoded when its pixels are
    // first needed (drawn, tinted, converted), so pictures made and never shown cost
    // no decoding; anything else is decoded now. Null when the file holds no picture.
    static Image imageWithContentsOfFile(const QString& path, double scale = 1.0);
    // Decodes PNG, JPEG or any format Qt reads; null when the data is not an image.
    static Image fromData(const QByteArray& data, double scale = 1.0);

    // A PNG not decoded yet counts by its header; should its data turn out broken when
    // decoded, the image is null from then on.
    bool isNull() const;
    QSizeF size() const;
    double scale() const { return m_scale; }
    // Decodes a picture still waiting for it (safe from any thread).
    const QImage& qimage() const;
    QPixmap toPixmap() const { return QPixmap::fromImage(qimage()); }
    // Whether the pixels are in memory (always, except for a file's PNG not needed yet).
    bool isDecoded() const;
    // Decodes a waiting picture on the thread pool, so that whoever needs the pixels
    // later finds them (or waits for that one decoding) instead of decoding them then.
    void decodeInBackground() const;

    RenderingMode renderingMode() const { return m_mode; }
    Image withRenderingMode(RenderingMode mode) const;
    // Every pixel in the colour, keeping the pixel's alpha: how a template image shows.
    Image tinted(const Color& color) const;

    // Draws into a rectangle in the painter's units; with tintAsTemplate the image is
    // drawn as a template in that colour.
    void draw(QPainter& painter, const QRectF& rect, const Color& tintAsTemplate = {}) const;

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // The same pixels: copies of one image (or of its QImage), whatever their decoding.
    friend bool operator==(const Image& a, const Image& b) { return a.m_scale == b.m_scale && a.m_mode == b.m_mode && a.sharesPixelsWith(b); }

private:
    class PendingFile;

    bool sharesPixelsWith(const Image& other) const;

    QImage m_image;
    // Set while the pixels come from a file decoded on first use; copies share it.
    std::shared_ptr<PendingFile> m_pending;
    double m_scale = 1.0;
    RenderingMode m_mode = RenderingMode::Automatic;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Image)
