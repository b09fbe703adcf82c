#pragma once

#include "ui/NavigationController.h"

// Presents one screen as a form sheet (centred on the tablet, full screen on the phone)
// under the options bar, with a close button on the right that tells the screen before
// and after the sheet closes (MZRFormSheetRootViewController).
class MZRFormSheetViewController : public platform::ui::NavigationController {
    Q_OBJECT

public:
    // Takes ownership. The close button replaces the screen's right items.
    explicit MZRFormSheetViewController(platform::ui::ViewController* rootViewController, QObject* parent = nullptr);

    // The close button's action; always closes without animation, as the platform does.
    void dismissFromSuperViewAnimated(bool animated);
};
