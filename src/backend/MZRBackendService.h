#pragma once

#include "foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MZRArticleReview;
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
    // Method 0 uploads the local cart and wish list, then downloads both.
    static void syncShoppingCartAndWishListWithMethod(int method,
                                                      std::function<void(bool success, const platform::Error& error)> completion);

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
};
