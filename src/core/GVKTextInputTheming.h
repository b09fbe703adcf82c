#pragma once

// Text fields and text views styled by theme names, as labels are (GVKTheming.h): a font
// class sets font and text colour and is remembered as fontClass(); names that do not
// resolve leave the view as it was.

#include <QString>

namespace platform::ui {
class TextField;
class TextView;
} // namespace platform::ui

void setFontClass(platform::ui::TextField& field, const QString& fontClass);
void setFontClass(platform::ui::TextView& textView, const QString& fontClass);
void setFontName(platform::ui::TextField& field, const QString& fontClass);
void setFontName(platform::ui::TextView& textView, const QString& fontClass);
void setColorName(platform::ui::TextField& field, const QString& colorName);
void setColorName(platform::ui::TextView& textView, const QString& colorName);

// The main bundle's translation of the key (the key itself when it has none); no key leaves the
// text as it is.
void setLocalizedText(platform::ui::TextView& textView, const QString& key);
