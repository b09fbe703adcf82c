/*
 * Picks a background colour from the leftmost pixel column of an image, then up to three text
 * colours that contrast with it. mzr_findEdgeColorWithImageColors reads the pixels through
 * MZRPixelReader and counts them in a table; that table and the background go on to
 * mzr_findTextColors, which walks the colours by frequency. Both lean on the small tests at the
 * end for lightness, contrast and distinctness. The tables are keyed by 8-bit channels while
 * adjusted colours carry 16 bits, so the two match only where rounding loses nothing.
 */
#include "MZRImageColors.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct HSB {
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    float alpha = 1;
};

HSB hsbOf(const QColor& color)
{
    HSB hsb;
    color.getHsvF(&hsb.hue, &hsb.saturation, &hsb.brightness, &hsb.alpha);
    // Qt marks a grey with hue -1, which would keep it grey whatever its saturation.
    hsb.hue = std::max(hsb.hue, 0.0f);
    return hsb;
}

// Saturation and brightness are clamped because QColor::fromHsvF gives an invalid colour for
// values outside 0 to 1.
QColor fromHSB(const HSB& hsb)
{
    return QColor::fromHsvF(hsb.hue, std::clamp(hsb.saturation, 0.0f, 1.0f), std::clamp(hsb.brightness, 0.0f, 1.0f),
                            hsb.alpha)
        .toRgb();
}

// Most frequent first; equal counts by colour, so that the result never depends on the
// order in which a hash hands its entries out.
void sortByCount(std::vector<PCCountedColor>& colors)
{
    std::sort(colors.begin(), colors.end(), [](const PCCountedColor& a, const PCCountedColor& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.color.rgba64() < b.color.rgba64();
    });
}

bool isNearlyGrey(const QColor& color)
{
    return std::abs(color.redF() - color.greenF()) < 0.03f && std::abs(color.redF() - color.blueF()) < 0.03f;
}

QRgb rgbaAtBytes(const uchar* pixel) { return qRgba(pixel[0], pixel[1], pixel[2], pixel[3]); }

// Must stay below the 16 percent that clearlySaturated tests, or colours that still need raising
// would skip the adjustment.
constexpr double kMinimumTextSaturation = 0.15;

// Saturation well above the minimum, told from the channels without a conversion; colours
// near it go the exact way through QColor.
bool clearlySaturated(QRgb rgba)
{
    // HSV saturation is (high - low) / high, here multiplied out to stay in integers. Channels 200
    // and 160 give 4000 > 3200, so true; 200 and 170 give 3000, so false. Black gives 0 > 0 and
    // takes the exact way.
    const int high = std::max({qRed(rgba), qGreen(rgba), qBlue(rgba)});
    const int low = std::min({qRed(rgba), qGreen(rgba), qBlue(rgba)});
    return 100 * (high - low) > 16 * high;
}

} // namespace

int PCCountedColor::compare(const PCCountedColor& other) const
{
    if (count < other.count)
        return 1;
    if (count == other.count)
        return 0;
    return -1;
}

