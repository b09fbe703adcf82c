#pragma once

#include <QColor>
#include <QMetaType>
#include <QVariant>

namespace platform::ui {

// A colour as the views use it: red, green, blue and alpha from 0.0 to 1.0.
// A default-constructed Color is "no colour" (a view without background, a tint
// that is inherited), which is not the same as the transparent clearColor().
class Color {
public:
    Color() = default;
    Color(float red, float green, float blue, float alpha = 1.0f);

    static Color fromWhite(float white, float alpha = 1.0f);
    // An invalid QColor gives "no colour".
    static Color fromQColor(const QColor& color);
    // Reads a Color or a QColor held by a QVariant; anything else gives "no colour".
    static Color fromVariant(const QVariant& value);

    static Color clearColor();
    static Color whiteColor();
    static Color blackColor();
    static Color grayColor();
    static Color lightGrayColor();
    static Color darkGrayColor();
    static Color redColor();
    static Color greenColor();
    static Color blueColor();
    static Color yellowColor();
    static Color orangeColor();
    // The tint of controls when no view on the way up sets one.
    static Color systemBlueColor();

    bool isValid() const { return m_valid; }
    float red() const { return m_red; }
    float green() const { return m_green; }
    float blue() const { return m_blue; }
    float alpha() const { return m_alpha; }

    Color withAlphaComponent(float alpha) const;
    QColor toQColor() const;
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    friend bool operator==(const Color&, const Color&) = default;

private:
    bool m_valid = false;
    float m_red = 0, m_green = 0, m_blue = 0, m_alpha = 0;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Color)
