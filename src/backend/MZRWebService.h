#pragma once

#include "foundation/Error.h"
#include "net/HTTPURLResponse.h"

#include <QByteArray>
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
#include <memory>
#include <optional>
#include <vector>

class MZRFilter;
class MZRPagingInfo;
class MZRShopArticle;
class MZRShopCategory;
class MZRSortOption;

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

    // Null below status 400; otherwise an error of kMZRWebServiceErrorDomain with the
    // status as code and the body (UTF-8) as description.
    static platform::Error errorFromResponse(const platform::net::HTTPURLResponse& response, const QByteArray& data);

    // --- article records (service "restArticleServiceURL")
    using ArticlesCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error)>;
    // List records. An empty id list completes within the call with nothing.
    static void listMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion);
    static void listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion);
    static void listMetaDataOfArticlesWithWorkIds(const QStringList& workIds, ArticlesCompletion completion);
    // Detail records; even an empty list is sent. A 404 means no article matched:
    // nothing and no error.
    static void fullMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion);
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
    using ShopArticlesCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                           const std::shared_ptr<MZRPagingInfo>& pagingInfo, const platform::Error& error)>;
    // One page of a category's articles. A stored category takes the answer's filters,
    // total and sort options; a dummy one is left as it is and gets no paging info.
    static void shopArticlesOfCategory(const std::shared_ptr<MZRShopCategory>& category, int page, int pageSize,
                                       const QVariantMap& filterOptions, const QString& sortOption,
                                       ShopArticlesCompletion completion);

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
};
