#pragma once

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"

#include <QString>

#include <optional>

namespace platform::ui {
class Button;
class Label;
class View;
} // namespace platform::ui

// Colours and fonts of the shared theme (GVKTheme) by name, and views styled with
// them. A view keeps the names last applied to it (fontClass, backgroundColorName);
// it is styled once, not again when the theme changes. Names that do not resolve
// leave a view as it was.

// The font classes of inactive and active links.
inline const QString MZRInactiveLinkFontClass = QStringLiteral("FFiHi");
inline const QString MZRActiveLinkFontClass = QStringLiteral("FFiLi");

platform::ui::Color gvk_colorWithName(const QString& name);
// The font of a font class, and its text colour.
platform::ui::Font gvk_fontWithName(const QString& fontClass);
platform::ui::Color gvk_colorOfFontWithName(const QString& fontClass);

// Font, text colour and paragraph style (line spacing from "lineSpacing", else 0) of
// a font class; none when the class is unknown. A class whose font or colour does not
// resolve is a mistake in the theme file.
std::optional<platform::ui::TextAttributes> gvk_attributesForFontName(const QString& fontClass);
// The text with the attributes of the font class (no attributes for an unknown class).
platform::ui::AttributedString gvk_attributedStringWithFontName(const QString& text, const QString& fontClass);

// Font and text colour of the class; a colour that does not resolve gives the
// label's default colour.
void setFontClass(platform::ui::Label& label, const QString& fontClass);
// Title font, and the colour as gvk_setColor() applies it.
void setFontClass(platform::ui::Button& button, const QString& fontClass);
// The name last applied with setFontClass(); empty when none was.
QString fontClass(const platform::ui::View& view);
// Only the font of the class.
void setFontName(platform::ui::Label& label, const QString& fontClass);
void setFontName(platform::ui::Button& button, const QString& fontClass);
// Only the colour, by colour name.
void setColorName(platform::ui::Label& label, const QString& colorName);
void setColorName(platform::ui::Button& button, const QString& colorName);
// A system button takes the colour as its tint (title and template images); any
// other button as the title colour of the normal state.
void gvk_setColor(platform::ui::Button& button, const platform::ui::Color& color);

void setBackgroundColorName(platform::ui::View& view, const QString& colorName);
QString backgroundColorName(const platform::ui::View& view);
// A clear background, forgetting the colour name set before.
void setClearBackgroundColor(platform::ui::View& view);
// Rounds the corners and clips the content to them.
void setCornerRadius(platform::ui::View& view, double radius);
