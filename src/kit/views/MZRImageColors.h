#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>

#include <optional>

// Colours derived from an image for text shown with it: the background from the image's
// left edge, then a primary, secondary and detail colour that stand out from it.
// Nothing here keeps state, so any thread may call it, each call on its own image.

// A colour with how many pixels have it. compare() orders the most frequent first.
struct PCCountedColor {
    QColor color;
    unsigned count = 0;

    PCCountedColor() = default;
    PCCountedColor(const QColor& color, unsigned count) : color(color), count(count) {}
    // 1 when this one is less frequent than the other, 0 when as frequent, -1 when more.
    int compare(const PCCountedColor& other) const;
};

// How often each colour occurs: non-premultiplied RGBA with 8 bits per channel, as the
// bitmap holds them (two colours are equal when their channels are).
using MZRCountedColorSet = QHash<QRgb, int>;

// Reads the pixels of one image: converts it once to RGBA8888 and indexes rows by their
// own byte length, so padded rows, other depths and huge images read the right bytes.
class MZRPixelReader {
public:
    explicit MZRPixelReader(const QImage& image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // Only 0 <= x < width and 0 <= y < height hold a pixel; elsewhere there is none.
    std::optional<QRgb> rgbaAt(int x, int y) const;
    std::optional<QColor> colorAt(int x, int y) const;
    // The width x 4 bytes of row y (RGBA), or null outside 0 <= y < height.
    const uchar* row(int y) const;

private:
    QImage m_image;
};

// Reading an image. Coordinates are pixels of the bitmap; a fractional point reads
// the pixel it lies in.
std::optional<QColor> colorAtPoint(const QImage& image, const QPointF& point);
// The background colour, or none; imageColors (when given) receives every pixel's colour
// counted, also when there is no background.
std::optional<QColor> mzr_findEdgeColorWithImageColors(const QImage& image, MZRCountedColorSet* imageColors);
// Fills the three colours that are still empty; one that holds a colour already counts
// as found. No background counts as one every colour contrasts with.
void mzr_findTextColors(const MZRCountedColorSet& colors, std::optional<QColor>* primaryColor,
                        std::optional<QColor>* secondaryColor, std::optional<QColor>* detailColor,
                        const std::optional<QColor>& backgroundColor);

// Colour tests and adjustments. Hue, saturation and brightness as the phone platform has them:
// a grey has hue 0, so raising its saturation tints it red.
double mzr_luminance(const QColor& color);
bool mzr_isDarkColor(const QColor& color);
bool mzr_isDistinct(const QColor& color, const QColor& other);
QColor mzr_colorWithMinimumSaturation(const QColor& color, double minimum);
QColor mzr_colorWithMinSaturationMaxSaturation(const QColor& color, double minimum, double maximum);
QColor mzr_colorWithMinBrightnessMaxBrightness(const QColor& color, double minimum, double maximum);
bool mzr_isBlackOrWhite(const QColor& color);
// Always true without another colour.
bool mzr_isContrastingColor(const QColor& color, const std::optional<QColor>& other);
// (larger L + 0.05) / (smaller L + 0.05).
double mzr_contrastRatio(const QColor& color, const QColor& other);
