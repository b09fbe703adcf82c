#pragma once

#include "MZRErrorTypes.h"

#include "foundation/Error.h"
#include "location/Coordinate.h"
#include "net/HTTPURLResponse.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MZRPagingInfo;
class MZRShopArticle;
class MZRStoreInfo;
class MZRStoreRegionInfo;
class MZRWZWLink;
class MZRArticleReview;
class MZRReviewer;
#include <optional>

class MZRFilter;
class MZRShopCategory;
class MZRSortOption;

// Lets the one who asked give up a request: its answer is then dropped unread.
class MZRRequestCancellation {
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

inline const QString kMZRWebServiceErrorDomain = QStringLiteral("kMZRWebServiceErrorDomain");

// The decoded JSON (undefined when there was none), the answer (null when none came) and
// the error (null on success). Always called on the main queue, never within the call.
using MZRWebServiceCompletion =
    std::function<void(const QJsonValue& responseObject, const platform::net::HTTPURLResponse& response,
                       const platform::Error& error)>;

// Decoded JSON of a service (undefined when none came) and the pipeline's error.
using MZRJSONCompletion = std::function<void(const QJsonValue& json, const platform::Error& error)>;
// Lists stand for "nothing" when empty; a missing object is a null pointer.
using MZRShopArticlesCompletion =
    std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error)>;
using MZRStoresCompletion =
    std::function<void(const std::vector<std::shared_ptr<MZRStoreInfo>>& stores, const platform::Error& error)>;
using MZRStoreRegionsCompletion =
    std::function<void(const std::vector<std::shared_ptr<MZRStoreRegionInfo>>& regions, const platform::Error& error)>;
using MZRStoreCompletion = std::function<void(const std::shared_ptr<MZRStoreInfo>& store, const platform::Error& error)>;
using MZRSuccessCompletion = std::function<void(bool success, const platform::Error& error)>;
// Recommended articles per group name, in the names' order.
using MZRRecommendationGroups = std::map<QString, std::vector<std::shared_ptr<MZRShopArticle>>>;
using MZRRecommendationsCompletion
    = std::function<void(const MZRRecommendationGroups& groups, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                         const std::vector<std::shared_ptr<MZRWZWLink>>& links, const platform::Error& error)>;

// Whether a failed attempt may be sent once more, 2 seconds later, after a transport
// failure that is not fatal or a server error (500, 502, 503, 504). Requests that change
// data on the server are not repeated unless the service is known to be idempotent.
enum class MZRRetryPolicy {
    Default,    // GET only
    Idempotent, // also this request's method: sending it twice leaves what sending it once does
    Never,
};

