#pragma once

// The bookseller's tab (phone and tablet) in the screen registry, and the edit page as
// the target of the article screens' bookseller item.
namespace MZRBooksellerMenuScreens {
void registerScreens();
} // namespace MZRBooksellerMenuScreens
