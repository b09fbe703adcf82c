#pragma once

#include <QFont>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform::ui {

// A typeface at a size in points, with one of the phone platform's weights.
// A default-constructed Font is null: what a named-font lookup answers when the
// family is unknown, because callers must be able to tell "not found" from a
// fallback (QFont itself always falls back to some family).
class Font {
public:
    enum class Weight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

    Font() = default;
    Font(const QString& family, double pointSize, Weight weight = Weight::Regular, bool italic = false);

    static Font systemFontOfSize(double pointSize, Weight weight = Weight::Regular);
    static Font boldSystemFontOfSize(double pointSize);
    // A font by family name ("DejaVu Sans") or by family and style joined with "-"
    // ("DejaVu Sans-Bold"); null when the font database knows neither.
    static Font fontWithName(const QString& name, double pointSize);

    // The family behind the system font. Fixed per process (DejaVu Sans where it is
    // installed) so that text measures the same on every machine that runs the tests.
    // Finding it reads the font configuration; a system font asks for it only when its
    // family is first needed (family(), toQFont(), comparing it with a named font).
    static QString systemFontFamily();

    // The QFont weight for one of ours, and the nearest of ours for a QFont weight.
    static QFont::Weight qtWeight(Weight weight);
    static Weight weightFromQtWeight(int qtWeight);

    bool isNull() const { return !m_systemFamily && m_family.isEmpty(); }
    QString family() const;
    double pointSize() const { return m_pointSize; }
    Weight weight() const { return m_weight; }
    bool isItalic() const { return m_italic; }
    Font withSize(double pointSize) const;

    // One point is one logical pixel of a painter that draws in points, so the
    // QFont gets a pixel size (not a point size, which Qt would convert with the
    // screen's DPI). Qt pixel sizes are whole numbers: the size is rounded.
    // Hinting is off so glyph advances, and with them every measured text size,
    // do not change with Device::scale().
    QFont toQFont() const;
    // Ascent plus descent plus leading, in points.
    double lineHeight() const;

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // A system font equals the named font of the system family.
    friend bool operator==(const Font& a, const Font& b);

private:
    QString m_family; // empty for the system family
    bool m_systemFamily = false;
    double m_pointSize = 0;
    Weight m_weight = Weight::Regular;
    bool m_italic = false;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Font)
