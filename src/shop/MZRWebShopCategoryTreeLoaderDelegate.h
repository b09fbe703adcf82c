#pragma once

class GVKFloatingAlertsViewController;

// A start page as its category tree loader sees it.
class MZRWebShopCategoryTreeLoaderDelegate {
public:
    virtual ~MZRWebShopCategoryTreeLoaderDelegate() = default;

    // Where the offline alert goes; null while the page has no view.
    virtual GVKFloatingAlertsViewController* categoryTreeFloatingAlertsViewController() = 0;
    // The page fills itself from the tree there is (and starts its load when there is
    // none): before each appearance and on each activation while shown.
    virtual void loadUnloadedData() = 0;
    // The tree has come.
    virtual void categoryTreeDidLoad() = 0;
    // Loading it failed; the offline alert is up.
    virtual void categoryTreeDidFailToLoad() {}
};
