#pragma once

class GVKPagingTabBar;

class GVKPagingTabBarDelegate {
public:
    virtual ~GVKPagingTabBarDelegate() = default;
    // A tap selected the button (also when it was selected already).
    virtual void didSelectButtonAtIndex(GVKPagingTabBar& tabBar, unsigned index)
    {
        (void)tabBar;
        (void)index;
    }
};
