/*
 * Loads the reading copies in one backend call and wraps each article in a QVariant, the form in
 * which the list takes its items.
 */
#include "MZRBooksellerReadingCopyCollectionViewDataSource.h"

#include "MZRBackendService.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"

QVariantList MZRBooksellerReadingCopyCollectionViewDataSource::itemsOfArticles(
    const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    QVariantList items;
    for (const auto& article : articles)
        items.append(QVariant::fromValue(article));
    return items;
}

void MZRBooksellerReadingCopyCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    MZRBackendService::readingCopysOfBooksellerCompletion(
        [completion](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            // The conversion is static, so this callback captures the completion alone and not the
            // data source.
            completion(itemsOfArticles(articles), error);
        });
}
