#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include <memory>

class MZRPagingInfo;
class MZRTableCellHeaderCollectionViewCellDelegate;

// A paged list under a row-look header. Paging follows its own paging info, counted
// from page 0: a subclass asks for page currentPage + 1 (0 after a reset), stores the
// answer's paging info and calls the completion. Header and footer show only while
// the list has items. Register MZRTableCellHeaderCollectionViewCell for the header
// kind and MZRLoadMoreFooterView for the footer kind.
class MZRTableCellHeaderCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRTableCellHeaderCollectionViewDataSource();

    const std::shared_ptr<MZRPagingInfo>& pagingInfo() const { return m_pagingInfo; }
    void setPagingInfo(std::shared_ptr<MZRPagingInfo> pagingInfo);
    // Not owned; the owner clears it before it goes.
    MZRTableCellHeaderCollectionViewCellDelegate* headerCellDelegate() const { return m_headerCellDelegate; }
    void setHeaderCellDelegate(MZRTableCellHeaderCollectionViewCellDelegate* delegate)
    {
        m_headerCellDelegate = delegate;
    }

    bool isMoreDataAvailable() const override;
    quint64 totalNumberOfItems() const override;
    QString loadMoreButtonTitle() const override;

    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

protected:
    void resetPaging() override;

private:
    std::shared_ptr<MZRPagingInfo> m_pagingInfo;
    MZRTableCellHeaderCollectionViewCellDelegate* m_headerCellDelegate = nullptr;
};
