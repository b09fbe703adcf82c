#pragma once

#include "MZRAlertController.h"

// A choice of actions: destructive first, cancel last. On the tablet the popover forms
// point at their anchor; plain showing puts the sheet in the middle of the dimmed
// window (the phone always raises it from the bottom edge).
class MZRActionSheetController : public MZRAlertController {
public:
    static std::shared_ptr<MZRActionSheetController> controllerWithTitle(const QString& title, const QString& message);

    MZRActionSheetController(const QString& title, const QString& message);

    // The anchor's bounds; the controller may be null as for plain showing.
    void showOnViewControllerAsPopoverFromView(platform::ui::ViewController* controller, platform::ui::View* anchor);
    void showOnViewControllerAsPopoverFromBarButtonItem(platform::ui::ViewController* controller,
                                                         platform::ui::View* barButtonItem);
};