namespace {

QImage rgba8888(const QImage& image)
{
    if (image.format() == QImage::Format_RGBA8888)
        return image;
    // Qt converts between formats of the same layout (RGBX8888 to RGBA8888) by copying whole
    // source rows into the new image's shorter ones, past its end when the source rows are
    // padded; a copy packs the rows first.
    const qsizetype packedBytesPerLine = (qsizetype(image.width()) * image.depth() + 31) / 32 * 4;
    if (image.bytesPerLine() > packedBytesPerLine)
        return image.copy().convertToFormat(QImage::Format_RGBA8888);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

MZRPixelReader::MZRPixelReader(const QImage& image) : m_image(rgba8888(image)) {}

std::optional<QRgb> MZRPixelReader::rgbaAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return std::nullopt;
    return rgbaAtBytes(m_image.constScanLine(y) + qsizetype(x) * 4);
}

const uchar* MZRPixelReader::row(int y) const
{
    if (y < 0 || y >= m_image.height())
        return nullptr;
    return m_image.constScanLine(y);
}

std::optional<QColor> MZRPixelReader::colorAt(int x, int y) const
{
    const std::optional<QRgb> rgba = rgbaAt(x, y);
    if (!rgba)
        return std::nullopt;
    return QColor::fromRgba(*rgba);
}

std::optional<QColor> colorAtPoint(const QImage& image, const QPointF& point)
{
    // Rounding down rather than towards zero puts -0.5 at -1, outside the image, instead of in
    // pixel 0.
    const double x = std::floor(point.x());
    const double y = std::floor(point.y());
    // Checked before the conversion to int, which a huge or NaN coordinate would overflow.
    if (!(x >= 0 && y >= 0 && x < image.width() && y < image.height()))
        return std::nullopt;
    // One pixel needs no converted copy of the whole bitmap.
    const QImage row = image.copy(int(x), int(y), 1, 1);
    return MZRPixelReader(row).colorAt(0, 0);
}

std::optional<QColor> mzr_findEdgeColorWithImageColors(const QImage& image, MZRCountedColorSet* imageColors)
{
    const MZRPixelReader reader(image);
    const int width = reader.width();
    const int height = reader.height();
    MZRCountedColorSet all;
    MZRCountedColorSet leftEdge;
    if (width > 0 && height > 0) {
        for (int y = 0; y < height; ++y) {
            const uchar* row = reader.row(y);
            // The first pixel of a row goes into both tables, so the inner loop starts at 1 to
            // count it once.
            const QRgb first = rgbaAtBytes(row);
            ++leftEdge[first];
            ++all[first];
            for (int x = 1; x < width; ++x)
                ++all[rgbaAtBytes(row + qsizetype(x) * 4)];
        }
    }
    if (imageColors)
        *imageColors = all;

    // A colour needs more than one percent of the rows: with 480 rows the threshold is 4, so 5
    // pixels pass. Below 100 rows it is 0 and every edge colour passes.
    const int threshold = int(height * 0.01);
    std::vector<PCCountedColor> counted;
    for (auto it = leftEdge.cbegin(); it != leftEdge.cend(); ++it) {
        if (it.value() > threshold)
            counted.emplace_back(QColor::fromRgba(it.key()), unsigned(it.value()));
    }
    if (counted.empty())
        return std::nullopt;
    sortByCount(counted);

    PCCountedColor proposed = counted.front();
    // Black or white gives way to the most frequent other colour that has more than 0.3 of its
    // count. Against 200 white pixels, a blue with 70 (0.35) wins and one with 50 (0.25) ends the
    // search. As the list is sorted, nothing after that can pass, and white stays.
    if (mzr_isBlackOrWhite(proposed.color)) {
        for (size_t i = 1; i < counted.size(); ++i) {
            const PCCountedColor& candidate = counted[i];
            if (double(candidate.count) / double(proposed.count) <= 0.3)
                break;
            if (!mzr_isBlackOrWhite(candidate.color)) {
                proposed = candidate;
                break;
            }
        }
    }
    return proposed.color;
}

void mzr_findTextColors(const MZRCountedColorSet& colors, std::optional<QColor>* primaryColor,
                        std::optional<QColor>* secondaryColor, std::optional<QColor>* detailColor,
                        const std::optional<QColor>& backgroundColor)
{
    // A light background, or none, calls for dark text; a dark one calls for light text.
    const bool findDarkTextColor = !backgroundColor || !mzr_isDarkColor(*backgroundColor);

    // Count and colour in one number, so that sorting moves plain integers: most frequent
    // first, equal counts by colour. The adjusted colour is made again for the few the walk
    // looks at.
    std::vector<quint64> sorted;
    sorted.reserve(size_t(colors.size()));
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        const QRgb rgba = it.key();
        int count = it.value();
        const QColor color = QColor::fromRgba(rgba);
        QColor adjusted = color;
        if (!clearlySaturated(rgba)) {
            adjusted = mzr_colorWithMinimumSaturation(color, kMinimumTextSaturation);
            // The count of the adjusted colour itself: none unless a pixel had exactly it.
            if (adjusted.rgba64() != color.rgba64()) {
                // The tables know 8-bit colours only, so the adjusted colour is rounded for the
                // lookup and counts only if rounding left it unchanged. A grey of 128 becomes
                // about 128, 109, 109 with fractions lost, so its count drops to 0, yet it stays
                // in the list as a last resort. Black is unchanged by the adjustment and keeps its
                // count.
                const QRgb rounded = adjusted.rgba();
                count = QColor::fromRgba(rounded).rgba64() == adjusted.rgba64() ? colors.value(rounded, 0) : 0;
            }
        }
        if (mzr_isDarkColor(adjusted) != findDarkTextColor)
            continue;
        // The count fills the high half and so decides first: 3 pixels of 0xff102030 become
        // 0x00000003ff102030. The low half is the unadjusted colour, which the walk below must
        // adjust with the same minimum.
        sorted.push_back((quint64(unsigned(count)) << 32) | rgba);
    }
    std::sort(sorted.begin(), sorted.end(), std::greater<>());

