// The colour analysis on bitmaps of odd sizes, depths and row lengths, as downloaded covers
// and avatars may decode to. Input: a format byte, width and height (16 bits each, little
// endian, cut to 0..299), extra 32-bit words per row (0..15), then the pixel bytes (repeated
// to fill the bitmap; indexed formats take their colour table from the first bytes too).
// Rows stay 32-bit aligned, as QImage requires of the buffers it is given (decoders make
// them so).
#include "FuzzSupport.h"

#include "MZRImageColors.h"

#include <QImage>
#include <QList>

#include <vector>

namespace {

constexpr QImage::Format kFormats[] = {
    QImage::Format_Mono,          QImage::Format_MonoLSB,        QImage::Format_Indexed8,
    QImage::Format_RGB32,         QImage::Format_ARGB32,         QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB16,         QImage::Format_ARGB8565_Premultiplied, QImage::Format_RGB666,
    QImage::Format_RGB555,        QImage::Format_RGB888,         QImage::Format_RGB444,
    QImage::Format_RGBX8888,      QImage::Format_RGBA8888,       QImage::Format_RGBA8888_Premultiplied,
    QImage::Format_A2RGB30_Premultiplied, QImage::Format_Alpha8, QImage::Format_Grayscale8,
    QImage::Format_RGBA64,        QImage::Format_Grayscale16,    QImage::Format_BGR888,
};

int dimension(const uint8_t* bytes) { return (bytes[0] | (bytes[1] << 8)) % 300; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const QImage::Format format = kFormats[data[0] % std::size(kFormats)];
    const int width = dimension(data + 1);
    const int height = dimension(data + 3);
    const int padding = data[5] % 16;
    const uint8_t* pixels = data + 6;
    const size_t pixelBytes = size - 6;

    const int depth = QImage(1, 1, format).depth();
    const qsizetype bytesPerLine = (qsizetype(width) * depth + 31) / 32 * 4 + qsizetype(padding) * 4;
    std::vector<uchar> buffer(size_t(std::max<qsizetype>(1, bytesPerLine * height)), 0);
    for (size_t n = 0; pixelBytes > 0 && n < buffer.size(); ++n)
        buffer[n] = pixels[n % pixelBytes];
    QImage image(buffer.data(), width, height, bytesPerLine, format);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        QList<QRgb> table;
        const int colours = format == QImage::Format_Indexed8 ? 256 : 2;
        for (int n = 0; n < colours; ++n)
            table.append(pixelBytes ? qRgba(pixels[n % pixelBytes], pixels[(n + 1) % pixelBytes], n, 255) : qRgb(n, n, n));
        image.setColorTable(table);
    }

    const MZRPixelReader reader(image);
    // Packed first: Qt's own conversion of padded rows may overrun (see the reader).
    const QImage reference = image.copy().convertToFormat(QImage::Format_RGBA8888);
    fuzz::check(reader.width() == width * !image.isNull() && reader.height() == height * !image.isNull(),
                "the reader has the image's size");
    for (int y = 0; y < reader.height(); ++y)
        for (int x = 0; x < reader.width(); ++x) {
            const std::optional<QRgb> read = reader.rgbaAt(x, y);
            fuzz::check(read && *read == reference.pixel(x, y), "every pixel inside reads as Qt converts it",
                        QStringLiteral("%1, %2").arg(x).arg(y));
        }
    for (const auto& [x, y] : {std::pair{reader.width(), 0}, {0, reader.height()}, {-1, 0}, {0, -1},
                               {reader.width(), reader.height()}})
        fuzz::check(!reader.rgbaAt(x, y) && !colorAtPoint(image, QPointF(x, y)), "no pixel outside the bitmap",
                    QStringLiteral("%1, %2").arg(x).arg(y));

    MZRCountedColorSet colours;
    const std::optional<QColor> background = mzr_findEdgeColorWithImageColors(image, &colours);
    qsizetype counted = 0;
    for (int count : std::as_const(colours))
        counted += count;
    fuzz::check(counted == qsizetype(reader.width()) * reader.height(), "every pixel is counted once",
                QStringLiteral("%1 of %2 x %3").arg(counted).arg(reader.width()).arg(reader.height()));
    fuzz::check(background.has_value() <= (reader.width() > 0 && reader.height() > 0), "an empty image has no background");
    std::optional<QColor> primary, secondary, detail;
    mzr_findTextColors(colours, &primary, &secondary, &detail, background);
    return 0;
}
