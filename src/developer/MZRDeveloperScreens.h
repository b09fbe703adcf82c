#pragma once

namespace platform::ui {
class ViewController;
}

// The screens of developer builds: the developer tab and the two test screens it opens.
class MZRDeveloperScreens {
public:
    // Registers the developer tab (phone and tablet) as a root screen, ahead of the
    // shell's stand-ins, and the test screens for `--screen`.
    static void registerScreens();

    static platform::ui::ViewController* makeOAuthFlowViewController();
    static platform::ui::ViewController* makeFloatingAlertTestViewController();
};
