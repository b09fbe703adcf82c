/*
 * Compares two variants by the model object they hold, trying one class after another before
 * falling back to the variants' own comparison. The list search is a linear scan with that
 * comparison.
 */
#include "MZRObjectEquality.h"

#include "MZRArticleListItem.h"
#include "MZRFavorite.h"
#include "MZRShopArticle.h"

#include <memory>
#include <optional>

namespace {

// Brings a pointer to T and a pointer to const T into one type, so the two forms can be compared
// with each other.
template <typename T>
std::shared_ptr<const T> sharedObject(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<T>>())
        return value.value<std::shared_ptr<T>>();
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<const T>>())
        return value.value<std::shared_ptr<const T>>();
    return nullptr;
}

// Both values hold a T (the same object counts as equal, two empty pointers too); no
// answer when either holds something else.
template <typename T>
std::optional<bool> equalAs(const QVariant& a, const QVariant& b)
{
    const auto isT = [](const QVariant& value) {
        return value.metaType() == QMetaType::fromType<std::shared_ptr<T>>()
               || value.metaType() == QMetaType::fromType<std::shared_ptr<const T>>();
    };
    // No answer instead of false, so that the caller goes on to the next class.
    if (!isT(a) || !isT(b))
        return std::nullopt;
    const std::shared_ptr<const T> first = sharedObject<T>(a);
    const std::shared_ptr<const T> second = sharedObject<T>(b);
    if (first == second)
        return true;
    // At most one pointer is null here, and that makes the objects unequal.
    return first && second && *first == *second;
}

} // namespace

bool mzr_objectsEqual(const QVariant& a, const QVariant& b)
{
    if (const auto equal = equalAs<MZRShopArticle>(a, b))
        return *equal;
    if (const auto equal = equalAs<MZRArticleListItem>(a, b))
        return *equal;
    if (const auto equal = equalAs<MZRFavorite>(a, b))
        return *equal;
    return a == b;
}

qsizetype mzr_indexOfObject(const QVariantList& list, const QVariant& object)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (mzr_objectsEqual(list.at(i), object))
            return i;
    }
    return -1;
}
