#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRMorvinNextSearchFooterView.h"

#include <QPointer>
#include <QString>

#include <functional>

// The hits of one catalogue search, all in one answer (no paging). Each search carries
// a generation: an answer for a search that is no longer the current one is dropped,
// and a failed request leaves the list as it was.
class MZRMorvinNextSearchCollectionviewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRMorvinNextSearchCollectionviewDataSource();
    ~MZRMorvinNextSearchCollectionviewDataSource() override;

    // The term of the next load.
    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString& term) { m_searchTerm = term; }
    // Run by the footer's button.
    std::function<void()> sortimentSearchBlock() const { return m_sortimentSearchBlock; }
    void setSortimentSearchBlock(std::function<void()> block) { m_sortimentSearchBlock = std::move(block); }
    MZRLabelCollectionHeaderView* headerView() const { return m_headerView; }
    MZRMorvinNextSearchFooterView* footerView() const { return m_footerView; }

    // Asks for the hits of searchTerm; a search still out is forgotten.
    void loadMore() override;
    bool isLoading() const { return m_loading; }
    // The list is empty because the catalogue could not be reached, not for want of hits.
    bool isEmptyForAFailure() const { return m_lastSearchFailed && displayData().isEmpty(); }
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return static_cast<quint64>(displayData().size()); }

    void updateHeader();
    void updateFooter();
    void startArticleSearch();

    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

protected:
    void resetPaging() override {}

private:
    QString m_searchTerm;
    std::function<void()> m_sortimentSearchBlock;
    QPointer<MZRLabelCollectionHeaderView> m_headerView;
    QPointer<MZRMorvinNextSearchFooterView> m_footerView;
    quint64 m_searchGeneration = 0;
    bool m_loading = false;
    bool m_lastSearchFailed = false;
    // Completions hold this weakly.
    std::shared_ptr<MZRMorvinNextSearchCollectionviewDataSource*> m_self;
};
