/*
 * Provides the conversions from JSON values to property values that mapping rules share. Each
 * accessor makes its block once and hands out a reference to it, and the blocks keep no state
 * between calls. Dates and ratings read their input through one helper, so numbers and numeric
 * texts are treated alike. Apart from the plain text conversion, the blocks answer unusable input
 * with the JSON null marker.
 */
#include "MZRCommonJSONMappingBlocks.h"

#include "MZRArticleImageURL.h"
#include "MZRDateAddition.h"
#include "MZRDisplayDateFormat.h"
#include "MZRJSONMapping.h"

#include "foundation/VariantNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint64 kCoverImageSize = 3;

// A number, or a text that is one, as a double. Other values are not numbers here.
bool doubleFromValue(const QJsonValue& value, double* result)
{
    if (value.isDouble()) {
        *result = value.toDouble();
        return std::isfinite(*result);
    }
    if (value.isString()) {
        bool ok = false;
        *result = value.toString().trimmed().toDouble(&ok);
        // Qt also parses "inf" and "nan" as numbers, hence the second test. The result may have
        // been written even on failure, so callers must go by the returned flag.
        return ok && std::isfinite(*result);
    }
    return false;
}

} // namespace

const MZRCommonJSONMappingBlocks::TransformBlock& MZRCommonJSONMappingBlocks::dateFormattingMappingBlock()
{
    static const TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        double milliseconds = 0;
        // Input that is no number gives an invalid date, so the one test below covers it together
        // with numbers that form no date.
        const QDateTime date = doubleFromValue(value, &milliseconds) ? mzr_dateFromUNIXTimeStamp(milliseconds) : QDateTime();
        if (!date.isValid())
            return mzr_JSONNull();
        return mzr_dateString(date);
    };
    return block;
}

const MZRCommonJSONMappingBlocks::TransformBlock& MZRCommonJSONMappingBlocks::unixTimestampToDateMappingBlock()
{
    static const TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        double milliseconds = 0;
        const QDateTime date = doubleFromValue(value, &milliseconds) ? mzr_dateFromUNIXTimeStamp(milliseconds) : QDateTime();
        if (!date.isValid())
            return mzr_JSONNull();
        // Stays a date, for properties whose users format it or test its validity themselves.
        return date;
    };
    return block;
}

const MZRCommonJSONMappingBlocks::TransformBlock& MZRCommonJSONMappingBlocks::ratingMappingBlock()
{
    static const TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        double number = 0;
        const auto tenths = doubleFromValue(value, &number) ? platform::integerFromDouble(number) : std::nullopt;
        if (!tenths) // no number, or one no rating can be (1e300): no rating
            return mzr_JSONNull();
        // Rounds tenths to whole stars, halves upwards: 44 + 5 is 49 and gives 4, 45 + 5 is 50 and
        // gives 5. The cap keeps the addition from overflowing for numbers near the 64-bit limit.
        return QVariant(qint64((std::min(*tenths, std::numeric_limits<qint64>::max() - 5) + 5) / 10));
    };
    return block;
}

const MZRCommonJSONMappingBlocks::TransformBlock& MZRCommonJSONMappingBlocks::toStringMappingBlock()
{
    static const TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        // There is no type test: null, booleans and objects go to the helper as well.
        return mzr_descriptionOfJSONValue(value);
    };
    return block;
}

const MZRCommonJSONMappingBlocks::TransformBlock& MZRCommonJSONMappingBlocks::coverImageMappingBlock()
{
    static const TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        if (!value.isObject())
            return mzr_JSONNull();
        const QString url = mzr_imageURLWithImageJSON(value.toObject(), kCoverImageSize);
        return url.isNull() ? mzr_JSONNull() : QVariant(url);
    };
    return block;
}
