// Article records for the screens and the model.
#include "MZRBackendService.h"
#include "MZRBootstrapGuard.h"

#include "MZRModelEnvironment.h"
#include "MZRWebService.h"

// Hands article lookups by article id, work id or EAN to the REST client, moving each completion
// along. The EAN lookup and the full update of one article first ask a bootstrap guard; when it
// returns true, no request is sent and the error reaches the caller through the callback given to
// the guard. installArticleMetaDataProvider registers the lookup by article id with
// MZRModelEnvironment, so the model can use it without calling this class.
void MZRBackendService::listMetaDataOfArticlesWithIDs(const QStringList& articleIds, ArticlesCompletion completion)
{
    MZRWebService::listMetaDataOfArticlesWithIds(articleIds, std::move(completion));
}

void MZRBackendService::listMetaDataOfArticlesWithWorkIds(const QStringList& workIds, ArticlesCompletion completion)
{
    MZRWebService::listMetaDataOfArticlesWithWorkIds(workIds, std::move(completion));
}

void MZRBackendService::fullMetaDataOfArticlesWithEANs(const QStringList& articleEANs, ArticlesCompletion completion)
{
    // Unasked, a code would read as one the shop does not know.
    if (mzr_failedWithoutBootstrap(QStringLiteral("article services"), [completion](const platform::Error& error) {
            // The callback holds a copy of the completion, because the request below still needs
            // the original when the guard lets the call through.
            if (completion)
                completion({}, error);
        }))
        return;
    MZRWebService::fullMetaDataOfArticlesWithEANs(articleEANs, std::move(completion));
}

void MZRBackendService::updateArticleWithFullMetaData(
    const std::shared_ptr<MZRShopArticle>& article,
    std::function<void(const std::shared_ptr<MZRShopArticle>&, const platform::Error&, bool)> completion)
{
    // Unasked, the article would read as one that does not exist.
    if (mzr_failedWithoutBootstrap(QStringLiteral("article services"), [article, completion](const platform::Error& error) {
            // The caller gets its own article back unchanged, with false as the last value.
            if (completion)
                completion(article, error, false);
        }))
        return;
    MZRWebService::updateArticleWithFullMetaData(article, std::move(completion));
}

void MZRBackendService::installArticleMetaDataProvider()
{
    MZRModelEnvironment::setListMetaDataProvider(
        [](const QStringList& articleIds, MZRModelEnvironment::ArticlesCompletion completion) {
            listMetaDataOfArticlesWithIDs(articleIds, std::move(completion));
        });
}
