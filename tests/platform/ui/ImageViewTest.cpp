/*
 * Checks where an image view places its content, when its pictures are decoded, and what tinting
 * and scaling do to the pixels. Placement is tested as plain rectangle arithmetic through two
 * static functions, then on a view whose settings change step by step. Drawing is tested by
 * grabbing a view or painting on a canvas and reading the pixels back. Pictures from files are
 * written to a temporary directory first. There the order of calls matters: asking for the pixels
 * decodes a picture, so whatever must hold before decoding is checked before that.
 */
#include "ui/ImageView.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using platform::ui::Color;
using platform::ui::Image;
using platform::ui::ImageView;
using Mode = platform::ui::View::ContentMode;

namespace {

// One row of the table. The expected rectangle is in the coordinates of the bounds, so it includes
// their offset of (10, 10).
struct ContentCase {
    const char* name;
    Mode mode;
    QSizeF content;
    QRectF expected;
};

// GoogleTest finds this through the argument's namespace and uses it in its messages; without it a
// case would be printed as raw bytes.
void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class ContentRect : public ::testing::TestWithParam<ContentCase> {};

// Bounds of 100 x 50 at (10, 10) throughout.
TEST_P(ContentRect, PlacesTheContentAsTheModeSays)
{
    const ContentCase& c = GetParam();
    EXPECT_EQ(ImageView::contentRect(c.content, QRectF(10, 10, 100, 50), c.mode), c.expected);
}

// Fit takes the smaller of the width and height ratios, aspect fill the larger. For 20 x 20 in 100
// x 50 they are 5 and 2.5: fit gives 50 x 50 at x = 10 + (100 - 50) / 2 = 35, fill gives 100 x 100
// at y = 10 + (50 - 100) / 2 = -15, overhanging evenly above and below. Modes that don't scale
// keep the size and only move it: 20 x 10 centred lands at (50, 30). Empty content allows no ratio
// and gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Modes, ContentRect,
    ::testing::Values(
        ContentCase{"fill stretches", Mode::ScaleToFill, QSizeF(20, 20), QRectF(10, 10, 100, 50)},
        ContentCase{"fit square: height limits", Mode::ScaleAspectFit, QSizeF(20, 20), QRectF(35, 10, 50, 50)},
        ContentCase{"fit wide: width limits", Mode::ScaleAspectFit, QSizeF(400, 100), QRectF(10, 22.5, 100, 25)},
        ContentCase{"fit grows small content", Mode::ScaleAspectFit, QSizeF(4, 1), QRectF(10, 22.5, 100, 25)},
        ContentCase{"aspect fill square: width covers", Mode::ScaleAspectFill, QSizeF(20, 20),
                    QRectF(10, -15, 100, 100)},
        ContentCase{"aspect fill tall", Mode::ScaleAspectFill, QSizeF(10, 100), QRectF(10, -465, 100, 1000)},
        ContentCase{"center keeps size", Mode::Center, QSizeF(20, 10), QRectF(50, 30, 20, 10)},
        ContentCase{"top", Mode::Top, QSizeF(20, 10), QRectF(50, 10, 20, 10)},
        ContentCase{"bottom right", Mode::BottomRight, QSizeF(20, 10), QRectF(90, 50, 20, 10)},
        ContentCase{"left", Mode::Left, QSizeF(20, 10), QRectF(10, 30, 20, 10)},
        ContentCase{"no content", Mode::ScaleAspectFit, QSizeF(0, 0), QRectF()}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "fit square: height limits"
        // becomes fit_square__height_limits. Names differing in punctuation alone would clash.
        std::string name = info.param.name;
        // isalnum() is undefined for negative values, which a plain char can hold, hence the cast.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A new QImage holds uninitialised memory, so the fill is what gives the pixels defined values.
QImage filled(QSize size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(Image, SizeIsInPointsForTheImagesScale)
{
    // 40 x 20 pixels at two pixels per point are 20 x 10 points; without a scale, points equal
    // pixels.
    EXPECT_EQ(Image(filled(QSize(40, 20), Qt::red), 2.0).size(), QSizeF(20, 10));
    EXPECT_EQ(Image(filled(QSize(40, 20), Qt::red)).size(), QSizeF(40, 20));
}

TEST(Image, NamedImageIsNullWhenTheResourceIsMissing)
{
    EXPECT_TRUE(Image::imageNamed(QStringLiteral("no_such_image")).isNull());
    EXPECT_TRUE(Image::imageNamed(QString()).isNull());
}

TEST(Image, ATintedImageKeepsItsShapeInTheNewColour)
{
    // An opaque pixel beside a transparent one: the tint must replace the colour and keep the
    // alpha. The shape is black, so a tint that multiplied colours would leave it black and fail.
    QImage shape = filled(QSize(2, 1), Qt::transparent);
    shape.setPixelColor(0, 0, QColor(0, 0, 0, 255));
    const QImage tinted = Image(shape).tinted(Color::redColor()).qimage();
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(255, 0, 0, 255));
    EXPECT_EQ(tinted.pixelColor(1, 0).alpha(), 0);
}

TEST(ImageView, TemplateImagesAreDrawnInTheTintColour)
{
    ImageView view(Image(filled(QSize(4, 4), Qt::black), 1.0, Image::RenderingMode::AlwaysTemplate));
    view.setTintColor(Color::greenColor());
    EXPECT_EQ(view.grab().toImage().pixelColor(2, 2), QColor(Qt::green));

    // The tint stays green here; with just the rendering mode changed, the picture's own black
    // must come back.
    view.setImage(view.image().withRenderingMode(Image::RenderingMode::AlwaysOriginal));
    EXPECT_EQ(view.grab().toImage().pixelColor(2, 2), QColor(Qt::black));
}

// A picture drawn smaller than it is: the view keeps the scaled copy it draws, and every
// change of picture, tint or size shows at the next drawing.
TEST(ImageView, APictureDrawnSmallerFollowsEveryChangeOfPictureTintAndSize)
{
    // Two halves of 40 columns each, so a stale picture shows on either side.
    const auto halves = [](Qt::GlobalColor left, Qt::GlobalColor right) {
        QImage image = filled(QSize(80, 40), right);
        // The temporary painter ends with this statement, so nothing is painting on the image any
        // more when it is wrapped.
        QPainter(&image).fillRect(0, 0, 40, 40, left);
        return Image(image);
    };
    ImageView view(QRectF(0, 0, 20, 10));
    view.setContentMode(Mode::ScaleToFill);
    // Samples the middle row one pixel in from either edge, far from the seam where smooth scaling
    // may mix the colours. In a grab 20 pixels wide these are columns 1 and 18, with the seam at
    // 10.
    const auto colours = [&view] {
        const QImage drawn = view.grab().toImage();
        const int y = drawn.height() / 2;
        return std::make_pair(drawn.pixelColor(1, y), drawn.pixelColor(drawn.width() - 2, y));
    };

    view.setImage(halves(Qt::red, Qt::blue));
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::red), QColor(Qt::blue)));
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::red), QColor(Qt::blue))) << "drawn again from the copy";

    view.setImage(halves(Qt::green, Qt::yellow));
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::green), QColor(Qt::yellow)));

    // The picture is still drawn smaller, now at half instead of a quarter of its size, so a copy
    // kept for 20 x 10 no longer fits.
    view.setFrame(QRectF(0, 0, 40, 20));
    // A grabbed image's size counts device pixels, so this expects one pixel per point.
    EXPECT_EQ(view.grab().toImage().size(), QSize(40, 20));
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::green), QColor(Qt::yellow)));

    // As a template the picture gives just its alpha. Both halves are opaque, so both take the
    // tint.
    view.setImage(view.image().withRenderingMode(Image::RenderingMode::AlwaysTemplate));
    view.setTintColor(Color::redColor());
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::red), QColor(Qt::red)));
    // Neither picture nor size changes here; a copy kept without regard to the tint would still be
    // red.
    view.setTintColor(Color::blueColor());
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::blue), QColor(Qt::blue)));
}

