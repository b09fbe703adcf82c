#pragma once

#include "MZRBackendNotifications.h"
#include "MZRErrorTypes.h"
#include "MZRWebService.h"

#include "foundation/Error.h"
#include "location/Coordinate.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZRNextTreeNode;
class MZRArticleReview;
class MZRFavorite;
class MZRPagingInfo;
class MZRReviewer;
class MZRShopArticle;

class MZRMandant;
class MZRShopCategory;
class MZRUserProfile;



// Local user data that logout, a tenant switch and a reset clear.
enum MZRLocalUserDataOptions : quint32 {
    MZRLocalUserDataShoppingCart = 1,
    MZRLocalUserDataWishlist = 2,
    MZRLocalUserDataScanResults = 4,
    MZRLocalUserDataFavorites = 8,
    MZRLocalUserDataHistories = 16,
};
// Everything but the favourites: logout, a failed forced login, a tenant switch.
constexpr quint32 MZRLocalUserDataAllButFavorites = 0xFFFFFFF7;

// Posted with user info {"storeInfo": the main store now stored}, without the entry when
// there is none.
inline const QString MZRMainStoreChangeNotification = QStringLiteral("MZRMainStoreChangeNotification");
inline const QString kMZRMainStoreChangeStoreInfoKey = QStringLiteral("storeInfo");
// The date of the last local change or refresh of the main store.
inline const QString kMZRLastMainStoreUpdateDate = QStringLiteral("kMZRLastMainStoreUpdateDate");
// Keys and separators of a shop web page's call-back with list contents.
inline const QString MZRNUTSShoppingCartKey = QStringLiteral("shoppingCart");
inline const QString MZRNUTSWishlistCartKey = QStringLiteral("wishList");
inline const QString MZRNUTSItemSeparator = QStringLiteral(";");
inline const QString MZRNUTSAmountSeparator = QStringLiteral(".");
// What one call-back may put on a list: at most as many articles as a cart holds, each
// at most as often as the shop sells it at once.
constexpr int MZRNUTSMaximumListArticles = 100;
constexpr quint64 MZRNUTSMaximumArticleAmount = 99;

// What screens call of the backend. Completions that follow a request run on the main
// queue; those that answer without one run within the call.
class MZRBackendService {
public:
    MZRBackendService() = delete;

    // --- set-up and tenant
    using SuccessCompletion = std::function<void(bool success, const platform::Error& error)>;
    // The start-up chain, run at every activation. A second call while one runs joins it:
    // the running one posts the notification for both.
    static void setupBackend();
    static bool isSetupRunning();
    // The user info of the last set-up's end as announced; none before the first end (and
    // after a reset). A screen made after it learns what its notice said.
    static std::optional<QVariantMap> lastSetupEnd();
    // Without a bootstrap document (a start offline once the kept one had grown too old) no
    // service has an address: asks the set-up for it (when the app is active; before the
    // first activation one is about to start anyway) and runs `loaded` once, for `owner`,
    // when a set-up ended with a document. A later call for the same owner replaces it.
    static void whenTheBootstrapComes(const void* owner, std::function<void()> loaded);
    // When it was announced, by the app's clock; invalid with no end.
    static QDateTime lastSetupEndDate();
    static void setupAppFoundationCompletion(SuccessCompletion completion);
    static void initCategoryTreeAndInspirationIfNeededWithCompletion(SuccessCompletion completion);
    // The tree to depth 3; a call while it loads joins that load (one request, one
    // MZRCategoryTreeLoadingFinishedNotification, every caller gets the outcome).
    static void initCategoryTreeWithCompletion(SuccessCompletion completion);
    // The same, telling `whenATreeCame` as soon as the answer holds a tree, before it is
    // built (a caller that joins after the answer came is not told).
    static void loadCategoryTree(SuccessCompletion completion, std::function<void()> whenATreeCame);
    // Switches the tenant; on failure the previous one is current again, with its tree.
    static void setMandant(const std::shared_ptr<MZRMandant>& mandant, SuccessCompletion completion);
    // The tenant whose cart and wish list the device holds, and whose list services they
    // go to: while a switch loads, the one it left; else the current one.
    static std::shared_ptr<MZRMandant> listsMandant();
    static bool isInternetAvailable();
    // Logs out and clears the user's data, the tenant, the bootstrap and the tree.
    // `loggedOut` runs on the main queue once the logout has been answered (see
    // logoutAndClearLocalDataWithOptions).
    static void resetBackend(std::function<void()> loggedOut = {});
    // kMZRBackendServiceErrorDomain with the code; the underlying error, when there is
    // one, under platform::Error::UnderlyingErrorKey, else no user info.
    static platform::Error backendErrorWithUnderLyingError(const platform::Error& underlyingError, int code);
    // The app's pending URL is handled at the end of every set-up that loaded a
    // bootstrap; the app installs what handles (and clears) it.
    static void setPendingAppURLHandler(std::function<void()> handler);

