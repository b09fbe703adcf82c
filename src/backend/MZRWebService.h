#pragma once

#include "foundation/Error.h"
#include "net/HTTPURLResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class MZRArticleReview;
class MZRPagingInfo;
class MZRReviewer;
class MZRShopArticle;

inline const QString kMZRWebServiceErrorDomain = QStringLiteral("kMZRWebServiceErrorDomain");

// The decoded JSON (undefined when there was none), the answer (null when none came) and
// the error (null on success). Always called on the main queue, never within the call.
using MZRWebServiceCompletion =
    std::function<void(const QJsonValue& responseObject, const platform::net::HTTPURLResponse& response,
                       const platform::Error& error)>;

// Whether a failed attempt may be sent once more. Requests that change data on the
// server are not repeated unless the service is known to be idempotent.
enum class MZRRetryPolicy {
    Default,    // GET only
    Idempotent, // also this request's method
    Never,
};

// The REST client: every call to the backend goes through this one pipeline, with the
// fixed header fields, the bearer token when asked, one automatic resend of a failed
// GET after 2 seconds, and the token refresh or login on HTTP 401.
class MZRWebService {
public:
    MZRWebService() = delete;

    static void performGET(const QUrl& url, const QVariantMap& parameters, bool authenticated,
                           MZRWebServiceCompletion completion);
    static void performPUT(const QUrl& url, const QVariant& parameters, const QVariantMap& header, bool authenticated,
                           MZRWebServiceCompletion completion, MZRRetryPolicy retry = MZRRetryPolicy::Default);
    static void performPOST(const QUrl& url, const QVariant& parameters, const QVariantMap& header, bool authenticated,
                            MZRWebServiceCompletion completion);
    static void performDELETE(const QUrl& url, const QVariantMap& parameters, bool authenticated,
                              MZRWebServiceCompletion completion);
    static void performRequest(const QString& method, const QString& url, const QVariant& parameters,
                               const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                               MZRWebServiceCompletion completion, MZRRetryPolicy retry = MZRRetryPolicy::Default);

    // The six fields every request carries, made once per process.
    static const QList<QPair<QByteArray, QByteArray>>& defaultHeaderFields();

    // The number of requests in flight; the activity indicator shows while it is above 0.
    static void setNetworkActivityIndicatorVisible(bool visible);
    static qint64 networkActivityCount();

    static bool isInternetAvailable();
    static bool isUsingWiFi();

    // Fields every later request carries (until removed); names of the client's own
    // fields are not replaced.
    static void addRequestHeaderFields(const QVariantMap& fields);
    static void removeRequestHeaderFields(const QVariantMap& fields);

    // The bootstrap document of the selected backend environment. A fetch that yields no
    // document (no URL, an answer that is no object) fails.
    static void bootstrapWithCompletion(std::function<void(const QJsonObject& document, const platform::Error& error)> completion);
    // The bundled debug document ("bootstrap_debug_fallback.json"); empty when not bundled.
    static QJsonObject loadFallbackBootstrap();
    static unsigned selectedBackendEnvironment();

    // --- reviews and reviewers
    using ObjectCompletion = std::function<void(const QJsonValue& responseObject, const platform::Error& error)>;
    using ReviewsCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRArticleReview>>& reviews, const platform::Error& error)>;
    using ReviewsPageCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRArticleReview>>& reviews,
                           const std::shared_ptr<MZRPagingInfo>& pagingInfo, const platform::Error& error)>;
    using ReviewersCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRReviewer>>& reviewers, const platform::Error& error)>;
    using SuccessCompletion = std::function<void(bool success, const platform::Error& error)>;

    // Up to 50 reviews; of the work when the article names one.
    static void reviewsForArticle(const std::shared_ptr<MZRShopArticle>& article, ReviewsCompletion completion);
    // The reviewer object with a page of the reviewer's newest reviews.
    static void reviewerAndReviewsWithReviewerId(const QString& reviewerId, qint64 page, qint64 itemsPerPage,
                                                 ObjectCompletion completion);
    // 30 reviews a page; the paging's item count is the reviewer's total.
    static void reviewsOfReviewer(const std::shared_ptr<MZRReviewer>& reviewer, qint64 page,
                                  ReviewsPageCompletion completion);
    static void topBooksellersWithCompletion(ReviewersCompletion completion);
    static void reviewerProfileWithUserId(const QString& userId, ObjectCompletion completion);
    // Authenticated; the rating in whole stars.
    static void sendReviewForArticleId(const QVariant& articleId, const QString& title, const QString& text,
                                       qint64 rating, SuccessCompletion completion);
    // The module's URL text already holds a query; the page is appended to it.
    static void booksellerReviewsWithURL(const QString& url, qint64 page, ObjectCompletion completion);

    // --- the account's cart and wish list
    // Success is status 200 only. An empty article list completes at once, without a
    // request, with no success.
    using ArticleList = std::vector<std::shared_ptr<MZRShopArticle>>;
    using CartChangeCompletion =
        std::function<void(bool success, const QJsonValue& responseObject, const platform::Error& error)>;
    using ArticlesCompletion = std::function<void(const ArticleList& articles, const platform::Error& error)>;

    static void addArticlesToShoppingCart(const ArticleList& articles, CartChangeCompletion completion);
    static void deleteArticlesFromShoppingCart(const ArticleList& articles, SuccessCompletion completion);
    // Authenticated only while logged in.
    static void shoppingCartWithCompletion(ObjectCompletion completion);
    // The server cart of a logged-out user, for the cart web page; the answer names its "url".
    static void addArticlesToAnonymousShoppingCart(const ArticleList& articles, ObjectCompletion completion);
    static void addArticlesToWishlist(const ArticleList& articles, SuccessCompletion completion);
    static void deleteArticlesFromWishlist(const ArticleList& articles, SuccessCompletion completion);
    static void wishlistWithCompletion(ObjectCompletion completion);
    static void wishlistArticlesWithCompletion(ArticlesCompletion completion);

    // --- inspiration
    // Configuration identifier -> module array; not authenticated.
    static void inspirationConfigurationsWithCompletion(ObjectCompletion completion);

    // Null below status 400; otherwise an error of kMZRWebServiceErrorDomain with the
    // status as code and the body (UTF-8) as description.
    static platform::Error errorFromResponse(const platform::net::HTTPURLResponse& response, const QByteArray& data);
};
