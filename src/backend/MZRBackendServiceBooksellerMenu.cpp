// The bookseller menu part of the backend facade: plain forwards to the REST client.
#include "MZRBackendService.h"

// Passes the bookseller's name, review and reading copy calls to MZRWebService as they come,
// keeping no state and checking nothing, so a null article or an empty completion arrives there
// just as the caller gave it.
void MZRBackendService::nameOfBooksellerCompletion(std::function<void(const QString&, const platform::Error&)> completion)
{
    MZRWebService::nameOfBooksellerCompletion(std::move(completion));
}

void MZRBackendService::reviewsOfBooksellerWithState(quint32 state, MZRShopArticlesCompletion completion)
{
    // The state goes on as given, with no check of its range.
    MZRWebService::reviewsOfBooksellerWithState(state, std::move(completion));
}

void MZRBackendService::readingCopysOfBooksellerCompletion(MZRShopArticlesCompletion completion)
{
    MZRWebService::readingCopysOfBooksellerCompletion(std::move(completion));
}

void MZRBackendService::deliverReadingCopyForArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                     MZRSuccessCompletion completion)
{
    MZRWebService::deliverReadingCopyForArticle(article, std::move(completion));
}

void MZRBackendService::checkIfIsEligibleForReadingCopyForArticle(
    const std::shared_ptr<MZRShopArticle>& article,
    std::function<void(bool, const QString&, const platform::Error&)> completion)
{
    // The bool, the text and the error all reach the caller as the web service reports them.
    MZRWebService::checkIfIsEligibleForReadingCopyForArticle(article, std::move(completion));
}
