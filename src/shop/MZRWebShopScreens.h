#pragma once

// The shop's screens that the tab bar and the app URLs find by name.
namespace MZRWebShopScreens {

// The shop tab of the phone and of the tablet.
void registerTabScreens();

} // namespace MZRWebShopScreens