// Those who draw a view's image elsewhere (the cover wheel) hear of every change, and only then.
TEST(ImageView, TellsWhenItsImageChanges)
{
    ImageView view;
    int changes = 0;
    // Connected without a receiver object, the lambda runs directly when the signal is emitted, so
    // the count is current as soon as setImage() returns.
    QObject::connect(&view, &ImageView::imageChanged, [&changes] { ++changes; });
    const Image red(filled(QSize(4, 4), Qt::red));
    view.setImage(red);
    view.setImage(red);
    EXPECT_EQ(changes, 1) << "the same image again is no change";
    // Built separately, this image has its own pixel data: images compare by which data they hold,
    // not by the colours in it.
    view.setImage(Image(filled(QSize(4, 4), Qt::red)));
    EXPECT_EQ(changes, 2) << "other pixels, even of the same colour";
    // Clearing takes the count from 2 to 3; clearing the empty view again adds nothing.
    view.setImage({});
    view.setImage({});
    EXPECT_EQ(changes, 3);
}

} // namespace

namespace {

// Bounds of 100 x 50 at (10, 10) throughout.
TEST(ImageViewAligning, ScalesOnlyAsAllowedAndKeepsToTheAlignedEdges)
{
    // Alignment is a set of flags. An axis without a flag is centred: with top alone, content 200
    // wide starts at x = 10 + (100 - 200) / 2 = -40.
    const int bottomLeft = ImageView::AlignmentBottom | ImageView::AlignmentLeft;
    // up and down say whether content may be enlarged or shrunk. 400 x 100 shrinks by min(0.25,
    // 0.5) to 100 x 25, and the bottom edge at 60 puts it at y = 35. 20 x 10 could grow fivefold,
    // but with up off it keeps its size and sits at y = 50. Fill from the top right gives 100 x
    // 100 with the whole overhang below. ScaleToFill heeds neither the flags nor the alignment.
    const struct {
        const char* name;
        Mode mode;
        int alignment;
        bool up;
        bool down;
        QSizeF content;
        QRectF expected;
    } cases[] = {
        {"fit, both ways, centred", Mode::ScaleAspectFit, ImageView::AlignmentCenter, true, true, QSizeF(20, 20),
         QRectF(35, 10, 50, 50)},
        {"fit, bottom left", Mode::ScaleAspectFit, bottomLeft, true, true, QSizeF(400, 100), QRectF(10, 35, 100, 25)},
        {"fit, no scaling up keeps small content", Mode::ScaleAspectFit, bottomLeft, false, true, QSizeF(20, 10),
         QRectF(10, 50, 20, 10)},
        {"fit, no scaling down keeps large content", Mode::ScaleAspectFit, ImageView::AlignmentTop, true, false,
         QSizeF(200, 100), QRectF(-40, 10, 200, 100)},
        {"fit, scaling down allowed", Mode::ScaleAspectFit, ImageView::AlignmentRight, false, true, QSizeF(200, 200),
         QRectF(60, 10, 50, 50)},
        {"fill, top right", Mode::ScaleAspectFill, ImageView::AlignmentTop | ImageView::AlignmentRight, true, true,
         QSizeF(20, 20), QRectF(10, 10, 100, 100)},
        {"centre mode placed by the alignment", Mode::Center, bottomLeft, true, true, QSizeF(20, 10),
         QRectF(10, 50, 20, 10)},
        {"to fill still stretches", Mode::ScaleToFill, bottomLeft, false, false, QSizeF(20, 10), QRectF(10, 10, 100, 50)},
        {"no content", Mode::ScaleAspectFit, bottomLeft, true, true, QSizeF(), QRectF()},
    };
    for (const auto& c : cases) {
        // All rows share one expectation, so the trace is what names the failing row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageView::alignedContentRect(c.content, QRectF(10, 10, 100, 50), c.mode, c.alignment, c.up, c.down),
                  c.expected);
    }
}

