#include "ui/Image.h"

#include "foundation/Device.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>

namespace platform::ui {

Image::Image(const QImage& image, double scale, RenderingMode mode)
    : m_image(image), m_scale(scale > 0 ? scale : 1.0), m_mode(mode)
{
}

Image Image::imageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);

    // Main thread only. Hits only: resources registered later must still be found after a miss.
    static QHash<QString, Image> cache;
    const double wanted = Device::scale() >= 2 ? 2.0 : 1.0;
    const QString cacheKey = base + QLatin1Char('@') + QString::number(wanted);
    if (const auto hit = cache.constFind(cacheKey); hit != cache.constEnd())
        return *hit;

    const auto load = [](const QString& path, double scale) -> Image {
        if (!QFile::exists(path))
            return {};
        // Named as PNG: read as PNG, so Qt does not load every image-format plugin to
        // ask whether it reads PNG too; anything else goes the general way.
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        QImage decoded = png.read();
        return Image(decoded.isNull() ? QImage(path) : decoded, scale);
    };
    Image image;
    if (wanted >= 2)
        image = load(QStringLiteral(":/images/%1@2x.png").arg(base), 2.0);
    if (image.isNull())
        image = load(QStringLiteral(":/images/%1.png").arg(base), 1.0);
    if (!image.isNull())
        cache.insert(cacheKey, image);
    return image;
}

Image Image::fromData(const QByteArray& data, double scale)
{
    QImage image;
    if (!image.loadFromData(data))
        return {};
    return Image(image, scale);
}

QSizeF Image::size() const { return QSizeF(m_image.size()) / m_scale; }

Image Image::withRenderingMode(RenderingMode mode) const
{
    Image copy = *this;
    copy.m_mode = mode;
    return copy;
}

Image Image::tinted(const Color& color) const
{
    if (isNull() || !color.isValid())
        return *this;
    QImage tinted = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color.toQColor());
    painter.end();
    return Image(tinted, m_scale, RenderingMode::AlwaysOriginal);
}

void Image::draw(QPainter& painter, const QRectF& rect, const Color& tintAsTemplate) const
{
    if (isNull() || rect.isEmpty())
        return;
    const QImage source = tintAsTemplate.isValid() ? tinted(tintAsTemplate).m_image : m_image;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, source);
    painter.restore();
}

} // namespace platform::ui
