#pragma once

// The inspiration tab's screens that the tab bar finds by name.
namespace MZRInspirationScreens {

// The first tab of the phone and of the tablet.
void registerTabScreens();

} // namespace MZRInspirationScreens
