#pragma once

#include "foundation/AttributedString.h"

#include <QString>

// The text without leading and trailing white space and line breaks; a null text stays null.
QString mzr_stringByTrimmingWhitespaces(const QString& text);

// The whole text struck through with a single line.
platform::AttributedString mzr_strikeThroughAttributedString(const QString& text);

// The integer a text starts with: leading white space, an optional sign, then decimal
// digits as far as they go; 0 when there are none. Out of range reads as the nearest
// limit. Every id the app reads from text it was handed (app URLs, favourites) goes
// through this one rule.
qint64 mzr_integerValue(const QString& text);

// True when the text is nothing but the ASCII digits 0-9, at least one and at most
// `maxDigits` of them.
bool mzr_isPlainDecimalNumber(const QString& text, qsizetype maxDigits);
