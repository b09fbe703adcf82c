/*
 * Resolves style names from a theme dictionary to colours and fonts and keeps the results.
 * setupThemeWithFile() or setSharedInstance() has to run before sharedInstance() can give a theme.
 * A font class name goes through fontClassWithName(), which takes the entry from lookUpFontInfo(),
 * the font from fontFromFontInfo() and the colour from colorWithName(); the public getters pick
 * their part of that result. m_theme is filled while a theme is created and just read afterwards,
 * so m_resolvedLock guards the two caches alone.
 */
#include "GVKTheme.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/SharedInstance.h"

#include <array>
#include <utility>

using platform::ui::Color;
using platform::ui::Font;

namespace {

const QString kColorsKey = QStringLiteral("colors");
const QString kFontsKey = QStringLiteral("fonts");
const QString kFontKey = QStringLiteral("font");
const QString kSizeKey = QStringLiteral("size");
const QString kColorKey = QStringLiteral("color");
const QString kSystemFontName = QStringLiteral("system");

} // namespace

// The new theme starts with empty caches, so nothing resolved from an earlier file carries over.
void GVKTheme::setupThemeWithFile(const QString& path) { setSharedInstance(std::make_shared<GVKTheme>(path)); }

std::shared_ptr<GVKTheme> GVKTheme::sharedInstance()
{
    // No default theme: only setupThemeWithFile() makes one.
    auto theme = platform::SharedInstance<GVKTheme>::current();
    // Logs and still returns null, so callers have to test the pointer.
    if (!theme)
        MZR_LOG(QStringLiteral("GVKTheme ERROR - setupThemeWithFile: was not called yet"));
    return theme;
}

std::shared_ptr<GVKTheme> GVKTheme::setSharedInstance(std::shared_ptr<GVKTheme> theme)
{
    return platform::SharedInstance<GVKTheme>::replace(std::move(theme));
}

GVKTheme::GVKTheme(const QString& filePath)
{
    // With an empty path the dictionary stays empty, and names resolve to the default colour and
    // font.
    if (!filePath.isEmpty())
        m_theme = platform::PropertyList::readFile(filePath).toMap();
}

std::shared_ptr<GVKTheme> GVKTheme::themeWithDictionary(const QVariantMap& theme)
{
    std::shared_ptr<GVKTheme> result(new GVKTheme);
    result->m_theme = theme;
    return result;
}

Color GVKTheme::colorWithName(const QString& name) const
{
    // Held across the lookup, which works because lookUpColor() does not take the lock itself.
    const QMutexLocker locked(&m_resolvedLock);
    if (const auto found = m_colors.constFind(name); found != m_colors.constEnd())
        return *found;
    return *m_colors.insert(name, lookUpColor(name));
}

Color GVKTheme::lookUpColor(const QString& name) const
{
    const QVariant value = m_theme.value(kColorsKey).toMap().value(name);
    // A name without a text value gives the default Color, whereas text of a wrong length gives
    // Color(0, 0, 0, 0) from colorWithHexString().
    if (value.typeId() != QMetaType::QString)
        return {};
    return colorWithHexString(value.toString());
}

Color GVKTheme::colorForFontClassWithName(const QString& name) const
{
    const auto fontClass = fontClassWithName(name);
    return fontClass ? fontClass->color : Color();
}

Font GVKTheme::fontWithName(const QString& name) const
{
    const auto fontClass = fontClassWithName(name);
    return fontClass ? fontClass->font : Font();
}

std::optional<QVariantMap> GVKTheme::fontInfoWithName(const QString& name) const
{
    const auto fontClass = fontClassWithName(name);
    return fontClass ? std::optional(fontClass->info) : std::nullopt;
}

std::shared_ptr<const GVKTheme::FontClass> GVKTheme::fontClassWithName(const QString& name) const
{
    // One cache per device kind, since the same name can lead to an _iPad or an _iPhone entry.
    QHash<QString, std::shared_ptr<const FontClass>>& resolved = m_fontClasses[isDeviceiPad() ? 1 : 0];
    {
        const QMutexLocker locked(&m_resolvedLock);
        if (const auto found = resolved.constFind(name); found != resolved.constEnd())
            return *found;
    }
    // Resolved outside the lock: the colour takes it, and a font by name may wait for the
    // font database.
    std::shared_ptr<const FontClass> fontClass;
    // An unknown name leaves the pointer null, and that null is cached too, so later calls skip
    // the lookup.
    if (std::optional<QVariantMap> info = lookUpFontInfo(name)) {
        const Font font = fontFromFontInfo(info);
        const Color color = colorWithName(info->value(kColorKey).toString());
        // The map is moved away here, so font and colour must have been read from it before.
        fontClass = std::make_shared<const FontClass>(FontClass{std::move(*info), font, color});
    }
    const QMutexLocker locked(&m_resolvedLock);
    // Two threads may resolve the same name at once. The later insert replaces the earlier, equal
    // result, which lives on for its holder through the shared pointer.
    return *resolved.insert(name, std::move(fontClass));
}

