#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRSearchPagingController.h"

#include <memory>
#include <optional>

// The paged article list of a search. Term and options are those of its paging
// controller. While the keyboard is up off Wi-Fi (low-traffic mode) cells load their
// covers only for the first rows.
class MZRSearchArticleCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRSearchArticleCollectionViewDataSource();
    ~MZRSearchArticleCollectionViewDataSource() override;

    const std::shared_ptr<MZRSearchPagingController>& pagingController() const { return m_pagingController; }
    void setPagingController(std::shared_ptr<MZRSearchPagingController> controller)
    {
        m_pagingController = std::move(controller);
    }

    std::optional<QString> searchTerm() const { return m_pagingController->searchTerm(); }
    void setSearchTerm(const std::optional<QString>& term) { m_pagingController->setSearchTerm(term); }
    std::optional<QVariantMap> searchOptions() const { return m_pagingController->searchOptions(); }
    void setSearchOptions(const std::optional<QVariantMap>& options) { m_pagingController->setSearchOptions(options); }

    bool lowTrafficMode() const { return m_lowTrafficMode; }
    void setLowTrafficMode(bool lowTrafficMode) { m_lowTrafficMode = lowTrafficMode; }
    // The grid's columns, set together with the low-traffic mode.
    qint64 numberOfItemsPerRow() const { return m_numberOfItemsPerRow; }
    void setNumberOfItemsPerRow(qint64 items) { m_numberOfItemsPerRow = items; }
    // How many items from the top load their covers in low-traffic mode, by device,
    // orientation and cell kind.
    static qint64 lowTrafficCoverThreshold(bool tablet, bool landscape, bool listCells, qint64 itemsPerRow);

    quint64 totalNumberOfItems() const override;
    // No term, or a blank one, is no failed load: the results screen says so itself.
    LoadFailure loadFailureKind(const platform::Error& error) const override;
    bool isMoreDataAvailable() const override;

    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    std::shared_ptr<MZRSearchPagingController> m_pagingController;
    bool m_lowTrafficMode = false;
    qint64 m_numberOfItemsPerRow = 1;
};
