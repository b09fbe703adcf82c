/*
 * Turns the section and item counts into a flat list of frames and answers the collection view's
 * queries from it. prepareLayout() walks the sections once from top to bottom and also records
 * where each section's elements start. The queries then find entries by binary search or by index
 * and build attributes on demand, so they reflect the counts, sizes and insets of the last
 * preparation.
 */
#include "ui/CollectionViewFlowLayout.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

#include <algorithm>

namespace platform::ui {

void CollectionViewFlowLayout::prepareLayout()
{
    m_places.clear();
    m_sections.clear();
    m_contentSize = QSizeF();
    // Everything is reset before the check for a view, so a detached layout reports no elements
    // and an empty size.
    m_tallestElement = 0;
    CollectionView* view = collectionView();
    if (!view)
        return;
    // Null when the delegate is missing or does not implement the flow interface; each lookup
    // below then takes the layout's own value.
    auto* delegate = dynamic_cast<CollectionViewDelegateFlowLayout*>(view->delegate());
    const QMarginsF contentInset = view->contentInset();
    const double width = std::max(0.0, view->bounds().width() - contentInset.left() - contentInset.right());
    // Keeps the full bounds width, without the insets taken off, because
    // shouldInvalidateLayoutForBoundsSize() compares it with a bounds width.
    m_preparedWidth = view->bounds().width();

    // Appends a header or footer at y and returns the height it takes up, or 0 when there is none,
    // leaving that section's index at -1. It writes to m_sections.back(), so the section must have
    // been added first.
    const auto addSupplementary = [&](Kind kind, qsizetype section, double y, const QSizeF& size) {
        if (size.height() <= 0)
            return 0.0;
        (kind == Kind::Header ? m_sections.back().header : m_sections.back().footer) = qsizetype(m_places.size());
        m_places.push_back({QRectF(0, y, width, size.height()), qint32(section), 0, kind});
        m_tallestElement = std::max(m_tallestElement, size.height());
        return size.height();
    };

    double y = 0;
    const qsizetype sections = view->numberOfSections();
    m_sections.reserve(std::size_t(sections));
    for (qsizetype section = 0; section < sections; ++section) {
        m_sections.emplace_back();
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
        y += addSupplementary(Kind::Header, section, y, header);

        const qsizetype items = view->numberOfItemsInSection(section);
        // Cells are stored in one run after the header. With a header at index 0 and three cells
        // at 1 to 3, firstCell is 1 and item 2 is found at 1 + 2 = 3.
        m_sections.back().firstCell = qsizetype(m_places.size());
        m_sections.back().cells = std::max<qsizetype>(items, 0);
        // A section without items skips its insets as well, so its footer directly follows its
        // header.
        if (items > 0) {
            m_places.reserve(m_places.size() + std::size_t(items));
            y += inset.top();
            const double left = inset.left();
            const double right = width - inset.right();
            double x = left;
            double rowHeight = 0;
            // With a width of 320, no insets, items of 100 by 50 and spacing of 10, items start at
            // 0, 110 and 220. The third ends exactly at 320 and fits; the fourth would start at
            // 330, so it wraps to x 0, 60 lower. The 0.001 in the check keeps rounding in summed
            // widths from pushing out an item that just fits.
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
                m_places.push_back({QRectF(QPointF(x, y), size), qint32(section), qint32(item), Kind::Cell});
                x += size.width() + interitemSpacing;
                rowHeight = std::max(rowHeight, size.height());
                m_tallestElement = std::max(m_tallestElement, size.height());
            }
            // The last row is closed here, without line spacing after it.
            y += rowHeight + inset.bottom();
        }
        y += addSupplementary(Kind::Footer, section, y, footer);
    }
    // The width is that of the rows, so an item wider than its row does not widen the content.
    m_contentSize = QSizeF(width, y);
}

QList<LayoutAttributesPtr> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const
{
    QList<LayoutAttributesPtr> result;
    // Tops never decrease in layout order: nothing after the first element below
    // the rectangle can meet it, and nothing before the first whose top lies within
    // the tallest element's height above it.
    const auto begin = std::lower_bound(m_places.cbegin(), m_places.cend(), rect.top() - m_tallestElement,
                                        [](const Place& place, double top) { return place.frame.top() < top; });
    const auto end = std::upper_bound(m_places.cbegin(), m_places.cend(), rect.bottom(),
                                      [](double bottom, const Place& place) { return bottom < place.frame.top(); });
    // If the tallest element is 100 high and the rectangle starts at 500, the scan starts at tops
    // of 400 or more. Short elements in that range may still end above the rectangle, hence the
    // test of each frame.
    for (auto it = begin; it < end; ++it) {
        // QRectF::intersects() is false for an empty frame, so an element without area counts when
        // its top left corner lies inside.
        if (it->frame.intersects(rect) || (rect.contains(it->frame.topLeft()) && it->frame.isEmpty()))
            result.append(attributesAt(it - m_places.cbegin()));
    }
    return result;
}

LayoutAttributesPtr CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const
{
    // A path from before the last preparation may point past the current sections or items; it
    // gets nullptr instead of an out of range access.
    if (indexPath.length() != 2 || indexPath.section() < 0 || indexPath.section() >= qsizetype(m_sections.size()))
        return nullptr;
    const SectionPlaces& section = m_sections[std::size_t(indexPath.section())];
    if (indexPath.item() < 0 || indexPath.item() >= section.cells)
        return nullptr;
    return attributesAt(section.firstCell + indexPath.item());
}

LayoutAttributesPtr CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                                         const IndexPath& indexPath) const
{
    const bool header = kind == CollectionView::elementKindSectionHeader;
    // Each section has at most one header and one footer, both at item 0.
    if ((!header && kind != CollectionView::elementKindSectionFooter) || indexPath.length() != 2 || indexPath.item() != 0
        || indexPath.section() < 0 || indexPath.section() >= qsizetype(m_sections.size()))
        return nullptr;
    const SectionPlaces& section = m_sections[std::size_t(indexPath.section())];
    const qsizetype index = header ? section.header : section.footer;
    return index < 0 ? nullptr : attributesAt(index);
}

LayoutAttributesPtr CollectionViewFlowLayout::attributesAt(qsizetype index) const
{
    const Place& place = m_places[std::size_t(index)];
    // Made through the virtual factory so that a subclass gets its own attributes class here.
    // Category and kind keep their cell defaults unless the place is a header or footer.
    LayoutAttributesPtr attributes = makeLayoutAttributes();
    attributes->indexPath = IndexPath::forItem(place.item, place.section);
    attributes->frame = place.frame;
    if (place.kind != Kind::Cell) {
        attributes->representedElementCategory = CollectionViewLayoutAttributes::ElementCategory::SupplementaryView;
        attributes->representedElementKind = place.kind == Kind::Header ? CollectionView::elementKindSectionHeader
                                                                        : CollectionView::elementKindSectionFooter;
    }
    return attributes;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const
{
    // Height plays no part in breaking rows. Before the first preparation the stored width is -1,
    // which no real width matches.
    return newSize.width() != m_preparedWidth;
}

} // namespace platform::ui
