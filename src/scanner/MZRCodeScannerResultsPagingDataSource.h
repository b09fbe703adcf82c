#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

// The article pager's list over the scan results: the entries that can be opened, set
// by the screen before it opens the pager. Nothing more to fetch.
class MZRCodeScannerResultsPagingDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override { (void)completion; }
    void resetPaging() override {}
};
