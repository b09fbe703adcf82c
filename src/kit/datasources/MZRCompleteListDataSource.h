#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

// A list set whole from outside, for the article pager over what a screen already holds
// (scan results, a history, a carousel): it never loads and counts what it holds.
class MZRCompleteListDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    void loadMore() override {}
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }

protected:
    // Nothing is paged: a reset only empties the list.
    void resetPaging() override {}
};
