/*
 * Chooses a column count for the current width, derives one item size from it and leaves the
 * placing to the flow layout. Preparation stores the count and the size; the attributes query
 * later works out each cell's row and column from the stored count and adds its outline mask.
 * Widths are measured inside the content inset, and without a collection view they are 0.
 */
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "MZROutlineCollectionViewCellLayoutAttributes.h"
#include "MZRSeparatorCollectionViewCell.h"

#include "ui/CollectionView.h"

#include <algorithm>
#include <cmath>
#include <memory>

using platform::ui::CollectionViewLayoutAttributes;
using platform::ui::LayoutAttributesPtr;

MZRWebShopCategoryCollectionViewLayout::MZRWebShopCategoryCollectionViewLayout(const QSizeF& minimumItemSize)
    : m_minimumItemSize(minimumItemSize)
{
}

void MZRWebShopCategoryCollectionViewLayout::setMaxNumberOfItemsPerRow(quint64 count)
{
    if (count == m_maxNumberOfItemsPerRow)
        return;
    m_maxNumberOfItemsPerRow = count;
    invalidateLayout();
}

QRectF MZRWebShopCategoryCollectionViewLayout::displayBounds() const
{
    const platform::ui::CollectionView* view = collectionView();
    if (!view)
        return QRectF();
    return view->bounds().marginsRemoved(view->contentInset());
}

// The minimum is capped at the available width, so with no insets a minimum of 320 in a width of
// 300 gives one item of 300 instead of one that overflows.
QSizeF MZRWebShopCategoryCollectionViewLayout::itemSizeWithColumnCount(quint64 count) const
{
    const double width = displayBounds().width();
    const QMarginsF inset = collectionView() ? collectionView()->contentInset() : QMarginsF();
    const double column = std::floor(static_cast<float>(width / double(std::max<quint64>(count, 1))));
    // The insets come off a second time, as the width already excludes them.
    const double minimum = std::min(m_minimumItemSize.width(), width) - inset.left() - inset.right();
    return QSizeF(std::max(column, minimum), m_minimumItemSize.height());
}

// Columns are rounded down to whole points, so normally the test fails only where the minimum
// width has replaced the column width.
bool MZRWebShopCategoryCollectionViewLayout::willItemsFitIntoViewWithColumnCount(quint64 count) const
{
    return displayBounds().width() >= itemSizeWithColumnCount(count).width() * double(count);
}

// With a bound of 10, a width of 768, a minimum of 320 and no insets, the start value is
// floor(2.4) + 1 = 3. Three items need 960 and do not fit; two of 384 fill the width exactly, so
// the answer is 2.
quint64 MZRWebShopCategoryCollectionViewLayout::numberOfColumns() const
{
    quint64 count = maxNumberOfItemsPerRow();
    // Asked for every attributes query: start where items of the minimum width could
    // fit at all (one above, for rounding) instead of counting down from the bound.
    const QMarginsF inset = collectionView() ? collectionView()->contentInset() : QMarginsF();
    const double width = displayBounds().width();
    const double minimum = std::min(m_minimumItemSize.width(), width) - inset.left() - inset.right();
    // A minimum of zero or less cannot be divided by, so the search then starts from the bound
    // itself.
    if (minimum > 0) {
        const double fitting = std::floor(width / minimum) + 1;
        if (fitting < double(count))
            count = quint64(std::max(fitting, 1.0));
    }
    while (count > 1 && !willItemsFitIntoViewWithColumnCount(count))
        --count;
    return count;
}

void MZRWebShopCategoryCollectionViewLayout::prepareLayout()
{
    // An empty collection view keeps the last column count and item size.
    if (collectionView() && collectionView()->numberOfSections() > 0) {
        m_calculatedNumberOfColumns = numberOfColumns();
        // Has to be set before the base class prepares below, as the flow layout places the items
        // by this size.
        setItemSize(itemSizeWithColumnCount(m_calculatedNumberOfColumns));
    }
    // Still prepared when empty, so no element of the last contents stays behind.
    platform::ui::CollectionViewFlowLayout::prepareLayout();
}

QList<LayoutAttributesPtr> MZRWebShopCategoryCollectionViewLayout::layoutAttributesForElementsInRect(
    const QRectF& rect) const
{
    QList<LayoutAttributesPtr> attributes = platform::ui::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    if (!m_showsCellOutlines)
        return attributes;
    // numberOfColumns() is at least 1, so this unsigned subtraction cannot wrap.
    const quint64 lastColumn = numberOfColumns() - 1;
    const quint64 columns = m_calculatedNumberOfColumns;
    for (const LayoutAttributesPtr& element : attributes) {
        if (element->representedElementCategory != CollectionViewLayoutAttributes::ElementCategory::Cell)
            continue;
        auto* outline = dynamic_cast<MZROutlineCollectionViewCellLayoutAttributes*>(element.get());
        if (!outline)
            continue;
        const auto item = quint64(element->indexPath.item());
        // With 3 columns, item 4 is in column 1 of row 1 and gets bottom and right; item 2 ends
        // row 0 and gets bottom and top. A stored count of 0 would divide by zero, so all items
        // then count as one row.
        const quint64 column = columns == 0 ? item : item % columns;
        const quint64 row = columns == 0 ? 0 : item / columns;
        uint mask = MZRSeparatorCollectionViewCell::OutlineBottom;
        if (column < lastColumn)
            mask |= MZRSeparatorCollectionViewCell::OutlineRight;
        if (row == 0)
            mask |= MZRSeparatorCollectionViewCell::OutlineTop;
        outline->setOutlineOptions(mask);
    }
    return attributes;
}

// Supplies the type that the cast in layoutAttributesForElementsInRect() looks for; cells with
// plain attributes would be skipped there and get no mask.
LayoutAttributesPtr MZRWebShopCategoryCollectionViewLayout::makeLayoutAttributes() const
{
    return std::make_shared<MZROutlineCollectionViewCellLayoutAttributes>();
}
