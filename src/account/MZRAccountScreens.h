#pragma once

// The account feature's screens in the screen registry: the account tab (phone and
// tablet) and the loyalty card's scene.
namespace MZRAccountScreens {
void registerScreens();
} // namespace MZRAccountScreens
