#pragma once

#include "foundation/AttributedString.h"
#include "ui/IndexPath.h"

#include <QList>
#include <QSet>
#include <QString>

// The text without leading and trailing white space and line breaks; a null text stays null.
QString mzr_stringByTrimmingWhitespaces(const QString& text);

// Case-sensitive substring test, as QString::contains.
bool mzr_containsString(const QString& text, const QString& other);

// An e-mail address and nothing else around it (white space at the ends aside): a user
// part, "@", a domain and a top-level domain of two or more letters.
bool mzr_isValidEmailAddress(const QString& text);

// The words of the text: runs between word boundaries that hold a letter or a digit.
qsizetype mzr_numberOfWords(const QString& text);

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

// The elements of `list` in their order, each once (its first time), without those equal
// to an element of `other`.
template <typename T>
QList<T> mzr_arrayMinusArray(const QList<T>& list, const QList<T>& other)
{
    QList<T> result;
    for (const T& element : list) {
        if (!other.contains(element) && !result.contains(element))
            result.append(element);
    }
    return result;
}

// Every index of an index path, each followed by "-": "2-5-" for section 2, row 5, the
// empty text for an empty path. A key for per-row state.
template <typename Indexes>
QString mzr_identifier(const Indexes& indexPath)
{
    QString identifier;
    for (const auto index : indexPath)
        identifier += QString::number(index) + QLatin1Char('-');
    return identifier;
}

// The same for the platform's index paths (tables, collections).
QString mzr_identifier(const platform::ui::IndexPath& indexPath);
