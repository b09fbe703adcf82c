#pragma once

#include <QString>

// A price formatter: a positive pattern such as "#,##0.00 ¤" ("¤" stands for the
// currency), decimal and grouping separators of its own, and the symbol of a currency
// code. A negative amount is "-" followed by the positive form. Amounts are exact cents.
class MZRCurrencyFormatter {
public:
    MZRCurrencyFormatter();

    const QString& positiveFormat() const { return m_positiveFormat; }
    void setPositiveFormat(const QString& pattern);
    const QString& currencyDecimalSeparator() const { return m_decimalSeparator; }
    void setCurrencyDecimalSeparator(const QString& separator) { m_decimalSeparator = separator; }
    const QString& currencyGroupingSeparator() const { return m_groupingSeparator; }
    void setCurrencyGroupingSeparator(const QString& separator) { m_groupingSeparator = separator; }
    const QString& currencyCode() const { return m_currencyCode; }
    void setCurrencyCode(const QString& code) { m_currencyCode = code; }

    // The sign of a known ISO code (EUR "€"); any other code, "Fr." included, as it is.
    static QString currencySymbolForCode(const QString& code);

    QString stringFromCents(qint64 cents) const;
    // Rounded to whole cents, halves away from zero.
    QString stringFromNumber(double amount) const;

private:
    QString m_positiveFormat;
    QString m_prefix;
    QString m_suffix;
    int m_fractionDigits = 2;
    int m_groupingSize = 3;
    QString m_decimalSeparator;
    QString m_groupingSeparator;
    QString m_currencyCode;
};
