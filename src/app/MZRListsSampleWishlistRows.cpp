#include "MZRListsSampleWishlistRows.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserSettings.h"
#include "MZRWishlistArticleCollectionViewController.h"

#include "foundation/LocalizedStrings.h"

#include <QPointer>

namespace {

// The sample store of the local backend.
const QString kSampleStoreId = QStringLiteral("4711");
// Two books (one limited, one not available in the sample store) and an e-book.
const QStringList kSampleArticleIds{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")};

} // namespace

MZRListsSampleWishlistRows::MZRListsSampleWishlistRows(QObject* parent) : MZRWishlistViewController(parent)
{
    setTitle(QStringLiteral("Wish list rows"));
    // Before the grid is made, which takes the layout from the setting.
    MZRUserSettings().setLayoutMode(1);
}

void MZRListsSampleWishlistRows::viewDidLoad()
{
    MZRWishlistViewController::viewDidLoad();
    QPointer<MZRListsSampleWishlistRows> self(this);
    if (!MZRStoreInfo::selectedStore()) {
        ++m_pendingLoads;
        MZRBackendService::storeInformationForStoreId(kSampleStoreId, [self](const std::shared_ptr<MZRStoreInfo>& store,
                                                                            const platform::Error&) {
            if (store)
                MZRArchivedUserSettings().setSelectedTemporaryStore(store);
            if (self)
                self->loadEnded();
        });
    }
    if (MZRArticleList::defaultWishlist().contentCount() == 0) {
        ++m_pendingLoads;
        MZRBackendService::listMetaDataOfArticlesWithIDs(
            kSampleArticleIds, [self](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error&) {
                if (!articles.empty())
                    MZRArticleList::defaultWishlist().setArticles(articles);
                if (self)
                    self->loadEnded();
            });
    }
}

void MZRListsSampleWishlistRows::loadEnded()
{
    if (--m_pendingLoads > 0)
        return;
    // The rows again, with the store and the articles that came.
    wishlistCollectionViewController()->reloadData();
    if (!MZRWishlistViewController::isLoadingFirstContent())
        firstLoadDidFinish();
}
