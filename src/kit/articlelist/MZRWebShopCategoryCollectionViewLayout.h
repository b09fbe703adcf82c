#pragma once

#include "ui/CollectionViewFlowLayout.h"

#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

// The flow layout of article grids and lists: as many equal columns as fit the width,
// up to a bound, with no spacing between items; on request every cell gets an outline
// mask (in MZROutlineCollectionViewCellLayoutAttributes) that draws one line between
// neighbours: every cell its bottom edge, all but the last column their right edge,
// the first row its top edge. The masks assume a single section.
class MZRWebShopCategoryCollectionViewLayout : public platform::ui::CollectionViewFlowLayout {
public:
    explicit MZRWebShopCategoryCollectionViewLayout(const QSizeF& minimumItemSize = QSizeF());

    // Width: what an item needs at least; height: the height of every item. The
    // setters store only: the caller invalidates the layout.
    QSizeF minimumItemSize() const { return m_minimumItemSize; }
    void setMinimumItemSize(const QSizeF& size) { m_minimumItemSize = size; }
    bool showsCellOutlines() const { return m_showsCellOutlines; }
    void setShowsCellOutlines(bool shows) { m_showsCellOutlines = shows; }

    // The bound of the column count; 0 reads as 1. A new bound invalidates the layout.
    quint64 maxNumberOfItemsPerRow() const { return m_maxNumberOfItemsPerRow == 0 ? 1 : m_maxNumberOfItemsPerRow; }
    void setMaxNumberOfItemsPerRow(quint64 count);

    // Fixed by the last preparation; the outline masks use it.
    quint64 calculatedNumberOfColumns() const { return m_calculatedNumberOfColumns; }

    // Per-layout data for whoever configures the layout; the layout never reads it.
    QVariantMap layoutInfo() const { return m_layoutInfo; }
    void setLayoutInfo(const QVariantMap& info) { m_layoutInfo = info; }

    // The collection view's bounds less its content inset.
    QRectF displayBounds() const;
    // The columns share the width in whole points; an item is never narrower than its
    // minimum width less the side insets, so too many columns overflow the width.
    QSizeF itemSizeWithColumnCount(quint64 count) const;
    bool willItemsFitIntoViewWithColumnCount(quint64 count) const;
    // The most columns up to the bound whose items fit, at least 1.
    quint64 numberOfColumns() const;

    double minimumLineSpacing() const override { return 0; }
    double minimumInteritemSpacing() const override { return 0; }

    void prepareLayout() override;
    QList<platform::ui::LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    platform::ui::LayoutAttributesPtr makeLayoutAttributes() const override;

private:
    QSizeF m_minimumItemSize;
    quint64 m_maxNumberOfItemsPerRow = 0;
    bool m_showsCellOutlines = false;
    quint64 m_calculatedNumberOfColumns = 0;
    QVariantMap m_layoutInfo;
};
