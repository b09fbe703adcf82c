#include "ui/Font.h"

#include "foundation/VariantNumber.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace platform::ui {

namespace {

constexpr std::array kWeights = {
    std::pair{Font::Weight::UltraLight, QFont::Thin},
    std::pair{Font::Weight::Thin, QFont::ExtraLight},
    std::pair{Font::Weight::Light, QFont::Light},
    std::pair{Font::Weight::Regular, QFont::Normal},
    std::pair{Font::Weight::Medium, QFont::Medium},
    std::pair{Font::Weight::Semibold, QFont::DemiBold},
    std::pair{Font::Weight::Bold, QFont::Bold},
    std::pair{Font::Weight::Heavy, QFont::ExtraBold},
    std::pair{Font::Weight::Black, QFont::Black},
};

QString withoutSpaces(QString text) { return text.remove(QLatin1Char(' ')); }

} // namespace

Font::Font(const QString& family, double pointSize, Weight weight, bool italic)
    : m_family(family), m_pointSize(pointSize), m_weight(weight), m_italic(italic)
{
}

Font Font::systemFontOfSize(double pointSize, Weight weight) { return Font(systemFontFamily(), pointSize, weight); }

Font Font::boldSystemFontOfSize(double pointSize) { return systemFontOfSize(pointSize, Weight::Bold); }

Font Font::fontWithName(const QString& name, double pointSize)
{
    if (name.isEmpty())
        return {};
    if (QFontDatabase::hasFamily(name))
        return Font(name, pointSize);

    // Names like "Family-BoldItalic": the style part is matched without blanks, since
    // the font database spells it "Bold Italic".
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0)
        return {};
    const QString family = name.left(dash);
    const QString style = withoutSpaces(name.mid(dash + 1));
    if (!QFontDatabase::hasFamily(family))
        return {};
    for (const QString& known : QFontDatabase::styles(family)) {
        if (withoutSpaces(known).compare(style, Qt::CaseInsensitive) == 0) {
            // Oblique styles slant too; italic() answers only for those named italic.
            const QFont font = QFontDatabase::font(family, known, 12);
            return Font(family, pointSize, weightFromQtWeight(font.weight()), font.style() != QFont::StyleNormal);
        }
    }
    return {};
}

QString Font::systemFontFamily()
{
    static const QString family = [] {
        const QString preferred = QStringLiteral("DejaVu Sans");
        if (QFontDatabase::hasFamily(preferred))
            return preferred;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont::Weight Font::qtWeight(Weight weight)
{
    for (const auto& [ours, qt] : kWeights) {
        if (ours == weight)
            return qt;
    }
    return QFont::Normal;
}

Font::Weight Font::weightFromQtWeight(int qtWeight)
{
    Weight nearest = Weight::Regular;
    int distance = INT_MAX;
    for (const auto& [ours, qt] : kWeights) {
        if (std::abs(qt - qtWeight) < distance) {
            distance = std::abs(qt - qtWeight);
            nearest = ours;
        }
    }
    return nearest;
}

Font Font::withSize(double pointSize) const
{
    Font font = *this;
    font.m_pointSize = pointSize;
    return font;
}

QFont Font::toQFont() const
{
    QFont font;
    if (isNull())
        return font;
    font.setFamilies({m_family});
    // A size no integer holds (a damaged theme entry, NaN) is the smallest one.
    const qint64 pixels = integerFromDouble(std::round(m_pointSize)).value_or(1);
    font.setPixelSize(int(std::clamp<qint64>(pixels, 1, INT_MAX)));
    font.setWeight(qtWeight(m_weight));
    font.setItalic(m_italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Font::lineHeight() const { return QFontMetricsF(toQFont()).lineSpacing(); }

} // namespace platform::ui
