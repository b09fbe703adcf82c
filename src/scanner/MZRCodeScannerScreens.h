#pragma once

// The code scanner tab's root screens, phone and tablet, by the names the tab orders use.
namespace MZRCodeScannerScreens {
void registerTabScreens();
}
