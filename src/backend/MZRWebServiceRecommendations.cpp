// Recommendations, the linked-works tree, PayBack points, the loyalty card and the
// bookseller community: the REST client's calls.
#include "MZRWebService.h"

#include "MZRArchivedUserSettings.h"
#include "MZRPagingInfo.h"
#include "MZRServiceURL.h"
#include "MZRShopArticle.h"
#include "MZRUserProfile.h"
#include "MZRWZWLink.h"

#include <QJsonArray>

#include <map>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

const QString kRecommendationService = QStringLiteral("restRecommendationServiceURL");
// The backend keeps recommendations per session but has no use for ours.
const QString kSessionId = QStringLiteral("123");

// Ids go out as plain decimal digits, with no grouping or exponent, whatever type the variant
// holds.
QString decimalText(const QVariant& number) { return QString::number(mzr_number::integerValue(number)); }

// Hands the answer on unparsed and drops the HTTP response, so callers cannot see the status. An
// empty completion is allowed.
MZRWebServiceCompletion passJSON(MZRJSONCompletion completion)
{
    return [completion = std::move(completion)](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
        if (completion)
            completion(answer, error);
    };
}

// One position of a PayBack request: one unit of the article at its price.
QVariantMap paybackPosition(const MZRShopArticle& article)
{
    // Whole cents as the prices arrived; a product of a float would send 1998.9999999999998.
    const qint64 cents = article.currentPriceCents().value_or(0);
    // With the quantity fixed at 1, the single amount and the total are the same: a price of 19.99
    // is sent as 1999 in both. An article without a price is sent with 0.
    QVariantMap position{{QStringLiteral("id"), 1},
                         {QStringLiteral("artikelnummer"), decimalText(article.artikelId())},
                         {QStringLiteral("menge"), 1},
                         {QStringLiteral("betrag"), cents},
                         {QStringLiteral("betragGesamt"), cents},
                         {QStringLiteral("preisbindung"), article.priceFixing()}};
    // The shop id is left out when the article has none, instead of being sent as a number that
    // names no shop.
    if (article.shopID().isValid())
        position.insert(QStringLiteral("shopId"), decimalText(article.shopID()));
    return position;
}

} // namespace

void MZRWebService::recosForArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, int page, int pageSize,
                                     MZRRecommendationsCompletion completion)
{
    // Without articles there is nothing to base recommendations on. The completion gets empty
    // results and no error before this method returns.
    if (articles.empty()) {
        if (completion)
            completion({}, nullptr, {}, {});
        return;
    }
    QStringList ids;
    for (const auto& article : articles)
        ids << decimalText(article->artikelId());
    // All articles go into one request: 12 and 34 become "12,34", and the answer's groups are for
    // them together.
    const QVariantMap parameters{{QStringLiteral("artikelId"), ids.join(u',')},
                                 {QStringLiteral("sessionId"), kSessionId},
                                 {QStringLiteral("artikelProSeite"), QString::number(pageSize)},
                                 {QStringLiteral("seite"), QString::number(page)}};
    const QUrl url = mzr_URLByAppendingPathSegment(mzr_serviceURL(kRecommendationService), QStringLiteral("mzr-wzwempfehlungen"));
    performGET(url, parameters, false, [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
        // Without a receiver the answer is not parsed at all.
        if (!completion)
            return;
        // These stay empty, and the paging info null, when the answer is no object. The completion
        // then gets them with the error, so it must test the paging info before using it.
        MZRRecommendationGroups groups;
        std::shared_ptr<MZRPagingInfo> pagingInfo;
        std::vector<std::shared_ptr<MZRWZWLink>> links;
        if (answer.isObject()) {
            const QJsonObject object = answer.toObject();
            pagingInfo = MZRPagingInfo::pagingInfoWithSortimentPagingDictionary(object.value(QLatin1String("paginierung")).toObject());
            const QJsonObject answerGroups = object.value(QLatin1String("gruppen")).toObject();
            std::map<QString, qint64> totals;
            // Both maps get the same keys. The total is the backend's count over all pages, not
            // the length of the list: a page of 10 articles can belong to a group of 57.
            for (auto it = answerGroups.begin(); it != answerGroups.end(); ++it) {
                const QJsonObject group = it.value().toObject();
                groups[it.key()] = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(group.value(QLatin1String("artikelliste")).toArray());
                totals[it.key()] = mzr_number::integerValue(mzr_number::fromJSON(group.value(QLatin1String("gesamtanzahlArtikel"))));
            }
            // The list is the recommendations' group ("empfehlungen", else the first by
            // name, as the screens take it): a group beside it ("aehnlich") is never shown,
            // and its count made pagers and panels offer places no article came to.
            if (!totals.empty()) {
                // With the totals aehnlich 40 and empfehlungen 12 the pager gets 12; with aehnlich
                // alone it gets 40. std::map is sorted by key, so begin() is the first name in
                // order. If there are no groups, the total from "paginierung" stays.
                const auto listed = totals.find(QStringLiteral("empfehlungen"));
                pagingInfo->setTotalNumberOfItems((listed != totals.end() ? listed : totals.begin())->second);
            }
            // The links stand beside the groups in the answer, so they are read even when no group
            // came.
            links = MZRWZWLink::mzr_arrayOfObjectsWithJSONArray(object.value(QLatin1String("wzWEmpfehlungen")).toArray());
        }
        completion(groups, pagingInfo, links, error);
    });
}

