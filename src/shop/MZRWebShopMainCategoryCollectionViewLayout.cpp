/*
 * Closes up the cells of a flow layout to the left. The base class decides the lines, sizes and
 * vertical positions, and only the horizontal position is changed. Both attribute queries align a
 * whole section the same way, so they agree on an item's frame.
 */
#include "MZRWebShopMainCategoryCollectionViewLayout.h"

#include "ui/CollectionView.h"

#include <QHash>

using platform::ui::CollectionViewLayoutAttributes;
using platform::ui::IndexPath;
using platform::ui::LayoutAttributesPtr;

// With a line width of 300 and a spacing of 10, items 80 and 60 wide at y 0 go to x 0 and 90. A
// third at y 31 does not meet the second, which ends at 27, and starts at 0.
QList<QRectF> MZRWebShopMainCategoryCollectionViewLayout::leftAlignedFrames(const QList<QRectF>& flowFrames,
                                                                           double lineWidth, double interitemSpacing)
{
    QList<QRectF> aligned;
    aligned.reserve(flowFrames.size());
    for (const QRectF& frame : flowFrames) {
        QRectF placed = frame;
        placed.moveLeft(0);
        if (!aligned.isEmpty()) {
            const QRectF line(0, frame.top(), lineWidth, frame.height());
            // Rectangles that merely touch do not intersect, so lines without space between them
            // still count as separate.
            if (aligned.last().intersects(line))
                placed.moveLeft(aligned.last().right() + interitemSpacing);
        }
        aligned.append(placed);
    }
    return aligned;
}

QList<QRectF> MZRWebShopMainCategoryCollectionViewLayout::alignedFramesOfSection(qsizetype section) const
{
    platform::ui::CollectionView* view = collectionView();
    if (!view)
        return {};
    QList<QRectF> flowFrames;
    const qsizetype items = view->numberOfItemsInSection(section);
    for (qsizetype item = 0; item < items; ++item) {
        // The qualified call is needed: a virtual one would reach this class's override, which
        // calls this method again without end.
        const LayoutAttributesPtr attributes =
            CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, section));
        // An empty frame holds the place of an item without attributes, so list positions stay
        // equal to item numbers.
        flowFrames.append(attributes ? attributes->frame : QRectF());
    }
    return leftAlignedFrames(flowFrames, view->bounds().width(), minimumInteritemSpacing());
}

LayoutAttributesPtr MZRWebShopMainCategoryCollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) const
{
    LayoutAttributesPtr attributes = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes)
        return attributes;
    const QList<QRectF> frames = alignedFramesOfSection(indexPath.section());
    // Without a collection view the list is empty and the flow layout's frame stays.
    if (indexPath.item() < frames.size())
        attributes->frame = frames.at(indexPath.item());
    return attributes;
}

QList<LayoutAttributesPtr> MZRWebShopMainCategoryCollectionViewLayout::layoutAttributesForElementsInRect(
    const QRectF& rect) const
{
    QList<LayoutAttributesPtr> attributes = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    // Each section aligned once, not once per item.
    QHash<qsizetype, QList<QRectF>> framesBySection;
    for (const LayoutAttributesPtr& element : attributes) {
        // Headers and footers keep their flow frames; the aligned list holds cells only.
        if (element->representedElementCategory != CollectionViewLayoutAttributes::ElementCategory::Cell)
            continue;
        const qsizetype section = element->indexPath.section();
        auto found = framesBySection.find(section);
        if (found == framesBySection.end())
            found = framesBySection.insert(section, alignedFramesOfSection(section));
        if (element->indexPath.item() < found->size())
            element->frame = found->at(element->indexPath.item());
    }
    return attributes;
}
