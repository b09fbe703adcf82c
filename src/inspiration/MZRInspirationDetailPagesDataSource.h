#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

// A complete list of articles for the article pager, set from outside (the inspiration
// page's carousel): it never loads and has no more.
class MZRInspirationDetailPagesDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    void loadMore() override {}
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }
};
