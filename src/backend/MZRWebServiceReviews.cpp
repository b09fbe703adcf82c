// The REST calls of reviews and reviewers.
#include "MZRWebService.h"

#include "MZRArticleReview.h"
#include "MZRConfiguration.h"
#include "MZRJSONMapping.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRServiceURL.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "net/URLError.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {

// Each component becomes a path segment of its own, so {"artikel", "42"} makes the path end in
// artikel/42. An empty result means there is no address to ask, which sendReviewForArticleId tests
// for before it posts.
QUrl serviceURL(const QString& key, const QStringList& components)
{
    return mzr_URLByAppendingPathSegments(mzr_serviceURL(key), components);
}

// Text goes through unchanged, so "007" keeps its zeros; anything else, an invalid variant
// included, is read as an integer and printed in decimal.
QString idText(const QVariant& id)
{
    return id.metaType().id() == QMetaType::QString ? id.toString() : QString::number(mzr_number::integerValue(id));
}

QVariantMap reviewerPageParameters(qint64 page, qint64 itemsPerPage)
{
    return {{QStringLiteral("seite"), QString::number(page)},
            {QStringLiteral("seitenAnzahl"), QString::number(itemsPerPage)},
            {QStringLiteral("sortiertNach"), QStringLiteral("NEUESTE")},
            {QStringLiteral("ohneDubletten"), QStringLiteral("true")}};
}

void reportMissing(const char* where, const char* what)
{
    // Stops a build that has asserts enabled. Where they are compiled out this does nothing, so
    // each caller still has to answer its completion and return after calling here.
    Q_ASSERT_X(false, where, qPrintable(QStringLiteral("Invalid parameter not satisfying: %1").arg(QLatin1String(what))));
    // With the assert compiled out, both parameters would be unused and draw warnings.
    Q_UNUSED(where);
    Q_UNUSED(what);
}

} // namespace

void MZRWebService::reviewsForArticle(const std::shared_ptr<MZRShopArticle>& article, ReviewsCompletion completion)
{
    // The callback runs before this method returns here, with an empty list and no error.
    if (!article) {
        reportMissing("reviewsForArticle", "article");
        if (completion)
            completion({}, {});
        return;
    }
    // An article with a valid werkId is asked through a separate service whose path carries both
    // ids, for example artikel/12/werk/7; without one the path stops after the article id.
    const QUrl url = article->werkId().isValid()
        ? serviceURL(QStringLiteral("restWerkReviewsServiceURL"),
                     {QStringLiteral("artikel"), idText(article->artikelId()), QStringLiteral("werk"), idText(article->werkId())})
        : serviceURL(QStringLiteral("restReviewsServiceURL"), {QStringLiteral("artikel"), idText(article->artikelId())});
    performGET(url, {{QStringLiteral("seitenAnzahl"), QStringLiteral("50")}}, false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (!completion)
                       return;
                   // toObject() and toArray() turn an absent or wrongly typed value into an empty
                   // one, so an answer without the array gives an empty list beside whatever error
                   // there is, with no branch of its own.
                   completion(MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(
                                  object.toObject().value(QLatin1String("bewertungen")).toArray()),
                              error);
               });
}

// Hands the JSON on unparsed; reviewsOfReviewer builds on this call and takes the answer apart.
void MZRWebService::reviewerAndReviewsWithReviewerId(const QString& reviewerId, qint64 page, qint64 itemsPerPage,
                                                     ObjectCompletion completion)
{
    // A null and an empty id are both refused, since the id is the last path segment. The
    // Undefined given back is what reviewsOfReviewer treats as no answer.
    if (reviewerId.isEmpty()) {
        reportMissing("reviewerAndReviewsWithReviewerId", "reviewerId");
        if (completion)
            completion(QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    performGET(serviceURL(QStringLiteral("restReviewsServiceURL"), {QStringLiteral("bewerter"), reviewerId}),
               reviewerPageParameters(page, itemsPerPage), false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(object, error);
               });
}

void MZRWebService::reviewsOfReviewer(const std::shared_ptr<MZRReviewer>& reviewer, qint64 page,
                                      ReviewsPageCompletion completion)
{
    if (!reviewer) {
        reportMissing("reviewsOfReviewer", "reviewer");
        if (completion)
            completion({}, nullptr, {});
        return;
    }
    // The page size is fixed at 30 here, so a caller working out the number of pages has to divide
    // by that: 75 reviews make 3 pages.
    reviewerAndReviewsWithReviewerId(idText(reviewer->reviewerId()), page, 30,
                                     [completion](const QJsonValue& object, const platform::Error& error) {
                                         if (!completion)
                                             return;
                                         // Covers an answer of the wrong shape as well as the
                                         // Undefined given for an empty id. Paging is null in this
                                         // case, so receivers have to test it before use.
                                         if (!object.isObject()) {
                                             completion({}, nullptr, error);
                                             return;
                                         }
                                         // The name bewertungen occurs at two levels: the outer
                                         // one is an object that holds the paging and, under the
                                         // same name again, the array of reviews.
                                         const QJsonObject reviews = object[QLatin1String("bewertungen")].toObject();
                                         auto paging = MZRPagingInfo::pagingInfoWithReviewsPagingDictionary(
                                             reviews.value(QLatin1String("paging")).toObject());
                                         // The total stands in the outer object, outside the
                                         // paging dictionary, so it has to be set once the paging
                                         // has been built.
                                         paging->setTotalNumberOfItems(mzr_number::integerValue(
                                             mzr_number::fromJSON(object[QLatin1String("anzahlBewertungen")])));
                                         completion(MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(
                                                        reviews.value(QLatin1String("bewertungen")).toArray()),
                                                    paging, error);
                                     });
}

void MZRWebService::topBooksellersWithCompletion(ReviewersCompletion completion)
{
    // Asks for 100 profiles in a single request, limited to booksellers by nurBuchhaendler; no
    // page number is sent.
    performGET(serviceURL(QStringLiteral("restReviewerServiceURL"), {QStringLiteral("top")}),
               {{QStringLiteral("seitenAnzahl"), QStringLiteral("100")}, {QStringLiteral("nurBuchhaendler"), QStringLiteral("true")}},
               false, [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(MZRReviewer::mzr_arrayOfObjectsWithJSONArray(
                                      object.toObject().value(QLatin1String("bewerterProfile")).toArray()),
                                  error);
               });
}

void MZRWebService::reviewerProfileWithUserId(const QString& userId, ObjectCompletion completion)
{
    performGET(serviceURL(QStringLiteral("restReviewerServiceURL"), {QStringLiteral("kunde"), userId}), {}, false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(object, error);
               });
}

