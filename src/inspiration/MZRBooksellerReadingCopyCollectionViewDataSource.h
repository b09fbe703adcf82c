#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include <memory>
#include <vector>

class MZRShopArticle;

// The bookseller's reading copies, whole in one answer.
class MZRBooksellerReadingCopyCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    bool isMoreDataAvailable() const override { return false; }

    // The articles of an answer as the list holds them.
    static QVariantList itemsOfArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    // One answer, no paging to forget.
    void resetPaging() override {}
};
