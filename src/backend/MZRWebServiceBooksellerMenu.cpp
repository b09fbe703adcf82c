// The bookseller menu's calls of the REST client: the community profile's name, the
// bookseller's review lists and reading copies, and ordering a reading copy.
#include "MZRWebService.h"

#include "MZRServiceURL.h"
#include "MZRShopArticle.h"

#include <QJsonArray>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

// The delivery service's resource for the article's work; empty when it has no work id.
QUrl deliveryURL(const MZRShopArticle& article, const QString& action)
{
    if (!article.werkId().isValid())
        return {};
    // For work 42 and the action "ausliefern" the service's URL gets the segments 42 and
    // ausliefern, in this order.
    const QUrl work = mzr_URLByAppendingPathSegment(mzr_serviceURL(QStringLiteral("restDovavurazuDeliveryURL")),
                                                    QString::number(mzr_number::integerValue(article.werkId())));
    return mzr_URLByAppendingPathSegment(work, action);
}

} // namespace

void MZRWebService::nameOfBooksellerCompletion(std::function<void(const QString&, const Error&)> completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restDovavurazuProfileURL")), {}, true,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   // Without an object in the answer, toObject() is empty and so is the name. The
                   // completion runs all the same, and the error tells a failed call from a
                   // profile that has no name.
                   if (completion)
                       completion(answer.toObject().value(QLatin1String("name")).toString(), error);
               });
}

void MZRWebService::reviewsOfBooksellerWithState(quint32 state, MZRShopArticlesCompletion completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restDovavurazuReviewsURL")), {{QStringLiteral("filter"), QString::number(state)}},
               true, articleParseBlockWithCompletionHandler(std::move(completion)));
}

void MZRWebService::readingCopysOfBooksellerCompletion(MZRShopArticlesCompletion completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restDovavurazuCopiesURL")), {}, true,
               articleParseBlockWithCompletionHandler(std::move(completion)));
}

void MZRWebService::deliverReadingCopyForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRSuccessCompletion completion)
{
    // The condition is tested again below, so that the call still ends with false and no request
    // if execution goes on past the assertion.
    MZR_PARAMETER_ASSERT(article && article->werkId().isValid(), "article.werkId");
    if (!article || !article->werkId().isValid()) {
        if (completion)
            completion(false, {});
        return;
    }
    // Ordering a copy is not repeated: a lost answer must not order a second one.
    performPUT(deliveryURL(*article, QStringLiteral("ausliefern")), QVariant(), {}, true,
               [completion](const QJsonValue&, const HTTPURLResponse& response, const Error& error) {
                   // Exactly 200 counts as ordered; any other status, even another 2xx, is
                   // reported as false.
                   if (completion)
                       completion(response.statusCode() == 200, error);
               },
               MZRRetryPolicy::Never);
}

void MZRWebService::checkIfIsEligibleForReadingCopyForArticle(
    const std::shared_ptr<MZRShopArticle>& article, std::function<void(bool, const QString&, const Error&)> completion)
{
    // An article without a work id is an ordinary case here, so nothing is asserted. The
    // completion runs before this method returns, with "not eligible", no reason and no error.
    if (!article || !article->werkId().isValid()) {
        if (completion)
            completion(false, QString(), {});
        return;
    }
    performGET(deliveryURL(*article, QStringLiteral("auslieferbar")), {}, true,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   if (!completion)
                       return;
                   // Each missing level turns into an empty object, so an incomplete answer reads
                   // as not eligible with an empty reason. Callers need the error to tell a
                   // refusal from a failed request.
                   const QJsonObject payload = answer.toObject().value(QLatin1String("payload")).toObject();
                   completion(payload.value(QLatin1String("verfuegbar")).toBool(),
                              payload.value(QLatin1String("begruendung")).toString(), error);
               });
}

MZRWebServiceCompletion MZRWebService::articleParseBlockWithCompletionHandler(MZRShopArticlesCompletion completion)
{
    // The backend's lists carry only records with work ids, so a second request fetches the
    // articles. The handler captures the completion but not the client, and hands it on to that
    // lookup, which then answers the caller.
    return [completion = std::move(completion)](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
        // An undefined answer ends here with the request's own error. An empty array goes on to
        // the lookup with no ids.
        if (answer.isUndefined()) {
            if (completion)
                completion({}, error);
            return;
        }
        QStringList workIds;
        for (const QJsonValue& record : answer.toArray()) {
            const QJsonValue workId = record.toObject().value(QLatin1String("werkId"));
            // Records without a work id are skipped. The others keep the backend's order, and
            // duplicates stay in the list.
            if (!workId.isUndefined() && !workId.isNull())
                workIds << mzr_descriptionOfJSONValue(workId);
        }
        listMetaDataOfArticlesWithWorkIds(workIds, completion);
    };
}