std::optional<QVariantMap> GVKTheme::lookUpFontInfo(const QString& name) const
{
    QString className = name;
    QString overrideColor;
    // The first part names the class and the last the colour; parts in between are ignored. The
    // cache uses the full name, so each override is an entry of its own.
    if (name.contains(GVKColorOverrideSeparator)) {
        const QStringList parts = name.split(GVKColorOverrideSeparator);
        className = parts.first();
        overrideColor = parts.last();
    }

    const QVariantMap fonts = m_theme.value(kFontsKey).toMap();
    QVariant entry = fonts.value(className);
    // The plain name wins: title is tried before title_iPad or title_iPhone. An entry that is not
    // a dictionary counts as absent.
    if (entry.typeId() != QMetaType::QVariantMap)
        entry = fonts.value(className + (isDeviceiPad() ? QStringLiteral("_iPad") : QStringLiteral("_iPhone")));
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;

    QVariantMap info = entry.toMap();
    // info is a copy, so the override leaves m_theme as loaded. The value is a colour name, which
    // colorWithName() resolves later.
    if (!overrideColor.isNull())
        info.insert(kColorKey, overrideColor);
    return info;
}

Font GVKTheme::fontFromFontInfo(const std::optional<QVariantMap>& fontInfo) const
{
    if (!fontInfo)
        return {};
    // Sizes are single precision in the theme's format.
    const double size = static_cast<float>(fontInfo->value(kSizeKey).toDouble());
    const QString fontName = fontInfo->value(kFontKey).toString();
    // "system-bold" gives the system font in bold; plain "system" has no second part and gets the
    // regular weight.
    if (fontName.startsWith(kSystemFontName)) {
        const QStringList parts = fontName.split(QLatin1Char('-'));
        const QString weight = parts.size() >= 2 ? parts.at(1) : QString();
        return Font::systemFontOfSize(size, fontWeightForWeightIdentifier(weight));
    }
    return Font::fontWithName(fontName, size);
}

Font::Weight GVKTheme::fontWeightForWeightIdentifier(const QString& identifier)
{
    static constexpr std::array kWeights = {
        std::pair{"ultralight", Font::Weight::UltraLight}, std::pair{"thin", Font::Weight::Thin},
        std::pair{"regular", Font::Weight::Regular},       std::pair{"medium", Font::Weight::Medium},
        std::pair{"semibold", Font::Weight::Semibold},     std::pair{"bold", Font::Weight::Bold},
        std::pair{"heavy", Font::Weight::Heavy},           std::pair{"black", Font::Weight::Black},
    };
    for (const auto& [name, weight] : kWeights) {
        // The match is exact and case-sensitive, so "Bold" falls through to Regular.
        if (identifier == QLatin1String(name))
            return weight;
    }
    return Font::Weight::Regular;
}

bool GVKTheme::isDeviceiPad() { return platform::Device::isPad(); }

Color GVKTheme::colorWithHexString(const QString& hexString)
{
    if (hexString.isNull())
        return {};
    const QString digits = QString(hexString).remove(QLatin1Char('#')).toUpper();
    const qsizetype count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) {
        MZR_LOG_ERROR(QStringLiteral("Color value %1 is invalid.  It should be a hex value of the form #RBG, #ARGB, "
                                     "#RRGGBB, or #AARRGGBB")
                          .arg(hexString));
        return Color(0, 0, 0, 0);
    }
    // One or two digits a component; an alpha component leads when there are four of them.
    const int width = count <= 4 ? 1 : 2;
    const bool hasAlpha = count == 4 || count == 8;
    int position = 0;
    const auto next = [&]() {
        const double component = colorComponentFrom(digits, position, width);
        position += width;
        return component;
    };
    // Read in separate statements because each next() moves position on, and the order of
    // constructor arguments would be unspecified. "8F00" gives alpha 88, red FF, green 00 and blue
    // 00.
    const float alpha = hasAlpha ? float(next()) : 1.0f;
    const float red = float(next());
    const float green = float(next());
    const float blue = float(next());
    return Color(red, green, blue, alpha);
}

double GVKTheme::colorComponentFrom(const QString& string, int start, int length)
{
    QString digits = string.mid(start, length);
    // A single digit is doubled: "F" becomes "FF", 255 and so 1.0; "8" becomes "88", 136 and so
    // about 0.53.
    if (digits.size() != 2)
        digits += digits;
    // Like a hex scanner: the leading hex digits count, none gives 0.
    unsigned value = 0;
    // "1G" stops at the G and gives 1 / 255.
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value / 255.0;
}
