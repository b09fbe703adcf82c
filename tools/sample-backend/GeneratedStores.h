#pragma once

// A region of 500 generated stores, for long store lists and their benchmark. Its stores
// answer only by region and by number: the text search and the search around a place keep
// to the stores of the fixtures.

#include <QJsonArray>
#include <QJsonObject>

namespace samplebackend {

inline constexpr qint64 kGeneratedRegionId = 90;
inline constexpr int kGeneratedRegionStoreCount = 500;
inline constexpr qint64 kGeneratedFirstStoreId = 90001;

// The region as the region list names it (German, "Filialnetz Nord").
QJsonObject generatedRegion();
// Its stores, numbers 90001 to 90500 in that order; the same every time.
const QJsonArray& generatedRegionStores();
// One of them; empty for another number.
QJsonObject generatedStore(qint64 storeId);

} // namespace samplebackend
