#pragma once

#include "ui/Color.h"
#include "ui/Font.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// Separates a font class from the colour that replaces its own: "FH1+CP".
inline const QString GVKColorOverrideSeparator = QStringLiteral("+");

// The app's named colours and font classes, read from a theme file: a property list
// with "colors" (name -> hex value) and "fonts" (font-class name -> {"font", "size",
// "color", optional "lineSpacing"}). Screens take every colour and font by name from
// here (see GVKTheming.h for applying them to views).
class GVKTheme {
public:
    // Makes the theme of the file the shared one, replacing any earlier theme.
    static void setupThemeWithFile(const QString& path);
    // Null (and a log line) before the first setupThemeWithFile().
    static std::shared_ptr<GVKTheme> sharedInstance();
    // For tests: installs a theme (nullptr: none); returns the previous one.
    static std::shared_ptr<GVKTheme> setSharedInstance(std::shared_ptr<GVKTheme> theme);

    // An unreadable file gives a theme without content.
    explicit GVKTheme(const QString& filePath);
    static std::shared_ptr<GVKTheme> themeWithDictionary(const QVariantMap& theme);

    QVariantMap theme() const { return m_theme; }

    // "No colour" (an invalid Color) when the name is not in "colors".
    platform::ui::Color colorWithName(const QString& name) const;
    platform::ui::Color colorForFontClassWithName(const QString& name) const;
    // A null font when the class is unknown or its font does not exist.
    platform::ui::Font fontWithName(const QString& name) const;
    // The description of a font class. A plain name is looked up as it is, then with
    // "_iPad" or "_iPhone" appended for the device; "class+colour" takes the class's
    // description with "color" replaced.
    std::optional<QVariantMap> fontInfoWithName(const QString& name) const;
    platform::ui::Font fontFromFontInfo(const std::optional<QVariantMap>& fontInfo) const;

    // A font class as views take it: its description, font and text colour. Resolved once
    // per name and device, since views are styled again each time a row is filled. Null
    // when the class is unknown.
    struct FontClass {
        QVariantMap info;
        platform::ui::Font font;
        platform::ui::Color color;
    };
    std::shared_ptr<const FontClass> fontClassWithName(const QString& name) const;

    // "ultralight" … "black"; a missing or unknown identifier gives the regular weight.
    static platform::ui::Font::Weight fontWeightForWeightIdentifier(const QString& identifier);
    static bool isDeviceiPad();
    // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB", with or without "#", any case. A null
    // string gives "no colour"; any other length is logged and gives a transparent colour.
    static platform::ui::Color colorWithHexString(const QString& hexString);
    // The component of `length` hex digits at `start` (one digit counts twice), 0.0-1.0;
    // 0 when the digits are not hexadecimal.
    static double colorComponentFrom(const QString& string, int start, int length);

private:
    GVKTheme() = default;
    std::optional<QVariantMap> lookUpFontInfo(const QString& name) const;
    platform::ui::Color lookUpColor(const QString& name) const;

    QVariantMap m_theme;
    // What the lookups found (the theme does not change once read), by device for the
    // font classes, which differ between phone and tablet.
    mutable QMutex m_resolvedLock;
    mutable QHash<QString, std::shared_ptr<const FontClass>> m_fontClasses[2];
    mutable QHash<QString, platform::ui::Color> m_colors;
};