TEST(ImageViewAligning, TheViewPlacesItsImageByTheModeOnlyWhenAligning)
{
    ImageView view(QRectF(0, 0, 100, 50));
    view.setImage(Image(filled(QSize(20, 20), Qt::red)));
    view.setContentMode(Mode::ScaleAspectFit);
    // Not aligning yet, the 20 x 20 image is fitted by 2.5 to 50 x 50 and centred at x = 25.
    EXPECT_EQ(view.imageRect(), QRectF(25, 0, 50, 50));
    view.setAligning(true);
    view.setAlignment(ImageView::AlignmentLeft);
    // With the height unaligned, y = (50 - 20) / 2 = 15.
    EXPECT_EQ(view.imageRect(), QRectF(0, 15, 20, 20)) << "neither flag: the image's own size";
    view.setScalesUp(true);
    EXPECT_EQ(view.imageRect(), QRectF(0, 0, 50, 50));
}

} // namespace

namespace {

// Three distinct columns over two rows, so a swapped or scaled pixel shows.
QImage pattern()
{
    // This format stores colours not premultiplied by alpha, so the half-transparent blue keeps
    // its exact value when compared after a round trip through PNG.
    QImage image(3, 2, QImage::Format_ARGB32);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255, 128)};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            image.setPixelColor(x, y, colours[x]);
    return image;
}

