#pragma once

// Developer builds: the store locator's screens for a look (`--screen NAME`), each shown as
// the app shows it on the device: on the phone the screen pushed onto the store tab, on the
// tablet the tablet's store locator with the pane that holds it.
class MZRStoresSampleScreens {
public:
    static void registerScreens();
};
