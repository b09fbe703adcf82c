/*
 * Supplies the header and footer views around a bestseller list's articles. A flag picks one of
 * two header classes: a plain title, whose text comes from a function, or a tappable row, whose
 * text and tap go through a delegate. The collection view must have both classes registered under
 * their default reuse identifiers before it asks.
 */
#include "MZRBestsellerCategoryCollectionViewDataSource.h"

#include "MZRDefaultReuseIdentifier.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRShopCategory.h"
#include "MZRTableCellHeaderCollectionViewCell.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

using platform::ui::CollectionView;

platform::ui::CollectionReusableView* MZRBestsellerCategoryCollectionViewDataSource::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    const bool empty = displayData().isEmpty();
    if (kind == CollectionView::elementKindSectionHeader) {
        // Worked out for each request and set either way on the view, because a dequeued view may
        // still carry the state of its last use.
        const bool hidden = empty || !MZRShopCategory::bestsellerRootCategory();
        if (m_showTitleSectionHeader) {
            auto* header = qobject_cast<MZRInspirationSectionHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
                kind, mzr_defaultReuseIdentifier<MZRInspirationSectionHeaderView>(), indexPath));
            if (!header)
                return nullptr;
            header->titleLabel()->setText(m_titleForHeader ? m_titleForHeader(indexPath) : QString());
            // The name header leads nowhere, so its button is put away.
            header->actionButton()->setHidden(true);
            header->setHidden(hidden);
            return header;
        }
        auto* header = qobject_cast<MZRTableCellHeaderCollectionViewCell*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, mzr_defaultReuseIdentifier<MZRTableCellHeaderCollectionViewCell>(), indexPath));
        // A view of another class fails the cast and ends here as null.
        if (!header)
            return nullptr;
        if (m_headerCellDelegate)
            header->prepareWithObject(m_headerCellDelegate->tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(*header, indexPath));
        header->setOutlineOption(MZRTableItemCollectionViewCell::OutlineTop | MZRTableItemCollectionViewCell::OutlineBottom);
        // Set even when null, so a reused row does not keep a delegate that has since been
        // cleared.
        header->setDelegate(m_headerCellDelegate);
        header->setInsets(QMarginsF(10, 0, 10, 0));
        header->setHidden(hidden);
        return header;
    }
    if (kind == CollectionView::elementKindSectionFooter) {
        // The footer is built by the fetch-more ancestor, named outright instead of the direct
        // base; only its visibility is decided here.
        platform::ui::CollectionReusableView* footer =
            MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
        if (footer)
            footer->setHidden(empty);
        return footer;
    }
    return nullptr;
}