    // --- search
    // A term that is missing (1003) or blank (1002) is refused without a request. The
    // page size is fixed when a search starts (page 1) and kept for its later pages.
    static void nextArticlesForSearchWithTerm(const std::optional<QString>& term, const QVariantMap& options, int page,
                                              MZRWebService::SearchCompletion completion);
    // Type 1 searches performers, any other type authors.
    static void nextArticlesForExpertSearchWithType(int type, const QString& term, const QVariantMap& options, int page,
                                                    MZRWebService::SearchCompletion completion);
    static void searchAutoSuggestResultsWithSearchTerm(
        const std::optional<QString>& searchTerm,
        std::function<void(const QList<QVariantMap>& suggestions, const platform::Error& error)> completion);
    static QList<QVariantMap> parseAutoSuggestResponse(const QJsonValue& response);
    // The size of a new search's pages: the configured batch on Wi-Fi, else 10.
    static int searchPageSize();

    // --- the user
    // A stored profile and a credential with an access token.
    static bool isUserAuthenticated();
    // Password login, then the cart and wish list are synchronised; (true, none) once
    // that has ended, whatever it gave.
    static void authenticateWithUsernamePassword(const QString& username, const QString& password,
                                                 std::function<void(bool success, const platform::Error& error)> completion);
    static std::shared_ptr<MZRUserProfile> userProfile();
    static void updateUserProfileWithLoginName(const QString& loginName);
    // Only while logged in: logout, then clearing by the mask. `loggedOut` runs on the main
    // queue once the server and the keychain have answered the logout (soon when nobody
    // was logged in).
    static void logoutAndClearLocalDataWithOptions(quint32 options, std::function<void()> loggedOut = {});
    static void clearLocalUserDataWithOptions(quint32 options);
    // Changes whenever the local cart or wish list is cleared (a logout, a tenant switch):
    // a list answer asked for before belongs to lists that are gone.
    static quint64 localListsGeneration();
    // Changes whenever the stored scan results are cleared: a find looked up before belongs
    // to a user or shop whose results are gone.
    static quint64 scanResultsGeneration();

    // --- stores
    static void numberOfStoresByRegionWithCompletion(MZRStoreRegionsCompletion completion);
    static void storesInRegionWithId(const QString& regionId, MZRStoresCompletion completion);
    // At most 100 stores.
    static void storeSearchRequestWithSearchTerm(const QString& searchTerm, MZRStoresCompletion completion);
    // No id: (none, none) at once.
    static void storeInformationForStoreId(const QString& storeId, MZRStoreCompletion completion);
    // The current location, then the stores around it without a radius; no location gives
    // error code 4 with the location error underneath. A request that a newer one replaced
    // ends with code 4 over a cancelled error (isCancelledLocationRequestError).
    static void storeInformationForCurrentLocationWithMaxNumberOfResults(int maxNumberOfResults,
                                                                         MZRStoresCompletion completion);
    static bool isCancelledLocationRequestError(const platform::Error& error);
    // Code 4: no location came (a cancelled request included), so no store search was sent.
    static bool isNoLocationError(const platform::Error& error);
    // Logged in: the account first, and only its success changes the local main store.
    // Logged out: stored locally, (true, none) at once.
    static void setUserMainStore(const std::shared_ptr<MZRStoreInfo>& store, MZRSuccessCompletion completion);
    // Stores the main store (none removes it), stamps the date and posts the notification.
    // A new main store drops the store picked for availability checks unless it is kept.
    enum class KeptTemporaryStore { No, Yes };
    static void setMainStoreAndNotify(const std::shared_ptr<MZRStoreInfo>& store,
                                      KeptTemporaryStore kept = KeptTemporaryStore::No);
    // Refreshes when there is no stamp or it is at least `interval` seconds away.
    static void updateMainStoreMetadataIfTimeIntervalPassed(double interval);
    // The account's main store (logged in) or the local one, fetched again and stored. The
    // store is removed only when the store service says it no longer exists; a missing
    // service or a failure leaves it as it is.
    static void updateMainStoreMetadata();
    // An article's availability in one store: an MZRStoreAvailability value (0 available,
    // 1 limited, 2 not available, 3 no statement) and the stock figure as sent. Without
    // article id or EAN: (3, none, error code 3) on the main queue, with no request.
    static void availabilityOfArticleWithId(
        const QString& articleId, const QString& ean, const QString& storeId,
        std::function<void(int availability, const QVariant& stock, const platform::Error& error)> completion);

