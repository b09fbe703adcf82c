#pragma once

#include "MZRAuthorSearchPagingController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include <memory>

// The paged articles of one author or performer. Name, sort and search type are kept in
// the paging controller; a changed name or sort resets its page count. Like the quick
// search's list, showing the last cell loads the next page while the server has more.
class MZRAuthorArticlesCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRAuthorArticlesCollectionViewDataSource();
    ~MZRAuthorArticlesCollectionViewDataSource() override;

    const std::shared_ptr<MZRAuthorSearchPagingController>& pagingController() const { return m_pagingController; }

    QString authorName() const { return m_pagingController->searchTerm().value_or(QString()); }
    void setAuthorName(const QString& name) { m_pagingController->setSearchTerm(name); }
    // The "sortierung" entry of the paging controller's options.
    QString sortOption() const;
    void setSortOption(const QString& sortOption);
    quint64 searchType() const { return m_pagingController->searchType(); }
    void setSearchType(quint64 type) { m_pagingController->setSearchType(type); }

    quint64 totalNumberOfItems() const override;
    bool isMoreDataAvailable() const override;

    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    std::shared_ptr<MZRAuthorSearchPagingController> m_pagingController;
};
