#pragma once

#include "foundation/AttributedString.h"

#include <QString>

// The text without leading and trailing white space and line breaks; a null text stays null.
QString mzr_stringByTrimmingWhitespaces(const QString& text);

// The whole text struck through with a single line.
platform::AttributedString mzr_strikeThroughAttributedString(const QString& text);
