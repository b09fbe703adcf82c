/*
 * Creates, copies and compares the values that describe one element. The factories fill in only
 * the element's identity, meaning path, category and kind, and leave frame and appearance at their
 * defaults for the layout to set.
 */
#include "ui/CollectionViewLayoutAttributes.h"

#include <QHashFunctions>

#include <typeinfo>

namespace platform::ui {

LayoutAttributesPtr CollectionViewLayoutAttributes::forCell(const IndexPath& indexPath)
{
    auto attributes = std::make_shared<CollectionViewLayoutAttributes>();
    attributes->indexPath = indexPath;
    return attributes;
}

LayoutAttributesPtr CollectionViewLayoutAttributes::forSupplementaryView(const QString& kind,
                                                                         const IndexPath& indexPath)
{
    auto attributes = std::make_shared<CollectionViewLayoutAttributes>();
    attributes->indexPath = indexPath;
    attributes->representedElementCategory = ElementCategory::SupplementaryView;
    attributes->representedElementKind = kind;
    return attributes;
}

LayoutAttributesPtr CollectionViewLayoutAttributes::copy() const
{
    // Makes a base object, so a subclass that does not override this loses its own values in the
    // copy.
    auto attributes = std::make_shared<CollectionViewLayoutAttributes>();
    copyBaseValuesTo(*attributes);
    return attributes;
}

bool CollectionViewLayoutAttributes::isEqual(const CollectionViewLayoutAttributes& other) const
{
    // Attributes of different classes never compare equal, whichever side asks.
    return typeid(*this) == typeid(other) && indexPath == other.indexPath
        && representedElementCategory == other.representedElementCategory
        && representedElementKind == other.representedElementKind && frame == other.frame && alpha == other.alpha
        && zIndex == other.zIndex && hidden == other.hidden;
}

size_t CollectionViewLayoutAttributes::hash() const
{
    // Hashes only the identity, which isEqual() also compares, so equal attributes hash alike.
    // Attributes that differ just in frame or alpha share a hash and are told apart by isEqual().
    return qHashMulti(0, qHash(indexPath), int(representedElementCategory), representedElementKind);
}

} // namespace platform::ui