// The REST client: every call to the backend goes through this one pipeline, with the
// fixed header fields, the bearer token when asked, one automatic resend of a failed
// GET (or idempotent request, MZRRetryPolicy) after 2 seconds, and the token refresh or
// login on HTTP 401.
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
                              MZRWebServiceCompletion completion, MZRRetryPolicy retry = MZRRetryPolicy::Default);
    static void performRequest(const QString& method, const QString& url, const QVariant& parameters,
                               const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                               MZRWebServiceCompletion completion, MZRRetryPolicy retry = MZRRetryPolicy::Default);

    // A request with credentials (an authenticated one, a grant, a revocation) to a URL the
    // configuration does not trust (MZRConfiguration::isTrustedServiceURL) is not sent and
    // fails with this: kMZRBackendServiceErrorDomain code 1, its underlying error the URL
    // error -1022 (URLErrorAppTransportSecurityRequiresSecureConnection) for that URL.
    static platform::Error untrustedServiceURLError(const QUrl& url);
    // No bootstrap document could be had, for the reason given (code 2 of the backend's domain).
    static platform::Error noBootstrapDocumentError(const QString& why);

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

    // --- stores. Ids that go into a path must be decimal digits; anything else completes
    // with a bad-URL error and sends nothing.
    static void sendStoreSearchRequestWithSearchTerm(const QString& searchTerm, int maxNumberOfResults,
                                                     MZRStoresCompletion completion);
    // A radius of 0 or less sends no "limitmeter".
    static void sendStoreGeoSearchRequestWithCoordinate(const platform::location::Coordinate& coordinate, double radius,
                                                        int maxNumberOfResults, MZRStoresCompletion completion);
    static void numberOfStoresByRegionWithCompletion(MZRStoreRegionsCompletion completion);
    static void storesInRegionWithId(const QString& regionId, MZRStoresCompletion completion);
    // No usable record (an empty answer or an empty object): no store.
    static void storeInformationForStoreWithId(const QString& storeId, MZRStoreCompletion completion);
    // The account's main store. Success means the answer carried a body.
    static void setUserStoreWithId(const QString& storeId, MZRSuccessCompletion completion);
    // "favoritenFilialId" of the account, a number; invalid when the answer names none.
    static void userStoreIdWithCompletion(std::function<void(const QVariant& storeId, const platform::Error& error)> completion);
    // The answer object ("ampelEnum", "ampelBestand"), unmapped.
    static void availabilityOfArticleWithId(const QString& articleId, const QString& ean, const QString& storeId,
                                            MZRJSONCompletion completion);
    // "inhalte" of the answer, unmapped. The radius is always sent.
    static void availabilityOfArticleWithId(const QString& articleId, const QString& ean, const platform::location::Coordinate& coordinate,
                                            double radius, MZRJSONCompletion completion);

    // --- recommendations, linked works, PayBack, loyalty card, community
    // No articles: (empty groups, none, none, none) at once.
    static void recosForArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, int page, int pageSize,
                                 MZRRecommendationsCompletion completion);
    static void morvinNextLinkedArticlesForArticle(const std::shared_ptr<MZRShopArticle>& article, int page, int pageSize,
                                                   MZRJSONCompletion completion);
    static void paybackForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRJSONCompletion completion);
    // A customer without a card (HTTP 404) gets (none, none).
    static void userBonuscardCompletion(MZRJSONCompletion completion);
    static void dovavurazuProfileWithCompletion(MZRJSONCompletion completion);
    // The term goes out as given.
    static void searchDovavurazuWithTerm(const QString& term, MZRJSONCompletion completion);

    // --- the bookseller menu; every call is authenticated
    static void nameOfBooksellerCompletion(std::function<void(const QString& name, const platform::Error& error)> completion);
    static void reviewsOfBooksellerWithState(quint32 state, MZRShopArticlesCompletion completion);
    static void readingCopysOfBooksellerCompletion(MZRShopArticlesCompletion completion);
    // Success is status 200 exactly.
    static void deliverReadingCopyForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRSuccessCompletion completion);
    static void checkIfIsEligibleForReadingCopyForArticle(
        const std::shared_ptr<MZRShopArticle>& article,
        std::function<void(bool eligible, const QString& reason, const platform::Error& error)> completion);
    // The pipeline completion of the two list calls: the works of the answer's records,
    // then their list records; the completion runs once.
    static MZRWebServiceCompletion articleParseBlockWithCompletionHandler(MZRShopArticlesCompletion completion);
    // --- article records (service "restArticleServiceURL")
    // List records. An empty id list completes within the call with nothing.
    static void listMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion);
    static void listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion);
    static void listMetaDataOfArticlesWithWorkIds(const QStringList& workIds, ArticlesCompletion completion);
    // Detail records; even an empty list is sent. A 404 means no article matched:
    // nothing and no error. A check that finds a fault in the records (its text) drops
    // them all: the completion gets nothing and a "cannot parse response" error.
    using RecordsCheck = std::function<QString(const QJsonArray& records)>;
    static void fullMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion, RecordsCheck check = {});
    static void fullMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion);
    static void fullMetaDataOfArticlesWithEANs(const QStringList& articleEANs, ArticlesCompletion completion);
    // Fills the given article with its detail record, then its reviews. `applied` tells
    // whether a detail record came; the article is handed back in every case.
    using UpdateArticleCompletion = std::function<void(const std::shared_ptr<MZRShopArticle>& article,
                                                       const platform::Error& error, bool applied)>;
    static void updateArticleWithFullMetaData(const std::shared_ptr<MZRShopArticle>& article,
                                              UpdateArticleCompletion completion);

    // --- categories (services "restNavigationTreeServiceURL", "restNavigationServiceURL")
    // The tree from the start node (the root when empty) to `depth` levels below it.
    static void categoryTreeWithStartId(const QString& startId, int depth,
                                        std::function<void(const QJsonValue& tree, const platform::Error& error)> completion);
    // No list (std::nullopt) for a failed request and for an answer without
    // "artikelliste"; an empty list is a page without articles.
    using ShopArticlesCompletion =
        std::function<void(const std::optional<std::vector<std::shared_ptr<MZRShopArticle>>>& articles,
                           const std::shared_ptr<MZRPagingInfo>& pagingInfo, const platform::Error& error)>;
    // One page of a category's articles. A stored category takes the answer's filters,
    // total and sort options; a dummy one is left as it is and gets no paging info. Once
    // `cancellation` is cancelled the answer changes nothing and the completion is not
    // called (the transfer itself runs on).
    static void shopArticlesOfCategory(const std::shared_ptr<MZRShopCategory>& category, int page, int pageSize,
                                       const QVariantMap& filterOptions, const QString& sortOption,
                                       ShopArticlesCompletion completion,
                                       std::shared_ptr<const MZRRequestCancellation> cancellation = nullptr);

    // --- search (services "restQuickSearchSeviceURL", "restAutoSuggestURL")
    // Sort options and filters are absent when the answer has none.
    using SearchCompletion = std::function<void(
        const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
        const std::optional<std::vector<std::shared_ptr<MZRSortOption>>>& sortOptions,
        const std::optional<std::vector<std::shared_ptr<MZRFilter>>>& filters, const platform::Error& error)>;
    // The caller fixes the page size for all pages of one search.
    static void sendSearchRequestWithSearchTerm(const QString& searchTerm, const QVariantMap& searchOptions, int page,
                                                int pageSize, SearchCompletion completion);
    static void sendExpertSearchRequestWithParameters(const QVariantMap& searchParameters, const QVariantMap& searchOptions,
                                                      int page, int pageSize, SearchCompletion completion);
    static void sendSearchRequestWithURL(const QUrl& url, const QVariantMap& parameters, const QVariantMap& searchOptions,
                                         int page, int pageSize, SearchCompletion completion);
    static void searchAutoSuggestResultsWithSearchTerm(
        const QString& searchTerm, std::function<void(const QJsonValue& answer, const platform::Error& error)> completion);

private:
    // The verbs hand on the URL they were given, so the pipeline need not read it back from its text.
    static void performRequestWithURL(const QString& method, const QUrl& url, const QVariant& parameters,
                                      const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                                      MZRWebServiceCompletion completion, MZRRetryPolicy retry = MZRRetryPolicy::Default);
    static void startRequest(const QString& method, const QString& url, const QUrl& parsedURL, const QVariant& parameters,
                             const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                             MZRWebServiceCompletion completion, MZRRetryPolicy retry);
};
