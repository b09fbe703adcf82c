#pragma once

#include "MZRJSONMappingConfiguration.h"

// Shared, stateless transform blocks. Each looks at the value only.
class MZRCommonJSONMappingBlocks {
public:
    MZRCommonJSONMappingBlocks() = delete;

    using TransformBlock = MZRJSONMappingConfiguration::TransformBlock;

    // Milliseconds since 1970 (a number or numeric text) -> the display date text.
    static const TransformBlock& dateFormattingMappingBlock();
    // Milliseconds since 1970 -> a QDateTime (UTC).
    static const TransformBlock& unixTimestampToDateMappingBlock();
    // The backend's tenths of a star -> whole stars, halves going up: (v + 5) / 10.
    static const TransformBlock& ratingMappingBlock();
    // Any value -> its text as "%@" prints it.
    static const TransformBlock& toStringMappingBlock();
    // A cover image object -> its URL text in size 3; none -> leave the property as it is.
    static const TransformBlock& coverImageMappingBlock();
};
