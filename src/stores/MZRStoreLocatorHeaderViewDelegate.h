#pragma once

class MZRStoreLocatorHeaderView;

class MZRStoreLocatorHeaderViewDelegate {
public:
    virtual ~MZRStoreLocatorHeaderViewDelegate() = default;
    // The user wants to choose a main store.
    virtual void storeLocatorHeaderViewTapedMainStoreSelector(MZRStoreLocatorHeaderView& headerView) = 0;
};
