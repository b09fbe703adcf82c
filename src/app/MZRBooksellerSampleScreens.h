#pragma once

// Developer builds: the bookseller screens for a look (`--screen NAME`):
// `MZRBooksellerEditBookViewController` (the edit page of the next book, as the bookseller
// menu's first row opens it; with `--login-as buchhandel`).
namespace MZRBooksellerSampleScreens {
void registerScreens();
} // namespace MZRBooksellerSampleScreens
