#pragma once

// The inspiration tab's screens that the tab bar finds by name.
namespace MZRInspirationScreens {

// The first tab of the phone and of the tablet.
void registerTabScreens();

// A category's app URL opens its list from the inspiration page, reached through the
// tab's root on either device.
void installAppURLTarget();

} // namespace MZRInspirationScreens
