// Covers ("/images/covers/<n>.jpg"), article images as the article records name them
// ("/images/covers/<image id>-<ordering>-<size>/<encoded title>.jpg") and bookseller avatars
// ("/images/booksellers/<name>.png") as real images drawn from their name, with "Date",
// "Expires" and "Last-Modified", and a 304 without body to an "If-Modified-Since" that is
// not older than the image. An article image looks like a book cover: its own colours and
// its title. "/images/broken/..." answers as a JPEG whose bytes are no image.
//
// Query parameters for tests: "maxAge" (seconds until "Expires", default 3600),
// "lastModified" (seconds since 1970; default 2025-01-01) and "cookie" (a "Set-Cookie" of
// that value, as a host of the shop's domain may send with an image).
#include "RouteContext.h"

#include <httplib.h>

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace samplebackend {

namespace {

const QString kHTTPDateFormat = QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'");
constexpr qint64 kDefaultLastModified = 1735689600; // 2025-01-01 00:00:00 GMT

std::string httpDate(const QDateTime& date) { return QLocale::c().toString(date.toUTC(), kHTTPDateFormat).toStdString(); }

QDateTime parseHTTPDate(const std::string& text)
{
    // The text is GMT: keep its wall time.
    const QDateTime read = QLocale::c().toDateTime(QString::fromStdString(text), kHTTPDateFormat);
    return read.isValid() ? QDateTime(read.date(), read.time(), Qt::UTC) : QDateTime();
}

struct Encoded {
    std::string bytes;
    std::string contentType;
};

// The picture of a name: a background from its hash with a band across, so that every
// name has its own bytes.
QImage drawPattern(const std::string& name, int width, int height)
{
    const uint hash = qHash(QByteArray::fromStdString(name));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(hash % 360), 120, 200));
    QPainter painter(&image);
    painter.fillRect(0, height / 3, width, height / 6, QColor::fromHsv(int((hash / 360) % 360), 200, 120));
    painter.fillRect(width / 8, height / 8, width / 4, int(hash % unsigned(height / 2)) + 4, Qt::white);
    return image;
}

// Text needs the font database, which only a GUI application has.
bool canDrawText() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// A book cover of an image id: a ground and a motif in colours of its own, the title in a
// panel on the upper half and a spine shadow on the left, so that a grid of them reads as
// a shelf of different books even at thumbnail size.
QImage drawCover(const std::string& imageId, const QString& title, int width, int height)
{
    const uint hash = qHash(QByteArray::fromStdString(imageId));
    const int hue = int(hash % 360);
    const QColor ground = QColor::fromHsv(hue, 70 + int(hash / 360 % 100), 100 + int(hash / 40000 % 100));
    const QColor accent = QColor::fromHsv((hue + 150 + int(hash % 60)) % 360, 140, 220);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The motif on the lower half: a sun over hills, a stack of stripes or rings.
    const QRectF lower(0, height * 0.5, width, height * 0.5);
    painter.setBrush(accent);
    switch (hash % 3) {
    case 0: {
        painter.drawEllipse(QPointF(width * 0.68, lower.top() + lower.height() * 0.35), width * 0.16, width * 0.16);
        QPainterPath hills(QPointF(0, height));
        hills.lineTo(0, lower.top() + lower.height() * 0.62);
        hills.quadTo(width * 0.35, lower.top() + lower.height() * 0.35, width * 0.6, lower.top() + lower.height() * 0.7);
        hills.quadTo(width * 0.8, lower.top() + lower.height() * 0.85, width, lower.top() + lower.height() * 0.6);
        hills.lineTo(width, height);
        painter.setBrush(ground.darker(160));
        painter.drawPath(hills);
        break;
    }
    case 1:
        for (int i = 0; i < 4; ++i)
            painter.drawRect(QRectF(0, lower.top() + lower.height() * (0.15 + 0.2 * i), width, lower.height() * 0.08));
        break;
    default:
        painter.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            painter.setPen(QPen(accent, width * 0.035));
            painter.drawEllipse(lower.center(), width * 0.1 * i, width * 0.1 * i);
        }
        painter.setPen(Qt::NoPen);
        break;
    }

    // The title on a light panel.
    const QRectF panel(width * 0.1, height * 0.1, width * 0.8, height * 0.34);
    painter.setBrush(QColor(250, 248, 240));
    painter.drawRect(panel);
    painter.fillRect(QRectF(panel.left(), panel.bottom() - height * 0.02, panel.width(), height * 0.02), accent.darker(130));
    if (canDrawText()) {
        QFont font;
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        font.setPixelSize(qMax(10, height / 10));
        painter.setFont(font);
        painter.setPen(ground.darker(220));
        const QRectF textRect = panel.adjusted(width * 0.05, height * 0.02, -width * 0.05, -height * 0.04);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // Long titles, and words too long for a line, shrink until they fit the panel.
        const auto overflows = [&] {
            const QRectF needed = painter.boundingRect(textRect, flags, title);
            return needed.height() > textRect.height() || needed.width() > textRect.width();
        };
        while (font.pixelSize() > 8 && overflows()) {
            font.setPixelSize(font.pixelSize() - 1);
            painter.setFont(font);
        }
        painter.drawText(textRect, flags, title);
    }

    // The spine: a shadow along the left edge.
    QLinearGradient spine(0, 0, width * 0.06, 0);
    spine.setColorAt(0, QColor(0, 0, 0, 90));
    spine.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRectF(0, 0, width * 0.06, height), spine);
    return image;
}

