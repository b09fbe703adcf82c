#pragma once

#include "foundation/Error.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class MZRArticleReview;
class MZRFavorite;
class MZRPagingInfo;
class MZRReviewer;
class MZRShopArticle;
class MZRUserProfile;

inline const QString kMZRBackendServiceErrorDomain = QStringLiteral("kMZRBackendServiceErrorDomain");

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

// Keys and separators of a shop web page's call-back with list contents.
inline const QString MZRNUTSShoppingCartKey = QStringLiteral("shoppingCart");
inline const QString MZRNUTSWishlistCartKey = QStringLiteral("wishList");
inline const QString MZRNUTSItemSeparator = QStringLiteral(";");
inline const QString MZRNUTSAmountSeparator = QStringLiteral(".");

// What screens call of the backend. Completions that follow a request run on the main
// queue; those that answer without one run within the call.
class MZRBackendService {
public:
    MZRBackendService() = delete;

    // --- the user
    // A stored profile and a credential with an access token.
    static bool isUserAuthenticated();
    // Password login, then the cart and wish list are synchronised; (true, none) once
    // that has ended, whatever it gave.
    static void authenticateWithUsernamePassword(const QString& username, const QString& password,
                                                 std::function<void(bool success, const platform::Error& error)> completion);
    static std::shared_ptr<MZRUserProfile> userProfile();
    static void updateUserProfileWithLoginName(const QString& loginName);
    // Only while logged in: logout, then clearing by the mask.
    static void logoutAndClearLocalDataWithOptions(quint32 options);
    static void clearLocalUserDataWithOptions(quint32 options);

    // --- lists
    // Logged in, the account's lists are the reference: changes go online first and are
    // copied locally once accepted, and downloads replace the local lists. Logged out,
    // the local lists change directly. An article is on the cart or the wish list, not both.
    using SuccessCompletion = std::function<void(bool success, const platform::Error& error)>;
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
    // local cart, adds to the local wish list. Whether the call-back came from the shop's
    // own page is for its caller to check.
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
    // module) from the backend.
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
};