    // --- recommendations, linked works, PayBack, loyalty card, community
    static void recommendedArticlesForArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, int page,
                                               int pageSize, MZRRecommendationsCompletion completion);
    // The root of the linked-works tree; none without an answer object. Without an article:
    // (none, no error) within the call, and nothing is asked.
    static void morvinNextLinkedArticlesForArticle(
        const std::shared_ptr<MZRShopArticle>& article, int page, int pageSize,
        std::function<void(const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error& error)> completion);
    static void paybackForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRJSONCompletion completion);
    // The loyalty card's number; none for a customer without a card.
    static void userBonuscartCompletion(std::function<void(const QString& cardNumber, const platform::Error& error)> completion);
    // A term that is blank after trimming gives error 1002 of kMZRArticleSearchErrorDomain
    // at once; otherwise the term goes out untrimmed.
    static void searchDovavurazuWithTerm(const QString& term, MZRShopArticlesCompletion completion);

    // --- the bookseller menu: forwards to the REST client's calls of the same names
    static void nameOfBooksellerCompletion(std::function<void(const QString& name, const platform::Error& error)> completion);
    static void reviewsOfBooksellerWithState(quint32 state, MZRShopArticlesCompletion completion);
    static void readingCopysOfBooksellerCompletion(MZRShopArticlesCompletion completion);
    static void deliverReadingCopyForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRSuccessCompletion completion);
    static void checkIfIsEligibleForReadingCopyForArticle(
        const std::shared_ptr<MZRShopArticle>& article,
        std::function<void(bool eligible, const QString& reason, const platform::Error& error)> completion);
    // Logged in, the account's lists are the reference: changes go online first and are
    // copied locally once accepted, and downloads replace the local lists. Logged out,
    // the local lists change directly. An article is on the cart or the wish list, not both.
    using ArticleListCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error)>;
    // Method 0 uploads the local cart and wish list, then downloads both; method 1 only
    // downloads. (true, none) at once while logged out or with short-lived tokens.
    static void syncShoppingCartAndWishListWithMethod(int method, SuccessCompletion completion);
    static void syncShoppingCartWithCompletion(SuccessCompletion completion);
    static void fetchShoppingCartWithCompletion(SuccessCompletion completion);
    static void syncWishlistWithCompletion(SuccessCompletion completion);
    static void fetchWishlistWithCompletion(SuccessCompletion completion);
    static void addArticleToShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    static void removeArticleFromShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    static void addArticleToWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    static void removeArticleFromWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    static void moveArticleToLocalShoppingCart(const std::shared_ptr<MZRShopArticle>& article);
    static void moveArticleToLocalWishlist(const std::shared_ptr<MZRShopArticle>& article);
    static void isArticleOnShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    static void isArticleOnWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion);
    // The reads of the list screens never fail: they hand over the local list after
    // trying to refresh a stale one.
    static void shoppingCartWithCompletion(ArticleListCompletion completion);
    static void wishlistWithCompletion(ArticleListCompletion completion);
    static void wishlistForUpdateInterval(double interval, ArticleListCompletion completion);
    static void setUpAnounymousShoppingCartWithArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                                        std::function<void(const QJsonValue& responseObject, const platform::Error& error)> completion);
    // A shop web page's call-back parameters ("shoppingCart", "wishList"): replaces the
    // local cart, adds to the local wish list. Amounts are kept within 1 and the most per
    // article; a list of more articles than a cart holds changes nothing and fails.
    // Whether the call-back came from the shop's own page is for its caller to check.
    static void updateShoppingCartWithContentsFromVUVICallback(const QVariantMap& parameters, SuccessCompletion completion);
    // --- reviews and booksellers
    using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;
    using Reviews = std::vector<std::shared_ptr<MZRArticleReview>>;
    using ArticlesCompletion = std::function<void(const Articles& articles, const platform::Error& error)>;
    using ArticlesPageCompletion = std::function<void(const Articles& articles, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                      const platform::Error& error)>;
    using ReviewerArticlesCompletion = std::function<void(const std::shared_ptr<MZRReviewer>& reviewer,
                                                          const Articles& articles, const platform::Error& error)>;
    // The articles of a module page's bookseller reviews, each with its review; customer
    // reviews are left out.
    static void booksellerReviewsWithURL(const QString& url, qint64 page, ArticlesPageCompletion completion);
    // The reviewer with the articles of the six newest reviews.
    static void reviewerAndReviewsWithReviewerId(const QString& reviewerId, ReviewerArticlesCompletion completion);
    static void reviewerWithId(const QString& reviewerId, ReviewerArticlesCompletion completion);
    static void reviewerWithUserId(const QString& userId, ReviewerArticlesCompletion completion);
    static void reviewsOfReviewer(const std::shared_ptr<MZRReviewer>& reviewer, qint64 page,
                                  std::function<void(const Reviews& reviews, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                     const platform::Error& error)> completion);
    static void topBooksellersWithCompletion(
        std::function<void(const std::vector<std::shared_ptr<MZRReviewer>>& reviewers, const platform::Error& error)> completion);
    static void sendReview(const std::shared_ptr<MZRArticleReview>& review,
                           std::function<void(bool success, const platform::Error& error)> completion);
    // The list records of the reviewed articles with the reviews attached.
    static void loadArticlesForReviews(const Reviews& reviews, ArticlesCompletion completion);
    // Each article gets the last review of it in the list; each review its article.
    static void addReviews(const Reviews& reviews, const Articles& articles);
    // Answers the model's question for a reviewer with reviews (the favourite-bookseller
    // module) from the backend, and sends the model's usage events to the reporter.
    static void installModelProviders();
    // --- favourites (kept on the device only); every completion runs within the call
    static void favoritesWithCompletion(
        std::function<void(const std::vector<std::shared_ptr<MZRFavorite>>& favorites, const platform::Error& error)> completion);
    static void addFavorite(const std::shared_ptr<MZRFavorite>& favorite, SuccessCompletion completion);
    static void removeFavorite(const std::shared_ptr<MZRFavorite>& favorite, SuccessCompletion completion);
    // --- inspiration
    // Loads the configurations, merges the stored favourites into the books page and
    // puts them on the bootstrap; then MZRInspirationLoadingFinishedNotification. A
    // failed reload keeps the configurations that were shown and reports the error.
    static void initInspirationWithCompletion(SuccessCompletion completion);
    // The configurations' request sent before its turn; its answer waits, unread by the
    // app, until initInspirationWithCompletion takes it, and is dropped with the last
    // holder of the request.
    class InspirationRequest;
    static std::shared_ptr<InspirationRequest> requestInspirationAhead();
    // As above, with the answer of a request sent ahead when there is one for the tenant
    // that is current.
    static void initInspirationWithCompletion(SuccessCompletion completion, std::shared_ptr<InspirationRequest> ahead);
    // --- article records: forwards to the REST client's calls of the same role
    static void listMetaDataOfArticlesWithIDs(const QStringList& articleIds, ArticlesCompletion completion);
    static void listMetaDataOfArticlesWithWorkIds(const QStringList& workIds, ArticlesCompletion completion);
    static void fullMetaDataOfArticlesWithEANs(const QStringList& articleEANs, ArticlesCompletion completion);
    static void updateArticleWithFullMetaData(
        const std::shared_ptr<MZRShopArticle>& article,
        std::function<void(const std::shared_ptr<MZRShopArticle>& article, const platform::Error& error, bool applied)> completion);
    // Lets the model's article lists refresh their items through this service.
    static void installArticleMetaDataProvider();

    // --- categories
    using CategoryCompletion = std::function<void(const std::shared_ptr<MZRShopCategory>& category, const platform::Error& error)>;
    using CategoriesCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRShopCategory>>& categories, const platform::Error& error)>;
    static void rootCategoryWithCompletion(CategoryCompletion completion);
    // Loaded once per category; a caller that comes while the load runs gets what is
    // there now.
    static void subcategoriesOfCategory(const std::shared_ptr<MZRShopCategory>& category, CategoriesCompletion completion);
    static void editorialCategoriesOfCategory(const std::shared_ptr<MZRShopCategory>& category,
                                              CategoriesCompletion completion);
    // false with no error only when the backend says the category does not exist (404);
    // any other failure comes with its error, so an offline user is not told a
    // category is gone.
    static void checkIfExistsCategoryWithId(const QString& categoryId,
                                            std::function<void(bool exists, const platform::Error& error)> completion);
    static void updateNameOfCategory(const std::shared_ptr<MZRShopCategory>& category, CategoryCompletion completion);
    // A page of the configured size ("SortimentArticleBatchSize"); no list (std::nullopt)
    // for a failure or an answer without one, see MZRWebService::shopArticlesOfCategory.
    static void nextShopArticlesOfCategory(const std::shared_ptr<MZRShopCategory>& category,
                                           const QVariantMap& filterOptions, const QString& sortOption, int page,
                                           MZRWebService::ShopArticlesCompletion completion,
                                           std::shared_ptr<const MZRRequestCancellation> cancellation = nullptr);
    // The first `maxNumberOfResults` articles of a category known only by its id.
    static void shopArticlesOfCategoryWithId(const QString& categoryId, int maxNumberOfResults, const QString& sortOption,
                                             const QVariantMap& filterOptions, ArticlesCompletion completion);
};
