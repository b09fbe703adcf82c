#include "MZRBooksellerCollectionViewDataSource_iPad.h"

#include "MZRBackendService.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerReadingCopyCollectionViewDataSource.h"

#include "foundation/MainQueue.h"
#include "ui/CollectionReusableView.h"
#include "ui/CollectionView.h"

using platform::ui::CollectionView;

void MZRBooksellerCollectionViewDataSource_iPad::loadNextPage(LoadMoreCompletionHandler completion)
{
    // The answer goes through the base's completion, which drops it when a reset or another
    // list came in between: a slow answer of an earlier segment never joins the shown list.
    auto done = [completion](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
        completion(MZRBooksellerReadingCopyCollectionViewDataSource::itemsOfArticles(articles), error);
    };
    switch (m_loadingSource) {
    case 0:
        MZRBackendService::readingCopysOfBooksellerCompletion(done);
        return;
    case 1:
    case 2:
        MZRBackendService::reviewsOfBooksellerWithState(static_cast<quint32>(m_loadingSource - 1), done);
        return;
    default:
        // No such list: an empty one, so the load ends.
        platform::dispatchMainAsync([completion] { completion({}, {}); });
        return;
    }
}

platform::ui::CollectionReusableView* MZRBooksellerCollectionViewDataSource_iPad::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    if (kind != CollectionView::elementKindSectionHeader || indexPath.section() != 0)
        return MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
    platform::ui::CollectionReusableView* header =
        collectionView.dequeueReusableSupplementaryViewOfKind(kind, kFirstSectionReuseIdentifier, indexPath);
    if (header && m_firstSectionHeader && m_firstSectionHeader->superview() != header) {
        m_firstSectionHeader->removeFromSuperview();
        header->addSubview(m_firstSectionHeader);
        m_firstSectionHeader->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        m_firstSectionHeader->setFrame(header->bounds());
    }
    return header;
}
