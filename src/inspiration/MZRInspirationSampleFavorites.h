#pragma once

// Developer builds: the all-favourites page and the removed-favourite screen for a look.
// The all-favourites pages store their sample favourites of the local backend first: two
// that load and one the backend does not know, which shows the not-found cell.
namespace MZRInspirationSampleFavorites {

void registerScreens();

} // namespace MZRInspirationSampleFavorites
