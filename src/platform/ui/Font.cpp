#include "ui/Font.h"

#include "foundation/VariantNumber.h"
#include "ui/FontConfigurationLoader.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>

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

Font Font::systemFontOfSize(double pointSize, Weight weight)
{
    Font font(QString(), pointSize, weight);
    font.m_systemFamily = true;
    return font;
}

Font Font::boldSystemFontOfSize(double pointSize) { return systemFontOfSize(pointSize, Weight::Bold); }

namespace {

// A name's font at any size; null when the name is none the database knows.
Font findFontNamed(const QString& name)
{
    if (QFontDatabase::hasFamily(name))
        return Font(name, 0);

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
            return Font(family, 0, Font::weightFromQtWeight(font.weight()), font.style() != QFont::StyleNormal);
        }
    }
    return {};
}

} // namespace

Font Font::fontWithName(const QString& name, double pointSize)
{
    if (name.isEmpty())
        return {};
    FontConfigurationLoader::waitUntilLoaded();
    // The database's fonts are fixed once loaded, and a name it does not know costs a
    // font configuration search at every asking: screens ask for their theme's fonts by
    // name each time they fill a view.
    static QMutex lock;
    static QHash<QString, Font> found;
    Font font;
    {
        const QMutexLocker locked(&lock);
        const auto it = found.constFind(name);
        font = it != found.constEnd() ? *it : found.insert(name, findFontNamed(name)).value();
    }
    if (font.isNull())
        return {};
    return Font(font.m_family, pointSize, font.m_weight, font.m_italic);
}

QString Font::systemFontFamily()
{
    // Before the static: the font configuration's worker may be finding the family itself.
    FontConfigurationLoader::waitUntilLoaded();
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

QString Font::family() const { return m_systemFamily ? systemFontFamily() : m_family; }

bool operator==(const Font& a, const Font& b)
{
    if (a.m_pointSize != b.m_pointSize || a.m_weight != b.m_weight || a.m_italic != b.m_italic)
        return false;
    if (a.m_systemFamily == b.m_systemFamily)
        return a.m_family == b.m_family;
    return a.family() == b.family();
}

Font Font::withSize(double pointSize) const
{
    Font font = *this;
    font.m_pointSize = pointSize;
    return font;
}

QFont Font::toQFont() const
{
    // The font is made to be measured or drawn, which reads the font configuration.
    FontConfigurationLoader::waitUntilLoaded();
    QFont font;
    if (isNull())
        return font;
    font.setFamilies({family()});
    // A size no integer holds (a damaged theme entry, NaN) is the smallest one.
    const qint64 pixels = integerFromDouble(std::round(m_pointSize)).value_or(1);
    font.setPixelSize(int(std::clamp<qint64>(pixels, 1, INT_MAX)));
    font.setWeight(qtWeight(m_weight));
    font.setItalic(m_italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

struct MeasuredFont {
    QString family;
    double pointSize;
    int weight;
    bool italic;
    bool operator==(const MeasuredFont&) const = default;
};

size_t qHash(const MeasuredFont& font, size_t seed = 0)
{
    return qHashMulti(seed, font.family, font.pointSize, font.weight, font.italic);
}

} // namespace

double Font::lineHeight() const
{
    // Rows measure their fonts at every fill, and a font's metrics do not change once the
    // database is loaded: each font is measured once per thread.
    thread_local QHash<MeasuredFont, double> measured;
    const MeasuredFont key{family(), m_pointSize, int(m_weight), m_italic};
    const auto it = measured.constFind(key);
    if (it != measured.constEnd())
        return *it;
    const double height = QFontMetricsF(toQFont()).lineSpacing();
    measured.insert(key, height);
    return height;
}

} // namespace platform::ui
