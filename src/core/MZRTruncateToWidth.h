#pragma once

#include <QString>

namespace platform::ui {
class Font;
}

// Shortening of texts for display, always with the one-character ellipsis "…". Cuts fall on
// grapheme boundaries, so an emoji or a letter with its accents is never split; lengths
// count UTF-16 code units.

// The text when it is at most `width` points wide in the font. Otherwise the longest
// prefix that fits into the width minus that of "…", with its last character replaced by
// "…"; just "…" when not even that leaves a character.
QString mzr_stringByTruncatingToWidth(const QString& text, double width, const platform::ui::Font& font);

// The text when it is at most `maxAllowedLength` units long; otherwise its first `length`
// units (at most the whole text, moved back to a grapheme boundary) followed by "…".
QString mzr_stringByTruncatingToLength(const QString& text, qsizetype length, qsizetype maxAllowedLength);

// The grapheme boundary at or before `position` (clamped to the text).
qsizetype mzr_graphemeBoundaryAtOrBefore(const QString& text, qsizetype position);
