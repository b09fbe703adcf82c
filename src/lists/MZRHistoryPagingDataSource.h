#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

// The flat list of a history handed to the article pager: every entry of the list, newest
// first, set by the screen before it opens the pager, also beyond the batches it shows.
// Nothing more to fetch.
class MZRHistoryPagingDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override { (void)completion; }
    void resetPaging() override {}
};
