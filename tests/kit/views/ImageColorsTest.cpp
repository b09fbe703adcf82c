/*
 * Tests how colours are picked from an image: the edge colour from the left column, up to three
 * text colours from a set of counted colours, and the small colour tests and adjustments that go
 * with them. The helpers build images whose left column is known exactly, so expected counts can
 * be worked out by hand. The last test covers the pixel reader, with padded rows, several pixel
 * formats, points outside the image and a large bitmap.
 */
#include "MZRImageColors.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

// An image whose left column holds the given colours top to bottom; the rest is grey.
QImage leftEdge(const std::vector<QColor>& column, int width = 4)
{
    QImage image(width, int(column.size()), QImage::Format_ARGB32);
    // Grey fills the other columns. If more than the left one were taken for the edge, grey would
    // win and the tests would notice.
    image.fill(QColor(128, 128, 128));
    for (int y = 0; y < int(column.size()); ++y)
        image.setPixelColor(0, y, column[size_t(y)]);
    return image;
}

std::vector<QColor> runs(const std::vector<std::pair<QColor, int>>& parts)
{
    std::vector<QColor> column;
    for (const auto& [color, count] : parts)
        column.insert(column.end(), size_t(count), color);
    return column;
}

// Colours that occur once each, none of them black or white.
std::vector<QColor> uniqueColours(int count)
{
    // Red runs from 60 to 159 and green goes up by one after 100 colours: n = 99 gives (159, 40,
    // 90) and n = 100 gives (60, 41, 90). Green would pass 255 at n = 21600, so the count has to
    // stay at or below that.
    std::vector<QColor> colours;
    for (int n = 0; n < count; ++n)
        colours.emplace_back(60 + n % 100, 40 + n / 100, 90);
    return colours;
}

std::optional<QColor> edgeColor(const QImage& image)
{
    return mzr_findEdgeColorWithImageColors(image, nullptr);
}

} // namespace

TEST(ImageColors, LeftEdgeThresholdIsOnePercentOfTheHeight)
{
    const QColor marker(20, 120, 60);
    // A colour must occur more often than height / 100 in whole numbers: 50 / 100 = 0 lets one
    // pixel count, while 250 / 100 = 2 needs three.
    struct Case {
        int height;
        int markerPixels;
        bool found;
    } cases[] = {
        {50, 1, true}, // threshold 0: a single pixel counts
        {250, 2, false}, // threshold 2: nothing on the edge occurs more than twice
        {250, 3, true},
    };
    for (const Case& c : cases) {
        std::vector<QColor> column(size_t(c.markerPixels), marker);
        const std::vector<QColor> rest = uniqueColours(c.height - c.markerPixels);
        column.insert(column.end(), rest.begin(), rest.end());
        const std::optional<QColor> found = edgeColor(leftEdge(column));
        EXPECT_EQ(found.has_value(), c.found) << "height " << c.height << ", " << c.markerPixels << " marker pixels";
        // With one marker pixel the edge colours all occur once, so which of them wins isn't
        // checked.
        if (found && c.markerPixels > 1) {
            EXPECT_EQ(*found, marker) << "height " << c.height;
        }
    }
}

