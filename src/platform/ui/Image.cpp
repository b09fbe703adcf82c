#include "ui/Image.h"

#include "foundation/Device.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace platform::ui {

namespace {

// Named as PNG: read as PNG, so Qt does not load every image-format plugin to ask
// whether it reads PNG too; anything else goes the general way.
QImage decodeFile(const QString& path)
{
    QImageReader png(path, "png");
    png.setAutoDetectImageFormat(false);
    QImage decoded = png.read();
    return decoded.isNull() ? QImage(path) : decoded;
}

// The size a PNG's header gives, read without decoding; empty when the file does
// not start like a PNG.
QSize pngHeaderSize(QFile& file)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith(QByteArray::fromRawData(kSignature, 8)) || head.mid(12, 4) != "IHDR")
        return {};
    const auto width = qFromBigEndian<quint32>(head.constData() + 16);
    const auto height = qFromBigEndian<quint32>(head.constData() + 20);
    // The format allows up to 2^31 - 1; QImage does not go that far anyway.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

class Image::PendingFile {
public:
    PendingFile(QString path, QSize headerSize) : m_path(std::move(path)), m_headerSize(headerSize) {}

    const QImage& image()
    {
        std::call_once(m_once, [this] {
            m_image = decodeFile(m_path);
            m_decoded.store(true, std::memory_order_release);
        });
        return m_image;
    }
    bool isDecoded() const { return m_decoded.load(std::memory_order_acquire); }

    // One task decodes whatever waits, one picture after the other: a burst of pictures
    // takes one pool thread instead of starting a thread each.
    static void decodeOnWorker(std::shared_ptr<PendingFile> pending)
    {
        static auto* const queue = new Queue;
        const std::lock_guard lock(queue->mutex);
        queue->waiting.push_back(std::move(pending));
        if (std::exchange(queue->draining, true))
            return;
        // The task owns what it decodes; the application object waits for the pool at its end.
        QThreadPool::globalInstance()->start([] {
            for (;;) {
                std::shared_ptr<PendingFile> next;
                {
                    const std::lock_guard lock(queue->mutex);
                    if (queue->waiting.empty()) {
                        queue->draining = false;
                        return;
                    }
                    next = std::move(queue->waiting.front());
                    queue->waiting.pop_front();
                }
                next->image();
            }
        });
    }
    // The header's promise until decoded; what decoding gave afterwards.
    QSize pixelSize() const { return isDecoded() ? m_image.size() : m_headerSize; }

private:
    struct Queue {
        std::mutex mutex;
        std::deque<std::shared_ptr<PendingFile>> waiting;
        bool draining = false;
    };

    const QString m_path;
    const QSize m_headerSize;
    std::once_flag m_once;
    std::atomic<bool> m_decoded{false};
    QImage m_image;
};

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
    // The platform's scale times the window system's own: a desktop of high density.
    const double density = Device::scale() * (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    const double wanted = density >= 2 ? 2.0 : 1.0;
    // Screens ask for their icons each time they appear: no number formatting here.
    const QString cacheKey = base + (wanted >= 2 ? QLatin1String("@2") : QLatin1String("@1"));
    if (const auto hit = cache.constFind(cacheKey); hit != cache.constEnd())
        return *hit;

    const auto load = [](const QString& path, double scale) -> Image {
        return QFile::exists(path) ? imageWithContentsOfFile(path, scale) : Image();
    };
    Image image;
    if (wanted >= 2)
        image = load(QStringLiteral(":/images/%1@2x.png").arg(base), 2.0);
    if (image.isNull())
        image = load(QStringLiteral(":/images/%1.png").arg(base), 1.0);
    if (!image.isNull()) {
        cache.insert(cacheKey, image);
        // Bundled pictures are asked for while the window is built and drawn in its first
        // frame; the main thread has enough to do before that.
        image.decodeInBackground();
    }
    return image;
}

Image Image::imageWithContentsOfFile(const QString& path, double scale)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QSize headerSize = pngHeaderSize(file);
    file.close();
    if (headerSize.isEmpty())
        return Image(decodeFile(path), scale);
    Image image(QImage(), scale);
    image.m_pending = std::make_shared<PendingFile>(path, headerSize);
    return image;
}

Image Image::fromData(const QByteArray& data, double scale)
{
    QImage image;
    if (!image.loadFromData(data))
        return {};
    return Image(image, scale);
}

bool Image::isNull() const { return m_pending ? m_pending->pixelSize().isEmpty() : m_image.isNull(); }

QSizeF Image::size() const { return QSizeF(m_pending ? m_pending->pixelSize() : m_image.size()) / m_scale; }

const QImage& Image::qimage() const { return m_pending ? m_pending->image() : m_image; }

bool Image::isDecoded() const { return !m_pending || m_pending->isDecoded(); }

void Image::decodeInBackground() const
{
    if (isDecoded())
        return;
    PendingFile::decodeOnWorker(m_pending);
}

bool Image::sharesPixelsWith(const Image& other) const
{
    if (m_pending || other.m_pending) {
        if (m_pending == other.m_pending)
            return true;
        // Pixels not decoded yet belong to their own file's copies only.
        if (!isDecoded() || !other.isDecoded())
            return false;
    }
    return qimage().cacheKey() == other.qimage().cacheKey();
}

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
    QImage tinted = qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
    const QImage source = tintAsTemplate.isValid() ? tinted(tintAsTemplate).qimage() : qimage();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, source);
    painter.restore();
}

} // namespace platform::ui
