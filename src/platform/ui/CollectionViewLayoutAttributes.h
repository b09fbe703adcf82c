#pragma once

#include "ui/IndexPath.h"

#include <QRectF>
#include <QString>

#include <memory>

namespace platform::ui {

// Where and how one element of a collection view shows: a cell or a supplementary
// view (header, footer). Layouts that carry more per element derive from it and
// override copy() and isEqual().
class CollectionViewLayoutAttributes {
public:
    enum class ElementCategory { Cell, SupplementaryView };

    CollectionViewLayoutAttributes() = default;
    virtual ~CollectionViewLayoutAttributes() = default;

    static std::shared_ptr<CollectionViewLayoutAttributes> forCell(const IndexPath& indexPath);
    static std::shared_ptr<CollectionViewLayoutAttributes> forSupplementaryView(const QString& kind,
                                                                                const IndexPath& indexPath);

    IndexPath indexPath;
    ElementCategory representedElementCategory = ElementCategory::Cell;
    // Empty for cells.
    QString representedElementKind;
    QRectF frame;
    double alpha = 1.0;
    int zIndex = 0;
    bool hidden = false;

    QSizeF size() const { return frame.size(); }
    QPointF center() const { return frame.center(); }

    virtual std::shared_ptr<CollectionViewLayoutAttributes> copy() const;
    // Equal only for attributes of the same class; subclasses compare their own
    // values after the base's.
    virtual bool isEqual(const CollectionViewLayoutAttributes& other) const;
    virtual size_t hash() const;

protected:
    // For copy() of subclasses: the base values into a new object of the subclass.
    void copyBaseValuesTo(CollectionViewLayoutAttributes& target) const { target = *this; }
    CollectionViewLayoutAttributes(const CollectionViewLayoutAttributes&) = default;
    CollectionViewLayoutAttributes& operator=(const CollectionViewLayoutAttributes&) = default;
};

using LayoutAttributesPtr = std::shared_ptr<CollectionViewLayoutAttributes>;

} // namespace platform::ui
