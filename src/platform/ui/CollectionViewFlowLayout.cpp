#include "ui/CollectionViewFlowLayout.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

#include <algorithm>

namespace platform::ui {

void CollectionViewFlowLayout::prepareLayout()
{
    m_attributes.clear();
    m_cellIndex.clear();
    m_supplementaryIndex.clear();
    m_contentSize = QSizeF();
    m_tallestElement = 0;
    CollectionView* view = collectionView();
    if (!view)
        return;
    auto* delegate = dynamic_cast<CollectionViewDelegateFlowLayout*>(view->delegate());
    const QMarginsF contentInset = view->contentInset();
    const double width = std::max(0.0, view->bounds().width() - contentInset.left() - contentInset.right());
    m_preparedWidth = view->bounds().width();

    const auto addSupplementary = [&](const QString& kind, qsizetype section, double y, const QSizeF& size) {
        if (size.height() <= 0)
            return 0.0;
        LayoutAttributesPtr attributes = makeLayoutAttributes();
        attributes->representedElementCategory = CollectionViewLayoutAttributes::ElementCategory::SupplementaryView;
        attributes->representedElementKind = kind;
        attributes->indexPath = IndexPath::forItem(0, section);
        attributes->frame = QRectF(0, y, width, size.height());
        m_supplementaryIndex[kind].insert(attributes->indexPath, m_attributes.size());
        m_attributes.append(attributes);
        m_tallestElement = std::max(m_tallestElement, size.height());
        return size.height();
    };

    double y = 0;
    const qsizetype sections = view->numberOfSections();
    for (qsizetype section = 0; section < sections; ++section) {
        const QMarginsF inset = (delegate ? delegate->insetForSectionAtIndex(*view, *this, section) : std::nullopt)
                                    .value_or(m_sectionInset);
        const QSizeF header = (delegate ? delegate->referenceSizeForHeaderInSection(*view, *this, section)
                                        : std::nullopt)
                                  .value_or(m_headerReferenceSize);
        const double interitemSpacing
            = (delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(*view, *this, section) : std::nullopt)
                  .value_or(minimumInteritemSpacing());
        const QSizeF footer = (delegate ? delegate->referenceSizeForFooterInSection(*view, *this, section)
                                        : std::nullopt)
                                  .value_or(m_footerReferenceSize);
        y += addSupplementary(CollectionView::elementKindSectionHeader, section, y, header);

        const qsizetype items = view->numberOfItemsInSection(section);
        if (items > 0) {
            y += inset.top();
            const double left = inset.left();
            const double right = width - inset.right();
            double x = left;
            double rowHeight = 0;
            for (qsizetype item = 0; item < items; ++item) {
                const IndexPath indexPath = IndexPath::forItem(item, section);
                const QSizeF size = (delegate ? delegate->sizeForItemAtIndexPath(*view, *this, indexPath)
                                              : std::nullopt)
                                        .value_or(m_itemSize);
                // A new row when the item does not fit behind the last one; an item
                // wider than the row gets a row of its own.
                if (x > left && x + size.width() > right + 0.001) {
                    y += rowHeight + minimumLineSpacing();
                    x = left;
                    rowHeight = 0;
                }
                LayoutAttributesPtr attributes = makeLayoutAttributes();
                attributes->indexPath = indexPath;
                attributes->frame = QRectF(QPointF(x, y), size);
                m_cellIndex.insert(indexPath, m_attributes.size());
                m_attributes.append(attributes);
                x += size.width() + interitemSpacing;
                rowHeight = std::max(rowHeight, size.height());
                m_tallestElement = std::max(m_tallestElement, size.height());
            }
            y += rowHeight + inset.bottom();
        }
        y += addSupplementary(CollectionView::elementKindSectionFooter, section, y, footer);
    }
    m_contentSize = QSizeF(width, y);
}

QList<LayoutAttributesPtr> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const
{
    QList<LayoutAttributesPtr> result;
    // Tops never decrease in layout order: nothing after the first element below
    // the rectangle can meet it, and nothing before the first whose top lies within
    // the tallest element's height above it.
    const auto begin = std::lower_bound(m_attributes.cbegin(), m_attributes.cend(), rect.top() - m_tallestElement,
                                        [](const LayoutAttributesPtr& a, double top) { return a->frame.top() < top; });
    const auto end = std::upper_bound(m_attributes.cbegin(), m_attributes.cend(), rect.bottom(),
                                      [](double bottom, const LayoutAttributesPtr& a) { return bottom < a->frame.top(); });
    for (auto it = begin; it < end; ++it) {
        if ((*it)->frame.intersects(rect) || (rect.contains((*it)->frame.topLeft()) && (*it)->frame.isEmpty()))
            result.append((*it)->copy());
    }
    return result;
}

LayoutAttributesPtr CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const
{
    const qsizetype index = m_cellIndex.value(indexPath, -1);
    return index < 0 ? nullptr : m_attributes.at(index)->copy();
}

LayoutAttributesPtr CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                                         const IndexPath& indexPath) const
{
    const qsizetype index = m_supplementaryIndex.value(kind).value(indexPath, -1);
    return index < 0 ? nullptr : m_attributes.at(index)->copy();
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const
{
    return newSize.width() != m_preparedWidth;
}

} // namespace platform::ui
