#pragma once

#include <QString>
#include <QVariant>

#include <limits>
#include <optional>

namespace platform {

// Whether a variant holds a number (booleans count, as they do in property lists).
inline bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The one road from a double to an integer: the whole part, cut toward zero, or nothing
// when the double is not finite or no qint64 holds it. Casting such a double is undefined
// (it gives whatever the processor makes of it), so stored and received numbers never
// take that road; a caller reads nothing as damaged and uses its default.
constexpr std::optional<qint64> integerFromDouble(double value)
{
    // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
    if (!(value >= -0x1p63 && value < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(value);
}

// A number of a variant as an integer: integers as they are, booleans as 1 and 0, doubles
// through integerFromDouble. Nothing for anything else and for integers beyond qint64.
inline std::optional<qint64> integerFromNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return integerFromDouble(value.toDouble());
    default:
        return std::nullopt;
    }
}

// As integerFromNumber, and text that holds a number ("42", " 7 ", "1.5", "1e3") as well,
// the way settings and configuration values written by hand come. "1e999" is nothing.
inline std::optional<qint64> integerFromNumberOrText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return integerFromNumber(value);
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    return ok ? integerFromDouble(number) : std::nullopt;
}

} // namespace platform
