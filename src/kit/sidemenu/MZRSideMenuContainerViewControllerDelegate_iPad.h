#pragma once

class MZRSideMenuContainerViewController_iPad;

// Hears about the side panel of a tablet side-menu screen; the notice is optional.
class MZRSideMenuContainerViewControllerDelegate_iPad {
public:
    virtual ~MZRSideMenuContainerViewControllerDelegate_iPad() = default;
    // The pinned state changed through setSideMenuPinned().
    virtual void sideMenuContainerViewControllerDidChangeSliderPinning(MZRSideMenuContainerViewController_iPad& container)
    {
        (void)container;
    }
};
