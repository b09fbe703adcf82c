// The user's favourites in the facade's completion style; they never reach the server.
#include "MZRBackendService.h"

#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRModelEnvironment.h"

namespace {

// Reads and changes the favourites through a MZRFavorites object made for each call, and answers
// before returning. Adding and removing both change the store first and then log a usage event.
void logFavoriteEvent(const std::shared_ptr<MZRFavorite>& favorite, bool added)
{
    // Only booksellers and categories are made favourites by any screen.
    const QString kind = favorite->type() == 0 ? QStringLiteral("bookseller") : QStringLiteral("category");
    // Adding a favourite of type 0 logs "Add favorite bookseller"; its title and parameter go
    // along as details.
    MZRModelEnvironment::logUsageEvent(
        QStringLiteral("%1 favorite %2").arg(added ? QStringLiteral("Add") : QStringLiteral("Remove"), kind),
        {{QStringLiteral("Name"), favorite->title()}, {QStringLiteral("Parameter"), favorite->parameter()}});
}

} // namespace

void MZRBackendService::favoritesWithCompletion(
    std::function<void(const std::vector<std::shared_ptr<MZRFavorite>>&, const platform::Error&)> completion)
{
    if (completion)
        completion(MZRFavorites().mzr_favorites(), {});
}

void MZRBackendService::addFavorite(const std::shared_ptr<MZRFavorite>& favorite, SuccessCompletion completion)
{
    // A null favourite changes and logs nothing, yet the completion still reports success.
    if (favorite) {
        MZRFavorites().mzr_addFavorite(favorite);
        logFavoriteEvent(favorite, true);
    }
    if (completion)
        completion(true, {});
}

void MZRBackendService::removeFavorite(const std::shared_ptr<MZRFavorite>& favorite, SuccessCompletion completion)
{
    if (favorite) {
        MZRFavorites().mzr_removeFavorite(favorite);
        // The caller's pointer keeps the favourite readable for the event after its removal.
        logFavoriteEvent(favorite, false);
    }
    if (completion)
        completion(true, {});
}