void MZRWebService::morvinNextLinkedArticlesForArticle(const std::shared_ptr<MZRShopArticle>& article, int page,
                                                       int pageSize, MZRJSONCompletion completion)
{
    MZR_PARAMETER_ASSERT(article, "article");
    if (!article) {
        if (completion)
            completion(QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    // An article without a work id is still asked for: the parameter is sent with an empty value.
    const QVariantMap parameters{{QStringLiteral("werkId"), article->werkId().isValid() ? decimalText(article->werkId()) : QString()},
                                 {QStringLiteral("sessionId"), kSessionId},
                                 {QStringLiteral("artikelProSeite"), QString::number(pageSize)},
                                 {QStringLiteral("seite"), QString::number(page)}};
    const QUrl url = mzr_URLByAppendingPathSegment(mzr_serviceURL(kRecommendationService), QStringLiteral("mzr-wzwempfehlungsbaum"));
    // The tree goes to the caller as raw JSON, unlike the groups of recosForArticles, which are
    // turned into articles here.
    performGET(url, parameters, false, passJSON(std::move(completion)));
}

void MZRWebService::paybackForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRJSONCompletion completion)
{
    MZR_PARAMETER_ASSERT(article, "article");
    // The caller gets an undefined answer and no error, so no error alone does not mean that there
    // are points.
    if (!article) {
        if (completion)
            completion(QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    // The service takes a list of positions, but one article is asked for at a time, so the
    // position's id can always be 1.
    QVariantMap body{{QStringLiteral("source"), QStringLiteral("ARTIKELDETAILSEITE")},
                     {QStringLiteral("artikelPositions"), QVariantList{paybackPosition(*article)}}};
    // The points service expects the customer number on this anonymous request.
    if (const auto profile = MZRArchivedUserSettings().userProfile(); profile && !profile->userId().isEmpty())
        body.insert(QStringLiteral("kundennummer"), profile->userId());
    // The request is sent without the login even when a stored profile adds its customer number.
    // Without a profile or user id, that field is absent from the body.
    performPOST(mzr_serviceURL(QStringLiteral("restPaybackPointsURL")), body, {}, false, passJSON(std::move(completion)));
}

void MZRWebService::userBonuscardCompletion(MZRJSONCompletion completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restBonuscardServiceURL")), {}, true,
               [completion](const QJsonValue& answer, const HTTPURLResponse& response, const Error& error) {
                   if (!completion)
                       return;
                   // No card is no failure.
                   const bool noCard = answer.isUndefined() && error && response.statusCode() == 404;
                   // After a 404 without a body, the caller gets an undefined answer and no error,
                   // which is how it recognises a user without a card. A 404 with a JSON body, or
                   // another failure such as a 500, keeps its error.
                   completion(answer, noCard ? Error() : error);
               });
}

void MZRWebService::dovavurazuProfileWithCompletion(MZRJSONCompletion completion)
{
    // This is the same resource that nameOfBooksellerCompletion reads; here the whole answer is
    // handed on, not just the name.
    performGET(mzr_serviceURL(QStringLiteral("restDovavurazuProfileURL")), {}, true, passJSON(std::move(completion)));
}

void MZRWebService::searchDovavurazuWithTerm(const QString& term, MZRJSONCompletion completion)
{
    // The search runs without a login, unlike the profile. The term is passed as given, even when
    // it is empty.
    performGET(mzr_serviceURL(QStringLiteral("restDovavurazuSearchURL")), {{QStringLiteral("q"), term}}, false,
               passJSON(std::move(completion)));
}