Encoded encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writer.write(image))
        return {bytes.toStdString(), std::string("image/") + (qstrcmp(format, "png") == 0 ? "png" : "jpeg")};
    // Without a JPEG writer (no plug-ins), PNG still describes the same picture.
    bytes.clear();
    buffer.seek(0);
    QImageWriter png(&buffer, "png");
    png.write(image);
    return {bytes.toStdString(), "image/png"};
}

struct ImageStore {
    std::mutex mutex;
    std::map<std::string, Encoded> encoded;

    Encoded get(const std::string& key, const std::function<QImage()>& draw, const char* format)
    {
        {
            std::lock_guard lock(mutex);
            if (auto found = encoded.find(key); found != encoded.end())
                return found->second;
        }
        Encoded image = encode(draw(), format);
        std::lock_guard lock(mutex);
        return encoded.emplace(key, std::move(image)).first->second;
    }
};

void answerImage(const httplib::Request& req, httplib::Response& res, const Encoded& image)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 maxAge = req.has_param("maxAge") ? QString::fromStdString(req.get_param_value("maxAge")).toLongLong() : 3600;
    const qint64 lastModifiedSeconds
        = req.has_param("lastModified") ? QString::fromStdString(req.get_param_value("lastModified")).toLongLong()
                                        : kDefaultLastModified;
    const QDateTime lastModified = QDateTime::fromSecsSinceEpoch(lastModifiedSeconds, Qt::UTC);
    res.set_header("Date", httpDate(now));
    res.set_header("Expires", httpDate(now.addSecs(maxAge)));
    res.set_header("Last-Modified", httpDate(lastModified));
    res.set_header("Cache-Control", "max-age=" + std::to_string(maxAge));
    if (req.has_param("cookie"))
        res.set_header("Set-Cookie", req.get_param_value("cookie") + "; Path=/; HttpOnly");
    const QDateTime since = parseHTTPDate(req.get_header_value("If-Modified-Since"));
    if (since.isValid() && since >= lastModified) {
        res.status = 304;
        return;
    }
    res.set_content(image.bytes, image.contentType);
}

// A bookseller's portrait: a head and shoulders on a ground of the name's own colour, with
// the initials of the name ("petra-sommerfeld" gives "PS") across the chest.
QImage drawPortrait(const std::string& name, int size)
{
    const uint hash = qHash(QByteArray::fromStdString(name));
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(hash % 360), 60, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor clothes = QColor::fromHsv(int((hash / 360) % 360), 150, 120);
    painter.setBrush(clothes);
    painter.drawEllipse(QRectF(size * 0.14, size * 0.62, size * 0.72, size * 0.7));
    painter.setBrush(QColor::fromHsv(25, 70 + int(hash % 50), 200 + int(hash / 7 % 40)));
    painter.drawEllipse(QRectF(size * 0.32, size * 0.2, size * 0.36, size * 0.4));
    painter.setBrush(QColor::fromHsv(int(hash / 1000 % 40), 120, 70 + int(hash / 50 % 60)));
    painter.drawChord(QRectF(size * 0.3, size * 0.16, size * 0.4, size * 0.34), 0, 180 * 16);
    if (canDrawText()) {
        QString initials;
        for (const QString& part : QString::fromStdString(name).split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts))
            initials += part.front().toUpper();
        QFont font;
        font.setBold(true);
        font.setPixelSize(qMax(8, size / 7));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, size * 0.74, size, size * 0.22), Qt::AlignCenter, initials.left(2));
    }
    return image;
}

} // namespace

void installImageRoutes(httplib::Server& server, const RouteContext&)
{
    auto images = std::make_shared<ImageStore>();
    server.Get(R"(/images/covers/(\d+)\.(jpg|png))", [images](const httplib::Request& req, httplib::Response& res) {
        const bool jpeg = req.matches[2] == "jpg";
        const std::string key = "cover-" + std::string(req.matches[1]) + (jpeg ? ".jpg" : ".png");
        answerImage(req, res, images->get(key, [key] { return drawPattern(key, 120, 180); }, jpeg ? "jpeg" : "png"));
    });
    // Sizes up to 3 are list covers; larger ones are for the article page's gallery.
    server.Get(R"(/images/covers/(\d+)-(\d\d)-(\d\d)/([^/]+)\.jpg)", [images](const httplib::Request& req, httplib::Response& res) {
        const std::string imageId = std::string(req.matches[1]) + '-' + std::string(req.matches[2]);
        const int size = std::stoi(req.matches[3]);
        const int width = size <= 3 ? 240 : 480;
        const QString title = QUrl::fromPercentEncoding(QByteArray::fromStdString(req.matches[4])).replace(u'-', u' ');
        answerImage(req, res,
                    images->get("article-" + imageId + '-' + std::to_string(width),
                                [=] { return drawCover(imageId, title, width, width * 3 / 2); }, "jpeg"));
    });
    server.Get(R"(/images/broken/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("\xff\xd8\xff\xe0 no picture follows", "image/jpeg");
    });
    server.Get(R"(/images/booksellers/([A-Za-z0-9_-]+)\.(png|jpg))", [images](const httplib::Request& req, httplib::Response& res) {
        const bool jpeg = req.matches[2] == "jpg";
        const std::string key = "avatar-" + std::string(req.matches[1]) + (jpeg ? ".jpg" : ".png");
        const std::string name = req.matches[1];
        answerImage(req, res, images->get(key, [name] { return drawPortrait(name, 64); }, jpeg ? "jpeg" : "png"));
    });
}

} // namespace samplebackend
