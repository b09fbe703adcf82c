#include "MZRAllFavoritesCollectionViewController.h"

#include "MZRBackendService.h"
#include "MZRFavorites.h"
#include "MZRInspirationModuleReviews.h"

#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

MZRAllFavoritesCollectionViewController* MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(
    const QString& title, quint64 favoritesType, platform::ui::NavigationController* navigationController)
{
    if (!navigationController)
        return nullptr;
    MZRAllFavoritesCollectionViewController* page = collectionViewControllerWithInspirationLayout();
    page->setTitle(title);
    page->setFavoriteType(favoritesType);
    navigationController->pushViewController(page, true);
    return page;
}

MZRAllFavoritesCollectionViewController* MZRAllFavoritesCollectionViewController::collectionViewControllerWithInspirationLayout()
{
    return new MZRAllFavoritesCollectionViewController(std::make_shared<MZRCollectionViewInspirationLayout>());
}

MZRAllFavoritesCollectionViewController::MZRAllFavoritesCollectionViewController(
    std::shared_ptr<MZRCollectionViewInspirationLayout> layout, QObject* parent)
    : MZRInspirationCollectionViewController(std::move(layout), parent)
{
}

void MZRAllFavoritesCollectionViewController::setFavoriteType(quint64 type)
{
    m_favoriteType = type;
    m_favorites = MZRFavorites().mzr_favoritesOfType(type);
    m_favoritesDate = MZRFavorites().mzr_lastFavoritesModificationDate();
    m_favoritesRead = true;
    m_favoritesModules.clear();
    m_modulesBuilt = false;
}

void MZRAllFavoritesCollectionViewController::viewDidLoad()
{
    MZRInspirationCollectionViewController::viewDidLoad();
    collectionView()->setContentInset(QMarginsF(0, 10.0, 0, 0));
    // Opened from a filled page, after the set-up: start as after a good one.
    MZRInspirationCollectionViewController::updateViewAfterLoadingWithNotification(platform::Notification());
}

MZRInspirationCollectionViewController::ModuleList MZRAllFavoritesCollectionViewController::bookInspirationModules() const
{
    if (m_modulesBuilt)
        return m_favoritesModules;
    ModuleList modules;
    modules.reserve(m_favorites.size());
    for (const std::shared_ptr<MZRFavorite>& favorite : m_favorites) {
        switch (favorite->type()) {
        case MZRFavoriteTypeBookseller: {
            auto module = std::make_shared<MZRInspirationModuleReviews>();
            module->setReviewerId(favorite->parameter());
            module->setTitle(favorite->title());
            // As the configuration names its favourite booksellers: a failed load then
            // shows the not-found cell instead of a spinner.
            module->setIdentifier(kMZRInspirationModuleIdentifierFavoriteBookseller);
            module->setType(MZRInspirationModuleTypeFavoriteBookseller);
            modules.push_back(module);
            break;
        }
        case MZRFavoriteTypeCategory: {
            auto module = MZRInspirationModule::mzr_objectWithJSONDictionary(favorite->inspirationDictionaryRepresentation());
            module->setType(MZRInspirationModuleTypeArticles);
            modules.push_back(module);
            break;
        }
        default:
            // No module for a kind the page cannot show.
            break;
        }
    }
    m_favoritesModules = std::move(modules);
    m_modulesBuilt = true;
    return m_favoritesModules;
}

void MZRAllFavoritesCollectionViewController::rebuildModulesIfFavoritesChanged()
{
    const QDateTime modified = MZRFavorites().mzr_lastFavoritesModificationDate();
    if (m_favoritesRead && m_modulesBuilt && modified == m_favoritesDate)
        return;
    setFavoriteType(m_favoriteType);
    // New modules: the content and the loads of the old ones belong to nothing shown.
    MZRInspirationCollectionViewController::updateViewAfterLoadingWithNotification(platform::Notification());
}

void MZRAllFavoritesCollectionViewController::resetInspirationData()
{
    // Unchanged favourites keep their modules and content: no request on a return.
    // The page's own reset would reload the books configuration when the favourites
    // changed; this page does not show it, so only its modules are made anew.
    rebuildModulesIfFavoritesChanged();
    reloadData();
    loadUnloadedData();
}

void MZRAllFavoritesCollectionViewController::showFloatingAlertForLoginState()
{
    if (MZRBackendService::isUserAuthenticated())
        MZRInspirationCollectionViewController::showFloatingAlertForLoginState();
}

void MZRAllFavoritesCollectionViewController::updateViewAfterLoadingWithNotification(const platform::Notification&)
{
}

void MZRAllFavoritesCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    MZRInspirationCollectionViewController::setViewContentInsetWithProposedInsets(insets);
    platform::ui::CollectionView* collection = collectionView();
    QMarginsF inset = collection->contentInset();
    const double top = inset.top();
    inset.setTop(top + 10.0);
    collection->setContentInset(inset);
    if (collection->contentOffset().y() == -top)
        collection->setContentOffset(QPointF(0, -inset.top()));
}
