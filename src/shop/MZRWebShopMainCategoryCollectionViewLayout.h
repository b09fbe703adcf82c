#pragma once

#include "ui/CollectionViewFlowLayout.h"

#include <QList>
#include <QRectF>

// The flow layout's lines with their items pushed to the left like words in a
// paragraph: each item follows the one before it on its line at the inter-item
// spacing, and the first of a line starts at x 0 (the collection view's content inset
// gives the margin).
class MZRWebShopMainCategoryCollectionViewLayout : public platform::ui::CollectionViewFlowLayout {
public:
    QList<platform::ui::LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    platform::ui::LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const platform::ui::IndexPath& indexPath) const override;

    // The frames of one section's items, in order, from the flow layout's frames: an item
    // whose line (x 0, its y and height, `lineWidth` wide) meets the aligned frame of the
    // item before it goes right behind that one, any other item to x 0. Nothing else changes.
    static QList<QRectF> leftAlignedFrames(const QList<QRectF>& flowFrames, double lineWidth, double interitemSpacing);

private:
    // The aligned frames of a section's items, from the flow layout's frames.
    QList<QRectF> alignedFramesOfSection(qsizetype section) const;
};
