/*
 * Small stateless helpers that trim, test, count and convert text, and build keys from index
 * paths. The number functions accept ASCII digits only; mzr_integerValue reads a leading number
 * and ignores what follows, whereas mzr_isPlainDecimalNumber judges the whole text.
 */
#include "MZRStringAddition.h"

#include "foundation/TextWords.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

QString mzr_stringByTrimmingWhitespaces(const QString& text)
{
    if (text.isNull())
        return text;
    return text.trimmed();
}

bool mzr_containsString(const QString& text, const QString& other) { return text.contains(other); }

bool mzr_isValidEmailAddress(const QString& text)
{
    // anchoredPattern makes the expression cover the entire text, so an address inside a longer
    // sentence does not match.
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && address.match(trimmed).hasMatch();
}

qsizetype mzr_numberOfWords(const QString& text) { return platform::wordCount(text); }

platform::AttributedString mzr_strikeThroughAttributedString(const QString& text)
{
    return platform::AttributedString(text, {{platform::AttributedString::StrikethroughStyleAttributeName, 1}});
}

qint64 mzr_integerValue(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    bool negative = false;
    // The increment inside the index steps over the sign, whichever it is. A sign without digits
    // leaves the value at 0.
    if (position < text.size() && (text.at(position) == u'-' || text.at(position) == u'+'))
        negative = text.at(position++) == u'-';
    // Counted towards the negative limit, which is one further out than the positive.
    qint64 value = 0;
    for (; position < text.size() && text.at(position) >= u'0' && text.at(position) <= u'9'; ++position) {
        const int digit = text.at(position).unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. At -922337203685477580 a
        // further digit 8 still fits and gives exactly the minimum; a 9 raises the bound to
        // -922337203685477579, so the result is clamped.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // An unsigned 9223372036854775808 has been collected as the minimum, which has no positive
    // counterpart in qint64; negating it would overflow, so it becomes the maximum.
    return value == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -value;
}

bool mzr_isPlainDecimalNumber(const QString& text, qsizetype maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    // Compares with '0' to '9' because QChar::isDigit would also admit the digits of other
    // scripts.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The list of indexes selects the header's template rather than this overload, so the call does
// not recurse.
QString mzr_identifier(const platform::ui::IndexPath& indexPath) { return mzr_identifier(indexPath.indexes()); }
