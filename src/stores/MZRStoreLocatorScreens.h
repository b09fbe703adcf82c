#pragma once

// The store locator's tab screens, by the names the tab orders use.
namespace MZRStoreLocatorScreens {
void registerTabScreens();
}