void MZRWebService::sendReviewForArticleId(const QVariant& articleId, const QString& title, const QString& text,
                                           qint64 rating, SuccessCompletion completion)
{
    // The rating is sent as ten times its value and as text, so 4 becomes "40"; callers pass the
    // unscaled number.
    const QVariantMap body{{QStringLiteral("status"), QStringLiteral("freigabe")},
                           {QStringLiteral("bewertung"), QString::number(rating * 10)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("titel"), title}};
    const QUrl url = serviceURL(QStringLiteral("restReviewsServiceURL"), {QStringLiteral("artikel"), idText(articleId)});
    // Without the service (a tenant without it, an id that makes no path) nothing is sent:
    // a failure, not the empty success the pipeline gives a request without an address,
    // or the form would close as if the review had gone.
    if (url.isEmpty()) {
        const platform::Error error = platform::net::makeURLError(platform::net::URLErrorBadURL, url,
                                                                  QStringLiteral("no reviews service"));
        // Queued so that the callback comes after this method has returned. The completion and the
        // error are captured by copy because the locals are gone by then.
        platform::dispatchMainAsync([completion, error] {
            if (completion)
                completion(false, error);
        });
        return;
    }
    performPOST(url, body, {}, true,
                [completion](const QJsonValue&, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                    if (error) {
                        // The server's answer is logged too, as it may say why the review was
                        // refused. Description and answer go into one arg() call, which replaces
                        // both in a single pass, so a "%4" inside the description stays plain
                        // text.
                        MZR_LOG_ERROR(QStringLiteral("%1 %2: %3\n%4")
                                          .arg(error.domain())
                                          .arg(error.code())
                                          .arg(error.localizedDescription(),
                                               QString::fromUtf8(error.userInfo()
                                                                     .value(platform::net::ResponseDataErrorKey)
                                                                     .toByteArray())));
                    }
                    // Success means the absence of an error; the content of the answer is not
                    // looked at.
                    if (completion)
                        completion(!error, error);
                });
}

void MZRWebService::booksellerReviewsWithURL(const QString& url, qint64 page, ObjectCompletion completion)
{
    // The module's address comes from the server: only a trusted service is asked, and the
    // page goes into the query, whatever query or fragment the address has.
    QUrl pageURL(url, QUrl::StrictMode);
    // Empty and invalid addresses leave by the same branch as untrusted ones, so the host in the
    // log can be empty.
    if (url.isEmpty() || !pageURL.isValid() || !MZRConfiguration::defaultConfiguration().isTrustedServiceURL(pageURL)) {
        MZR_LOG_ERROR(QStringLiteral("Not sent: the reviews module's address %1 is no trusted service").arg(pageURL.host()));
        const platform::Error error = untrustedServiceURLError(pageURL);
        platform::dispatchMainAsync([completion, error] {
            if (completion)
                completion(QJsonValue(QJsonValue::Undefined), error);
        });
        return;
    }
    pageURL.setFragment(QString());
    // QUrlQuery works on a copy, so the changes below take effect with setQuery(). An address
    // ending in ?seite=3&x=1, asked for page 2, ends up with ?x=1&seite=2&ohneDubletten=true.
    QUrlQuery query(pageURL);
    // A page the address names already would come first, and be the one answered.
    query.removeAllQueryItems(QStringLiteral("seite"));
    query.removeAllQueryItems(QStringLiteral("ohneDubletten"));
    query.addQueryItem(QStringLiteral("seite"), QString::number(page));
    query.addQueryItem(QStringLiteral("ohneDubletten"), QStringLiteral("true"));
    pageURL.setQuery(query);
    // The parameter map stays empty because the query is already part of the address.
    performGET(pageURL, {}, false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(object, error);
               });
}