    // Working copies let a caller pass null for a colour it does not want: that colour is still
    // searched for, and the later ones are still kept distinct from it.
    std::optional<QColor> primary = primaryColor ? *primaryColor : std::nullopt;
    std::optional<QColor> secondary = secondaryColor ? *secondaryColor : std::nullopt;
    std::optional<QColor> detail = detailColor ? *detailColor : std::nullopt;
    for (const quint64 entry : sorted) {
        const QColor color = mzr_colorWithMinimumSaturation(QColor::fromRgba(QRgb(entry & 0xffffffffu)), kMinimumTextSaturation);
        if (!primary) {
            if (mzr_isContrastingColor(color, backgroundColor))
                primary = color;
        } else if (!secondary) {
            // Each entry is tried for the first empty place only; one refused here is not tried
            // again as the detail colour.
            if (mzr_isDistinct(*primary, color) && mzr_isContrastingColor(color, backgroundColor))
                secondary = color;
        } else if (!detail) {
            if (mzr_isDistinct(*secondary, color) && mzr_isDistinct(*primary, color)
                && mzr_isContrastingColor(color, backgroundColor)) {
                detail = color;
                break;
            }
        } else {
            break;
        }
    }
    if (primaryColor)
        *primaryColor = primary;
    if (secondaryColor)
        *secondaryColor = secondary;
    if (detailColor)
        *detailColor = detail;
}

double mzr_luminance(const QColor& color)
{
    // Weights the channels as they are stored, without undoing gamma. Pure green gives 0.7152 and
    // counts as dark, yellow gives 0.9278 and counts as light.
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}

bool mzr_isDarkColor(const QColor& color) { return mzr_luminance(color) < 0.8; }

// One channel more than 0.25 apart is enough, alpha included. Two near greys are never distinct,
// so even black and white fail here.
bool mzr_isDistinct(const QColor& color, const QColor& other)
{
    constexpr float threshold = 0.25f;
    if (std::abs(color.redF() - other.redF()) <= threshold && std::abs(color.greenF() - other.greenF()) <= threshold
        && std::abs(color.blueF() - other.blueF()) <= threshold && std::abs(color.alphaF() - other.alphaF()) <= threshold)
        return false;
    return !(isNearlyGrey(color) && isNearlyGrey(other));
}

QColor mzr_colorWithMinimumSaturation(const QColor& color, double minimum)
{
    HSB hsb = hsbOf(color);
    if (hsb.saturation >= minimum)
        return color;
    // Brightness, the highest channel, stays, so the other channels fall and the colour gets
    // slightly darker.
    hsb.saturation = float(minimum);
    return fromHSB(hsb);
}

QColor mzr_colorWithMinSaturationMaxSaturation(const QColor& color, double minimum, double maximum)
{
    HSB hsb = hsbOf(color);
    // The minimum is applied last and wins if it is larger than the maximum.
    hsb.saturation = float(std::max(std::min(double(hsb.saturation), maximum), minimum));
    return fromHSB(hsb);
}

QColor mzr_colorWithMinBrightnessMaxBrightness(const QColor& color, double minimum, double maximum)
{
    HSB hsb = hsbOf(color);
    hsb.brightness = float(std::max(std::min(double(hsb.brightness), maximum), minimum));
    return fromHSB(hsb);
}

// All three channels must agree: in 8-bit terms each is at least 233, or each at most 22.
bool mzr_isBlackOrWhite(const QColor& color)
{
    const float r = color.redF();
    const float g = color.greenF();
    const float b = color.blueF();
    return (r > 0.91f && g > 0.91f && b > 0.91f) || (r < 0.09f && g < 0.09f && b < 0.09f);
}

double mzr_contrastRatio(const QColor& color, const QColor& other)
{
    const double a = mzr_luminance(color);
    const double b = mzr_luminance(other);
    // Runs from 1 for equal luminance to 21 for black with white (1.05 / 0.05), in either order of
    // the arguments.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool mzr_isContrastingColor(const QColor& color, const std::optional<QColor>& other)
{
    // On white, a colour passes with a luminance below about 0.606, since 1.05 / 1.6 - 0.05 is the
    // limit.
    return !other || mzr_contrastRatio(color, *other) > 1.6;
}
