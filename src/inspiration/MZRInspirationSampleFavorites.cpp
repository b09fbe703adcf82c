/*
 * Registers four sample screens by name: two pages of favourites and two removal notices. Each
 * registration stores a factory, so favourites are added and controllers built only when a factory
 * runs, not when registerScreens() does. The favourites pages go through allFavorites(), which
 * fills the favourites before creating the page; the notices take a single favourite directly.
 */
#include "MZRInspirationSampleFavorites.h"

#include "MZRAllFavoritesCollectionViewController.h"
#include "MZRFavorites.h"
#include "MZRFirstLoadReporting.h"
#include "MZRRemoveFavoriteViewController.h"
#include "MZRSampleScreenRegistry.h"

#include "foundation/LocalizedStrings.h"
#include "net/Reachability.h"

namespace {

// The page reports its first fill, so that a screenshot shows the favourites' content.
class SampleAllFavorites : public MZRAllFavoritesCollectionViewController, public MZRFirstLoadReporting {
public:
    SampleAllFavorites()
        : MZRAllFavoritesCollectionViewController(std::make_shared<MZRCollectionViewInspirationLayout>())
    {
        // The base page's loadingSettled signal is passed on as the first-load report; with this
        // as context, the connection ends with the page.
        connect(this, &MZRInspirationCollectionViewController::loadingSettled, this, [this] { firstLoadDidFinish(); });
    }

    bool isLoadingFirstContent() const override
    {
        // The cast lets this const override call isSettled(). It is well defined because
        // allFavorites() creates the page as a non-const object.
        return !const_cast<SampleAllFavorites*>(this)->isSettled();
    }
};

// Adds the samples to the favourites, then builds a page for one type. The page is handed the type
// but not the list, so the samples must be added first. Each run adds its samples again, and
// nothing here removes earlier ones.
platform::ui::ViewController* allFavorites(quint64 type, const MZRFavoriteList& samples)
{
    // Oldest first: the stored list is newest first, so the first sample leads.
    MZRFavorites favorites;
    // Samples 101, 102, 999999 are added as 999999, 102, 101, so 101 is the newest and comes
    // first.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
        favorites.mzr_addFavorite(*it);
    auto* page = new SampleAllFavorites;
    // Any type other than bookseller gets the categories title.
    page->setTitle(platform::localizedString(type == MZRFavoriteTypeBookseller ? QStringLiteral("inspiration_my_favorite_booksellers")
                                                                               : QStringLiteral("inspiration_my_favorite_categories")));
    page->setFavoriteType(type);
    return page;
}

// The id is passed as a string after the title in favoriteWithType(), the reverse of this helper's
// own parameter order.
std::shared_ptr<MZRFavorite> category(const QString& id, const QString& title)
{
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, title, 6, id);
}

std::shared_ptr<MZRFavorite> bookseller(const QString& id, const QString& title)
{
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, title, 6, id);
}

} // namespace

void MZRInspirationSampleFavorites::registerScreens()
{
    // The name is the key under which the screen is registered, so renaming it breaks whoever asks
    // for it by the old one.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleAllFavorites"), [] {
        return allFavorites(MZRFavoriteTypeCategory,
                            {category(QStringLiteral("101"), QStringLiteral("Romane")),
                             category(QStringLiteral("102"), QStringLiteral("Krimis & Thriller")),
                             category(QStringLiteral("999999"), QStringLiteral("Verschwunden"))});
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleAllFavoriteBooksellers"), [] {
        return allFavorites(MZRFavoriteTypeBookseller, {bookseller(QStringLiteral("77"), QStringLiteral("Petra Sommerfeld")),
                                                        bookseller(QStringLiteral("42"), QStringLiteral("Anna Buch"))});
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleRemoveFavorite"), [] {
        return MZRRemoveFavoriteViewController::controllerWithFavorite(bookseller(QStringLiteral("42"), QStringLiteral("Anna Buch")));
    });
    // As without a network: the notice cannot tell and offers no deletion.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleRemoveFavoriteOffline"), [] {
        // The shared reachability is replaced before the controller is created, so the notice
        // finds the fixed status from its start. The replacement is not undone here: screens
        // opened later in the same run that read the shared object see NotReachable too.
        platform::net::Reachability::setShared(platform::net::Reachability::fixed(platform::net::Reachability::Status::NotReachable));
        return MZRRemoveFavoriteViewController::controllerWithFavorite(bookseller(QStringLiteral("42"), QStringLiteral("Anna Buch")));
    });
}
