#pragma once

#include "MZRArticlePagingController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include <functional>
#include <memory>
#include <optional>

class MZRShopCategory;

// The paged article list of a shop category, which every category list shows. Category,
// filters, sort and the reload without filters are those of its paging controller.
// A setter that changes the query gives up the page out; callers follow it with
// resetData() (the list screen's resetContent) and a new load.
class MZRShopCategoryCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit MZRShopCategoryCollectionViewDataSource(const std::shared_ptr<MZRShopCategory>& category);
    ~MZRShopCategoryCollectionViewDataSource() override;

    const std::shared_ptr<MZRArticlePagingController>& pagingController() const { return m_pagingController; }
    void setPagingController(std::shared_ptr<MZRArticlePagingController> controller)
    {
        m_pagingController = std::move(controller);
    }

    const std::shared_ptr<MZRShopCategory>& category() const { return m_pagingController->category(); }
    void setCategory(const std::shared_ptr<MZRShopCategory>& category) { m_pagingController->setCategory(category); }
    const std::optional<QVariantMap>& filterOptions() const { return m_pagingController->filterOptions(); }
    void setFilterOptions(const std::optional<QVariantMap>& options) { m_pagingController->setFilterOptions(options); }
    const QString& sortOption() const { return m_pagingController->sortOption(); }
    void setSortOption(const QString& sortOption) { m_pagingController->setSortOption(sortOption); }
    bool shouldReloadWithoutFilterIfNoResults() const { return m_pagingController->shouldReloadWithoutFilterIfNoResults(); }
    void setShouldReloadWithoutFilterIfNoResults(bool reload)
    {
        m_pagingController->setShouldReloadWithoutFilterIfNoResults(reload);
    }

    // A page of the current query is out (the article pager asks for more only when not).
    bool isLoading() const { return m_pagingController->isLoading(); }
    // The server's total; with a limit, at most the limit.
    quint64 totalNumberOfItems() const override;
    // The server has a next page and, with a limit, fewer are shown than it allows.
    bool isMoreDataAvailable() const override;
    // "Not found" (HTTP 404) is a category the server no longer knows: its list says so
    // with an alert of its own.
    LoadFailure loadFailureKind(const platform::Error& error) const override;
    // Runs when a page answers "not found", before the list hears of it.
    void setCategoryGoneHandler(std::function<void()> handler) { *m_categoryGone = std::move(handler); }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    std::shared_ptr<MZRArticlePagingController> m_pagingController;
    // Held weakly by the answers on their way, which may outlive the list.
    std::shared_ptr<std::function<void()>> m_categoryGone = std::make_shared<std::function<void()>>();
};
