/*
 * Builds colours whose components lie between 0 and 1 and converts them from and to Qt's types.
 * The preset colours end in the four-component constructor, which clamps its input and marks the
 * result valid. "No colour" is the default-constructed state, and alpha changes and conversions
 * pass it on instead of turning it into black.
 */
#include "ui/Color.h"

#include <algorithm>

namespace platform::ui {

namespace {
float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
} // namespace

Color::Color(float red, float green, float blue, float alpha)
    : m_valid(true), m_red(clamp01(red)), m_green(clamp01(green)), m_blue(clamp01(blue)), m_alpha(clamp01(alpha))
{
}

Color Color::fromWhite(float white, float alpha) { return Color(white, white, white, alpha); }

Color Color::fromQColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    // A QColor may be held as HSV or CMYK, so it is converted once before its components are read.
    const QColor rgb = color.toRgb();
    return Color(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

Color Color::fromVariant(const QVariant& value)
{
    // The stored type must match exactly: a string such as "red", which QVariant could convert to
    // a QColor, gives "no colour".
    if (value.metaType() == QMetaType::fromType<Color>())
        return value.value<Color>();
    if (value.metaType() == QMetaType::fromType<QColor>())
        return fromQColor(value.value<QColor>());
    return {};
}

Color Color::clearColor() { return Color(0, 0, 0, 0); }
Color Color::whiteColor() { return fromWhite(1); }
Color Color::blackColor() { return fromWhite(0); }
Color Color::grayColor() { return fromWhite(0.5f); }
Color Color::lightGrayColor() { return fromWhite(2.0f / 3.0f); }
Color Color::darkGrayColor() { return fromWhite(1.0f / 3.0f); }
Color Color::redColor() { return Color(1, 0, 0); }
Color Color::greenColor() { return Color(0, 1, 0); }
Color Color::blueColor() { return Color(0, 0, 1); }
Color Color::yellowColor() { return Color(1, 1, 0); }
Color Color::orangeColor() { return Color(1, 0.5f, 0); }
Color Color::systemBlueColor() { return Color(0, 122 / 255.0f, 1); }

Color Color::withAlphaComponent(float alpha) const
{
    if (!m_valid)
        return {};
    return Color(m_red, m_green, m_blue, alpha);
}

QColor Color::toQColor() const
{
    if (!m_valid)
        return {};
    return QColor::fromRgbF(m_red, m_green, m_blue, m_alpha);
}

} // namespace platform::ui