TEST(ImageColors, BlackOrWhiteEdgeGivesWayToAFrequentColour)
{
    // When the most frequent edge colour is black or white, the search goes on through the rest by
    // frequency. It skips black and white and stops at a count that isn't above 0.3 of the
    // leader's: 10 / 20 = 0.5 is taken, 4 / 20 = 0.2 isn't, and 3 / 10 meets the limit without
    // passing it.
    struct Case {
        const char* name;
        std::vector<std::pair<QColor, int>> edge;
        QColor expected;
    } cases[] = {
        {"two thirds white, one third blue (ratio 0.5)", {{white, 20}, {blue, 10}}, blue},
        {"blue a fifth of white (ratio 0.2)", {{white, 20}, {blue, 4}}, white},
        {"black, white at 0.6 skipped, red at 0.4", {{black, 10}, {white, 6}, {red, 4}}, red},
        {"black, then red at exactly 0.3 ends the search", {{black, 10}, {red, 3}}, black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edgeColor(leftEdge(runs(c.edge))), c.expected) << c.name;
}

TEST(ImageColors, ImageColoursCountEveryPixelAndEmptyImagesGiveNone)
{
    MZRCountedColorSet colours;
    const QImage image = leftEdge(runs({{red, 3}, {blue, 2}}), 6);
    mzr_findEdgeColorWithImageColors(image, &colours);
    EXPECT_EQ(colours.value(red.rgba()), 3);
    EXPECT_EQ(colours.value(blue.rgba()), 2);
    // The image is 6 x 5 = 30 pixels, of which the edge takes 5.
    EXPECT_EQ(colours.value(QColor(128, 128, 128).rgba()), 25);

    // Makes sure the set holds something, so that finding it empty afterwards shows it was cleared
    // and not just left alone.
    colours.insert(red.rgba(), 1);
    EXPECT_FALSE(mzr_findEdgeColorWithImageColors(QImage(), &colours));
    EXPECT_TRUE(colours.isEmpty()) << "the set is written also without a background";
}

TEST(ImageColors, ColourTests)
{
    EXPECT_NEAR(mzr_contrastRatio(white, black), 21.0, 1e-9);
    // (0.5 + 0.05) / (0.3 + 0.05) = 1.5714, so the channel values enter the ratio as they are,
    // without gamma correction.
    EXPECT_NEAR(mzr_contrastRatio(QColor::fromRgbF(0.5, 0.5, 0.5), QColor::fromRgbF(0.3, 0.3, 0.3)), 1.5714, 1e-3);
    EXPECT_FALSE(mzr_isContrastingColor(QColor::fromRgbF(0.5, 0.5, 0.5), QColor::fromRgbF(0.3, 0.3, 0.3)));
    EXPECT_TRUE(mzr_isContrastingColor(white, black));
    EXPECT_TRUE(mzr_isContrastingColor(white, std::nullopt));

    EXPECT_FALSE(mzr_isDarkColor(white));
    // Dark reaches far up: a grey of 0.79 still counts.
    EXPECT_TRUE(mzr_isDarkColor(QColor::fromRgbF(0.79, 0.79, 0.79)));

    EXPECT_FALSE(mzr_isDistinct(QColor::fromRgbF(0.1, 0.1, 0.1), QColor::fromRgbF(0.9, 0.9, 0.9))) << "two greys";
    EXPECT_FALSE(mzr_isDistinct(red, QColor::fromRgbF(0.8, 0.1, 0.1))) << "no channel 0.25 apart";
    EXPECT_TRUE(mzr_isDistinct(red, blue));
    EXPECT_TRUE(mzr_isDistinct(red, QColor::fromRgbF(1, 0, 0, 0.5))) << "alpha counts";
    EXPECT_FALSE(mzr_isDistinct(black, QColor::fromRgbF(0, 0, 0, 0.5))) << "but not between greys";

    EXPECT_TRUE(mzr_isBlackOrWhite(QColor::fromRgbF(0.92, 0.95, 1)));
    EXPECT_TRUE(mzr_isBlackOrWhite(QColor::fromRgbF(0.08, 0, 0.05)));
    EXPECT_FALSE(mzr_isBlackOrWhite(QColor::fromRgbF(0.92, 0.95, 0.5)));

    // The sign is turned round: the smaller count gives 1, so sorting by this comparison puts the
    // most frequent colour first.
    EXPECT_EQ(PCCountedColor(red, 2).compare(PCCountedColor(blue, 5)), 1);
    EXPECT_EQ(PCCountedColor(red, 5).compare(PCCountedColor(blue, 5)), 0);
    EXPECT_EQ(PCCountedColor(red, 6).compare(PCCountedColor(blue, 5)), -1);
}

TEST(ImageColors, SaturationAndBrightnessAreClamped)
{
    struct Case {
        double saturation;
        double expected;
    } cases[] = {{0.9, 0.6}, {0.1, 0.2}, {0.4, 0.4}};
    for (const Case& c : cases) {
        const QColor adjusted = mzr_colorWithMinSaturationMaxSaturation(QColor::fromHsvF(0.6f, float(c.saturation), 0.7f), 0.2, 0.6);
        EXPECT_NEAR(adjusted.hsvSaturationF(), c.expected, 1e-3) << c.saturation;
        EXPECT_NEAR(adjusted.hsvHueF(), 0.6, 1e-3);
        EXPECT_NEAR(adjusted.valueF(), 0.7, 1e-3);
    }
    EXPECT_NEAR(mzr_colorWithMinBrightnessMaxBrightness(QColor::fromHsvF(0.3f, 0.5f, 0.95f), 0.2, 0.8).valueF(), 0.8, 1e-3);

    // A grey raised to a minimum saturation turns reddish (hue 0), as on the phone.
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
    const QColor raised = mzr_colorWithMinimumSaturation(grey, 0.15);
    EXPECT_NEAR(raised.hsvSaturationF(), 0.15, 1e-3);
    EXPECT_GT(raised.redF(), raised.blueF());
    EXPECT_EQ(mzr_colorWithMinimumSaturation(red, 0.15), red);
}

TEST(ImageColors, TextColoursTakeOneRoleEachByFrequency)
{
    const QColor darkRed = QColor::fromRgbF(0.6, 0, 0);
    const QColor darkBlue = QColor::fromRgbF(0, 0, 0.6);
    const QColor darkGreen = QColor::fromRgbF(0, 0.45, 0);
    // A near-black grey is raised to a faint red no pixel has, so it counts 0 and comes last.
    MZRCountedColorSet colours{{black.rgba(), 100},
                               {QColor::fromRgbF(0.1, 0.1, 0.1).rgba(), 90},
                               {darkRed.rgba(), 50},
                               {QColor(170, 10, 10).rgba(), 45}, // not distinct from the dark red
                               {darkBlue.rgba(), 30},
                               {darkGreen.rgba(), 20},
                               {QColor(250, 250, 240).rgba(), 500}}; // light: not looked for on white
    std::optional<QColor> primary, secondary, detail;
    // On white only dark colours are candidates, so the near-white with 500 pixels is passed over.
    // Black takes the first role with 100 and the dark red the second with 50. The colour with 45
    // is too close to that red, which leaves the third role to the dark blue and none for the
    // green.
    mzr_findTextColors(colours, &primary, &secondary, &detail, white);
    EXPECT_EQ(primary, black);
    EXPECT_EQ(secondary, darkRed);
    EXPECT_EQ(detail, darkBlue);

    // A colour already there counts as found and stays.
    primary = darkGreen;
    secondary.reset();
    detail.reset();
    mzr_findTextColors(colours, &primary, &secondary, &detail, white);
    EXPECT_EQ(primary, darkGreen);
    EXPECT_EQ(secondary, black);
    EXPECT_EQ(detail, darkRed);

    // On a dark background only light colours qualify, and they must contrast with it.
    primary.reset();
    secondary.reset();
    detail.reset();
    // A grey of 0.75 counts as dark, so light colours are looked for. The only one is the
    // near-white, and it is too close to this background.
    mzr_findTextColors(colours, &primary, &secondary, &detail, QColor::fromRgbF(0.75, 0.75, 0.75));
    EXPECT_FALSE(primary) << "the one light colour does not contrast with a light grey";
    mzr_findTextColors(colours, &primary, &secondary, &detail, black);
    ASSERT_TRUE(primary);
    EXPECT_FALSE(mzr_isDarkColor(*primary));
    EXPECT_NEAR(primary->hsvSaturationF(), 0.15, 1e-3) << "raised to the minimum saturation";
    EXPECT_FALSE(secondary);
}

// Covers come from the network in any size and layout; the reader must read the pixel asked
// for and nothing outside the bitmap.
TEST(ImageColors, PixelReaderReadsOnlyInsideAndTheRightBytes)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(blue);
    image.setPixelColor(2, 1, red);
    // Fractions are cut off, so (2.9, 1.9) reads pixel (2, 1). Cutting -0.5 would give 0, which is
    // why the range has to be tested on the point itself. The same test keeps 1e12 from being
    // converted to an int it doesn't fit.
    struct Case {
        QPointF point;
        std::optional<QColor> expected;
    } cases[] = {
        {{2, 1}, red},
        {{2.9, 1.9}, red},
        {{0, 0}, blue},
        {{3, 1}, std::nullopt}, // x = width
        {{2, 2}, std::nullopt}, // y = height
        {{-0.5, 0}, std::nullopt},
        {{1e12, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorAtPoint(image, c.point), c.expected) << c.point.x() << ", " << c.point.y();

    // Rows padded beyond width x 4 bytes.
    const int width = 3, height = 3, bytesPerLine = 20;
    // A row has 3 x 4 = 12 bytes of pixels and 8 of padding filled with 0xAB, a value the pixels
    // don't use, so padding read by mistake shows up.
    std::vector<uchar> buffer(size_t(bytesPerLine * height), 0xAB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* pixel = buffer.data() + y * bytesPerLine + x * 4;
            const uchar rgba[4] = {uchar(x * 10), uchar(y * 10), 7, 255};
            std::memcpy(pixel, rgba, 4);
        }
    // QImage doesn't copy this buffer, so the vector must outlive the images made on it.
    const QImage padded(buffer.data(), width, height, bytesPerLine, QImage::Format_RGBA8888);
    const MZRPixelReader paddedReader(padded);
    // The pixel starts at byte 2 x 20 + 2 x 4 = 48. Counting rows as 12 bytes would lead to byte
    // 32, inside the padding of the second row.
    EXPECT_EQ(paddedReader.rgbaAt(2, 2), qRgba(20, 20, 7, 255));
    EXPECT_EQ(paddedReader.rgbaAt(0, 1), qRgba(0, 10, 7, 255));
    EXPECT_EQ(paddedReader.rgbaAt(3, 0), std::nullopt);
    EXPECT_EQ(paddedReader.row(3), nullptr);
    MZRCountedColorSet colours;
    mzr_findEdgeColorWithImageColors(padded, &colours);
    EXPECT_EQ(colours.size(), 9) << "the padding is no pixel";
    EXPECT_FALSE(colours.contains(qRgba(0xAB, 0xAB, 0xAB, 0xAB)));

    // The same bytes as RGBX: Qt's own conversion of padded rows of this layout overruns.
    const QImage paddedRGBX(buffer.data(), width, height, bytesPerLine, QImage::Format_RGBX8888);
    EXPECT_EQ(MZRPixelReader(paddedRGBX).rgbaAt(2, 2), qRgba(20, 20, 7, 255));

    // Eight-bit grey, one byte per pixel and rows padded to four bytes.
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.scanLine(2)[4] = 200;
    EXPECT_EQ(MZRPixelReader(grey).rgbaAt(4, 2), qRgba(200, 200, 200, 255));
    EXPECT_EQ(MZRPixelReader(grey).rgbaAt(3, 2), qRgba(0, 0, 0, 255));

    // Five megapixels: past 2^24 bytes a single-precision index would land on the wrong pixel.
    QImage large(2500, 2000, QImage::Format_RGB32);
    // 2500 x 2000 x 4 = 20,000,000 bytes, above 2^24 = 16,777,216. The neighbour at x = 2000 is
    // read as well, to catch a result that is one pixel off.
    large.fill(blue);
    large.setPixelColor(2499, 1999, red);
    large.setPixelColor(2001, 1800, QColor(0, 255, 0));
    const MZRPixelReader largeReader(large);
    EXPECT_EQ(largeReader.colorAt(2499, 1999), red);
    EXPECT_EQ(largeReader.colorAt(2001, 1800), QColor(0, 255, 0));
    EXPECT_EQ(largeReader.colorAt(2000, 1800), blue);
    EXPECT_EQ(largeReader.colorAt(2500, 1999), std::nullopt);
}
