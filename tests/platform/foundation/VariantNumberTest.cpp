/*
 * Pins down which values convert to a qint64 and which give an empty optional. The first test
 * feeds plain doubles to integerFromDouble. The second feeds each QVariant to both
 * integerFromNumber and integerFromNumberOrText, and the rows show the two parting only on text.
 * Both tests walk a table and compare whole optionals, so a missing answer and a wrong number fail
 * alike.
 */
#include "foundation/VariantNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using platform::integerFromDouble;
using platform::integerFromNumber;
using platform::integerFromNumberOrText;

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

TEST(Numbers, ADoubleBecomesAnIntegerOnlyWhenOneHoldsIt)
{
    struct Case {
        double value;
        std::optional<qint64> expected;
    };
    // The rows crowd the limits because doubles just below 2^63 lie 1024 apart: the last one is
    // 2^63 - 1024, or 0x7ffffffffffffc00. kMax itself is no double and rounds up to 2^63, so a
    // check of value <= double(kMax) would let 2^63 through.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {42.9, 42},
        {-42.9, -42}, // cut toward zero, not down
        {0x1p53, qint64(1) << 53},
        {-0x1p63, kMin}, // the smallest qint64 is exactly a double
        {std::nextafter(0x1p63, 0.0), qint64(0x7ffffffffffffc00)}, // the largest double below 2^63
        {0x1p63, std::nullopt}, // one past the largest qint64
        {9.3e18, std::nullopt},
        {-9.3e18, std::nullopt},
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {kInfinity, std::nullopt},
        {-kInfinity, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(integerFromDouble(c.value), c.expected) << c.value;
    // Evaluated while compiling: if integerFromDouble stops being constexpr, this file no longer
    // builds.
    static_assert(integerFromDouble(-7.5) == -7, "usable where a constant is needed");
}

TEST(Numbers, StoredValuesTakeTheSameRoadWhateverTheirType)
{
    struct Case {
        const char* what;
        QVariant value;
        std::optional<qint64> number; // integerFromNumber
        std::optional<qint64> numberOrText; // integerFromNumberOrText
    };
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so digits must not
    // pass through a double on their way. "1e3" is no plain run of digits and yet has to give
    // 1000.
    const Case cases[] = {
        {"an integer", QVariant(qint64(-12)), -12, -12},
        {"the largest integer", QVariant(kMax), kMax, kMax},
        {"an unsigned integer beyond qint64", QVariant(std::numeric_limits<quint64>::max()), std::nullopt, std::nullopt},
        {"a double with a fraction", QVariant(7.99), 7, 7},
        {"a double no integer holds", QVariant(1e300), std::nullopt, std::nullopt},
        {"not a number", QVariant(std::nan("")), std::nullopt, std::nullopt},
        {"minus infinity", QVariant(-kInfinity), std::nullopt, std::nullopt},
        {"a boolean", QVariant(true), 1, 1},
        {"digits", QVariant(QStringLiteral(" 42 ")), std::nullopt, 42},
        {"digits beyond the precision of a double", QVariant(QStringLiteral("9007199254740993")), std::nullopt,
         qint64(9007199254740993)},
        {"a number in exponent form", QVariant(QStringLiteral("1e3")), std::nullopt, 1000},
        {"text of a number no integer holds", QVariant(QStringLiteral("1e999")), std::nullopt, std::nullopt},
        {"digits one past the largest integer", QVariant(QStringLiteral("9223372036854775808")), std::nullopt,
         std::nullopt},
        {"words", QVariant(QStringLiteral("zwölf")), std::nullopt, std::nullopt},
        {"nothing", QVariant(), std::nullopt, std::nullopt},
        {"a list", QVariant(QVariantList{1}), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerFromNumber(c.value), c.number) << c.what;
        EXPECT_EQ(integerFromNumberOrText(c.value), c.numberOrText) << c.what;
    }
}
