#pragma once

// The shop's screens that the tab bar and the app URLs find by name.
namespace MZRWebShopScreens {

// The phone's shop tab. The tablet's keeps its stand-in until its start page is built.
void registerTabScreens();

} // namespace MZRWebShopScreens