QByteArray encoded(const char* format)
{
    // The buffer writes into this array and must be open before save() can use it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pattern().save(&buffer, format);
    return bytes;
}

// Draws at twice the pattern's pixel size in each direction, on a clear canvas, so two pictures
// can be compared pixel by pixel, transparency included.
QImage drawn(const Image& image)
{
    QImage canvas(6, 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    image.draw(painter, QRectF(0, 0, 6, 4));
    return canvas;
}

// Each test gets a fresh directory, removed with its files when the fixture goes.
class FilePictures : public ::testing::Test {
protected:
    // Returns the full path. The file is closed on return, which flushes the bytes before the
    // caller reads them.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(FilePictures, WhatAFileGivesAndWhenItIsDecoded)
{
    const QByteArray png = encoded("PNG");
    // waits marks pictures left undecoded until their pixels are asked for; an invalid decodedSize
    // means decoding fails. The cut PNG keeps 33 bytes, the 8 of the signature and the 25 of the
    // IHDR chunk: enough for a size, not for pixels. The names double as file names without a
    // suffix, so the format has to come from the contents.
    const struct {
        const char* name;
        QByteArray bytes;
        bool waits;
        bool nullAtFirst;
        QSize decodedSize;
    } cases[] = {
        {"png", png, true, false, QSize(3, 2)},
        // The header promised a picture; what decoding finds decides.
        {"png cut after its header", png.left(33), true, false, QSize()},
        {"bmp", encoded("BMP"), false, false, QSize(3, 2)},
        {"text", QByteArrayLiteral("no picture here, not even a short one"), false, true, QSize()},
    };
    for (const auto& c : cases) {
        const Image image = Image::imageWithContentsOfFile(write(QString::fromLatin1(c.name), c.bytes), 2.0);
        // This and the next checks must come before qimage(), which decodes the picture and
        // changes the answers.
        EXPECT_EQ(image.isDecoded(), !c.waits) << c.name;
        EXPECT_EQ(image.isNull(), c.nullAtFirst) << c.name;
        if (c.waits) {
            // 3 x 2 pixels at scale 2 are 1.5 x 1 points, known even for the PNG that will fail to
            // decode.
            EXPECT_EQ(image.size(), QSizeF(1.5, 1)) << "the header's size: " << c.name;
        }
        // A default QSize is -1 x -1, but a null QImage reports 0 x 0, hence the translation.
        EXPECT_EQ(image.qimage().size(), c.decodedSize.isValid() ? c.decodedSize : QSize(0, 0)) << c.name;
        // A failed decoding counts as done too; the cut PNG is null from then on and its size
        // drops to 0 x 0.
        EXPECT_TRUE(image.isDecoded()) << c.name;
        EXPECT_EQ(image.isNull(), !c.decodedSize.isValid()) << c.name;
        EXPECT_EQ(image.size(), QSizeF(c.decodedSize.isValid() ? c.decodedSize : QSize(0, 0)) / 2.0) << c.name;
    }
    EXPECT_TRUE(Image::imageWithContentsOfFile(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST_F(FilePictures, APngDecodedWhenFirstDrawnDrawsTheSameAndItsCopiesShareIt)
{
    const Image picture = Image::imageWithContentsOfFile(write(QStringLiteral("icon.png"), encoded("PNG")), 2.0);
    const Image copy = picture.withRenderingMode(Image::RenderingMode::AlwaysOriginal);
    EXPECT_TRUE(copy.withRenderingMode(Image::RenderingMode::Automatic) == picture);
    EXPECT_FALSE(picture.isDecoded()) << "comparing copies decodes nothing";
    ImageView view(QRectF(0, 0, 6, 4));
    view.setImage(picture);
    // setImage() compares the new image with the one it holds, and that comparison must not decode
    // either.
    view.setImage(copy.withRenderingMode(Image::RenderingMode::Automatic));
    EXPECT_FALSE(picture.isDecoded()) << "an image view that only holds it decodes nothing";

    // The first call that needs pixels. The copy was made before it, so finding the copy decoded
    // afterwards shows that both share the result.
    EXPECT_EQ(drawn(picture), drawn(Image(pattern(), 2.0)));
    EXPECT_TRUE(copy.isDecoded());
    // QImage treats images of different formats as unequal, and the decoder may have chosen
    // another format than the pattern's.
    EXPECT_EQ(picture.qimage().convertToFormat(QImage::Format_ARGB32), pattern());
    EXPECT_TRUE(Image(picture.qimage(), 2.0) == picture) << "its pixels, once decoded, are the picture";
    EXPECT_FALSE(Image(pattern(), 2.0) == picture);
}

TEST_F(FilePictures, APictureHandedToAWorkerIsDecodedThereOnceAndDrawsTheSame)
{
    const Image picture = Image::imageWithContentsOfFile(write(QStringLiteral("icon.png"), encoded("PNG")), 2.0);
    picture.decodeInBackground();
    // The test relies on the decoding running in the global pool; once that is idle, isDecoded()
    // can be checked without a race.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(picture.isDecoded()) << "without the main thread asking";
    // The cache key identifies a QImage's data, so a second decoding would show as a new key.
    const qint64 key = picture.qimage().cacheKey();
    picture.decodeInBackground();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(picture.qimage().cacheKey(), key) << "decoded once";
    EXPECT_EQ(drawn(picture), drawn(Image(pattern(), 2.0)));

    // A burst: each is decoded, and one asked for while the worker may still be at the
    // others is decoded once all the same.
    QList<Image> burst;
    for (int i = 0; i < 5; ++i) {
        burst.append(Image::imageWithContentsOfFile(write(QStringLiteral("burst%1.png").arg(i), encoded("PNG"))));
        burst.last().decodeInBackground();
    }
    // Asks on this thread while the worker may be busy with the same picture. Whichever comes
    // second must take the first one's result, so the key has to be the same once the pool is
    // idle.
    const qint64 taken = burst.last().qimage().cacheKey();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(burst.last().qimage().cacheKey(), taken);
    // as_const keeps the loop from detaching the Qt list.
    for (const Image& image : std::as_const(burst))
        EXPECT_TRUE(image.isDecoded());
}

TEST_F(FilePictures, ThreadsAskingAtOnceShareOneDecoding)
{
    const Image picture = Image::imageWithContentsOfFile(write(QStringLiteral("icon.png"), encoded("PNG")));
    // Sized once and not resized, because each thread writes through a reference to its own
    // element; for the same reason no lock is needed.
    std::vector<qint64> keys(4);
    std::vector<std::thread> threads;
    for (qint64& key : keys)
        threads.emplace_back([copy = picture, &key] { key = copy.qimage().cacheKey(); });
    // Joining must come before the keys are read, and a thread still joinable when destroyed would
    // end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (const qint64 key : keys)
        EXPECT_EQ(key, picture.qimage().cacheKey());
}

} // namespace
