#pragma once

class MZRFormSheetViewController;

// What the screen inside a form sheet may want to hear when the close button is used.
// Both are optional: a screen derives from the interface of each one it implements
// (MZRFormSheetRootViewController for both); the sheet asks with dynamic_cast.
class MZRFormSheetRootViewControllerWillDismiss {
public:
    virtual ~MZRFormSheetRootViewControllerWillDismiss() = default;
    // Before the sheet starts to close.
    virtual void formSheetViewControllerWillDismiss(MZRFormSheetViewController& formSheetViewController) = 0;
};

class MZRFormSheetRootViewControllerDidDismiss {
public:
    virtual ~MZRFormSheetRootViewControllerDidDismiss() = default;
    // Once the sheet has left the screen; it is deleted right after.
    virtual void formSheetViewControllerDidDismiss(MZRFormSheetViewController& formSheetViewController) = 0;
};

class MZRFormSheetRootViewController : public MZRFormSheetRootViewControllerWillDismiss,
                                       public MZRFormSheetRootViewControllerDidDismiss {
};
