// Covers ("/images/covers/<n>.jpg") and bookseller avatars ("/images/booksellers/<name>.png")
// as real images drawn from their name, with "Date", "Expires" and "Last-Modified", and a
// 304 without body to an "If-Modified-Since" that is not older than the image.
//
// Query parameters for tests: "maxAge" (seconds until "Expires", default 3600) and
// "lastModified" (seconds since 1970; default 2025-01-01).
#include "RouteContext.h"

#include <httplib.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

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
Encoded drawImage(const std::string& name, int width, int height, const char* format)
{
    const uint hash = qHash(QByteArray::fromStdString(name));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(hash % 360), 120, 200));
    {
        QPainter painter(&image);
        painter.fillRect(0, height / 3, width, height / 6, QColor::fromHsv(int((hash / 360) % 360), 200, 120));
        painter.fillRect(width / 8, height / 8, width / 4, int(hash % unsigned(height / 2)) + 4, Qt::white);
    }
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

    Encoded get(const std::string& key, int width, int height, const char* format)
    {
        {
            std::lock_guard lock(mutex);
            if (auto found = encoded.find(key); found != encoded.end())
                return found->second;
        }
        Encoded image = drawImage(key, width, height, format);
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
    const QDateTime since = parseHTTPDate(req.get_header_value("If-Modified-Since"));
    if (since.isValid() && since >= lastModified) {
        res.status = 304;
        return;
    }
    res.set_content(image.bytes, image.contentType);
}

} // namespace

void installImageRoutes(httplib::Server& server, const RouteContext&)
{
    auto images = std::make_shared<ImageStore>();
    server.Get(R"(/images/covers/(\d+)\.(jpg|png))", [images](const httplib::Request& req, httplib::Response& res) {
        const bool jpeg = req.matches[2] == "jpg";
        answerImage(req, res, images->get("cover-" + std::string(req.matches[1]) + (jpeg ? ".jpg" : ".png"), 120, 180, jpeg ? "jpeg" : "png"));
    });
    server.Get(R"(/images/booksellers/([A-Za-z0-9_-]+)\.(png|jpg))", [images](const httplib::Request& req, httplib::Response& res) {
        const bool jpeg = req.matches[2] == "jpg";
        answerImage(req, res, images->get("avatar-" + std::string(req.matches[1]) + (jpeg ? ".jpg" : ".png"), 64, 64, jpeg ? "jpeg" : "png"));
    });
}

} // namespace samplebackend
