/*
 * Turns cents into price text with integer arithmetic. setPositiveFormat splits a pattern into
 * prefix, suffix, fraction digits and group size, and stringFromCents joins these with the
 * separators and the currency symbol. The currency sign stays in the affixes until then, so the
 * code can change without a new parse. stringFromNumber converts to cents and takes the same path.
 */
#include "MZRCurrencyFormatter.h"

#include "foundation/VariantNumber.h"

#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <utility>

namespace {
const QChar kCurrencySign(0x00A4);
}

MZRCurrencyFormatter::MZRCurrencyFormatter()
    : m_decimalSeparator(QStringLiteral(",")), m_groupingSeparator(QStringLiteral("."))
{
    setPositiveFormat(QStringLiteral("#,##0.00\u2006\u00a4"));
}

void MZRCurrencyFormatter::setPositiveFormat(const QString& pattern)
{
    // Set anew before every price; parse only when it changes.
    if (pattern == m_positiveFormat && !pattern.isNull())
        return;
    m_positiveFormat = pattern;
    // The number part runs from the first to the last '#' or '0'; what stands before and after it
    // becomes prefix and suffix.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'#' || pattern[i] == u'0') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a digit place the whole pattern is prefix, followed by ungrouped whole units.
    if (first < 0) {
        m_prefix = pattern;
        m_suffix.clear();
        m_fractionDigits = 0;
        m_groupingSize = 0;
        return;
    }
    m_prefix = pattern.left(first);
    m_suffix = pattern.mid(last + 1);
    const QString number = pattern.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(u'.');
    const QString integerPart = point < 0 ? number : number.left(point);
    m_fractionDigits = point < 0 ? 0 : int(number.mid(point + 1).count(u'0'));
    // The places after the last comma give the group size: "#,##0" has 5 characters and its comma
    // at index 1, so 5 - 1 - 1 = 3.
    const qsizetype comma = integerPart.lastIndexOf(u',');
    m_groupingSize = comma < 0 ? 0 : int(integerPart.size() - comma - 1);
}

QString MZRCurrencyFormatter::currencySymbolForCode(const QString& code)
{
    // Four codes: compared in turn, cheaper than hashing the code before every price.
    static const std::array<std::pair<QString, QString>, 4> symbols{{
        {QStringLiteral("EUR"), QStringLiteral("\u20ac")},
        {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("GBP"), QStringLiteral("\u00a3")},
        {QStringLiteral("CHF"), QStringLiteral("CHF")},
    }};
    for (const auto& [known, symbol] : symbols)
        if (code == known)
            return symbol;
    return code;
}

QString MZRCurrencyFormatter::stringFromCents(qint64 cents) const
{
    const bool negative = cents < 0;
    // Negating as unsigned also covers the lowest qint64, whose positive value does not fit a
    // qint64.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    // Cents are exact for two decimals; fewer decimals round, more pad with zeros.
    quint64 units = magnitude / 100;
    quint64 hundredths = magnitude % 100;
    if (m_fractionDigits == 1) {
        // Rounds to tenths, halves up: 94 becomes 90, but 95 becomes 100 and carries, so 195 cents
        // print as "2,0".
        hundredths = (hundredths + 5) / 10 * 10;
        if (hundredths == 100) {
            ++units;
            hundredths = 0;
        }
    } else if (m_fractionDigits == 0 && hundredths >= 50) {
        ++units;
    }

    const QString symbol = currencySymbolForCode(m_currencyCode);
    // Written into a buffer on the stack: one allocation per price, not one per character.
    QVarLengthArray<QChar, 64> text;
    const auto append = [&text](QStringView part) { text.append(part.data(), part.size()); };
    const auto appendAffix = [&](const QString& affix) {
        for (const QChar character : affix) {
            if (character == kCurrencySign)
                append(symbol);
            else
                text.append(character);
        }
    };
    if (negative)
        text.append(u'-');
    appendAffix(m_prefix);
    // Digits with a grouping separator every m_groupingSize places from the right.
    char digits[24];
    // The lowest digit comes out first, so the array is filled backwards. The loop runs at least
    // once, which gives 5 cents their leading "0".
    int count = 0;
    do {
        digits[count++] = char('0' + units % 10);
        units /= 10;
    } while (units > 0);
    // i counts the digits still to come: 12345 gets its separator at i = 3, giving "12.345".
    for (int i = count - 1; i >= 0; --i) {
        text.append(QLatin1Char(digits[i]));
        if (m_groupingSize > 0 && i > 0 && i % m_groupingSize == 0)
            append(m_groupingSeparator);
    }
    if (m_fractionDigits > 0) {
        append(m_decimalSeparator);
        text.append(QLatin1Char(char('0' + hundredths / 10)));
        if (m_fractionDigits > 1)
            text.append(QLatin1Char(char('0' + hundredths % 10)));
        for (int i = 2; i < m_fractionDigits; ++i)
            text.append(u'0');
    }
    appendAffix(m_suffix);
    return QString(text.constData(), text.size());
}

QString MZRCurrencyFormatter::stringFromNumber(double amount) const
{
    // 0.125 gives 12.5 and so 13 cents. Without an integer result the text is null.
    const auto cents = platform::integerFromDouble(std::round(amount * 100.0));
    return cents ? stringFromCents(*cents) : QString();
}
