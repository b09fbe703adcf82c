/*
 * Reuses the recommendations screen under a title set here and reports the first load when the
 * first notice of loaded articles arrives.
 */
#include "MZRListsSampleWishlistRecommendations.h"

#include "foundation/LocalizedStrings.h"


MZRListsSampleWishlistRecommendations::MZRListsSampleWishlistRecommendations(QObject* parent)
    : MZRMorvinNextWishlistRecommendationsViewController(parent)
{
    setTitle(platform::localizedString(QStringLiteral("webshop_detail_reco_header_title")));
}

void MZRListsSampleWishlistRecommendations::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    MZRMorvinNextWishlistRecommendationsViewController::webShopCategoryCollectionViewControllerDidLoadArticles(controller);
    // The notice can come again for later loads; the flag lets the first one through and the base
    // class still handles them all.
    if (!m_loadingFirstContent)
        return;
    m_loadingFirstContent = false;
    // The grid reloads right after this notice: the screen is finished one turn later.
    firstLoadDidFinishNextTurn();
}
