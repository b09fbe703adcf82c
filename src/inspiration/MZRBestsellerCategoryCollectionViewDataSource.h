#pragma once

#include "MZRShopCategoryCollectionViewDataSource.h"

#include <functional>

class MZRTableCellHeaderCollectionViewCellDelegate;

// A bestseller list's articles with its section header: the list's name, or the row
// that leads to all lists. Header and footer stay hidden while the list is empty, and
// the header also while the shop has no bestseller lists.
class MZRBestsellerCategoryCollectionViewDataSource : public MZRShopCategoryCollectionViewDataSource {
public:
    using MZRShopCategoryCollectionViewDataSource::MZRShopCategoryCollectionViewDataSource;

    bool showTitleSectionHeader() const { return m_showTitleSectionHeader; }
    void setShowTitleSectionHeader(bool show) { m_showTitleSectionHeader = show; }
    // Gives the header row its title and hears its tap; not owned, cleared by its owner.
    MZRTableCellHeaderCollectionViewCellDelegate* headerCellDelegate() const { return m_headerCellDelegate; }
    void setHeaderCellDelegate(MZRTableCellHeaderCollectionViewCellDelegate* delegate) { m_headerCellDelegate = delegate; }
    // The title of the name header, which is no header row and so is asked without one.
    void setTitleForHeader(std::function<QString(const platform::ui::IndexPath&)> title) { m_titleForHeader = std::move(title); }

    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

private:
    bool m_showTitleSectionHeader = false;
    MZRTableCellHeaderCollectionViewCellDelegate* m_headerCellDelegate = nullptr;
    std::function<QString(const platform::ui::IndexPath&)> m_titleForHeader;
};
