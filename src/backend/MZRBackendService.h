#pragma once

#include "MZRWebService.h"

#include "foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZRMandant;
class MZRPagingInfo;
class MZRShopArticle;
class MZRShopCategory;
class MZRUserProfile;

inline const QString kMZRBackendServiceErrorDomain = QStringLiteral("kMZRBackendServiceErrorDomain");
inline const QString kMZRArticleSearchErrorDomain = QStringLiteral("kMZRArticleSearchErrorDomain");

// Posted at the end of a set-up that loaded a bootstrap, and when its load failed.
inline const QString MZRBackendLoadingFinishedNotification = QStringLiteral("MZRBackendLoadingFinishedNotification");
// Posted after every load of the category tree.
inline const QString MZRCategoryTreeLoadingFinishedNotification = QStringLiteral("MZRCategoryTreeLoadingFinishedNotification");
// User info of loading notifications: the result, and the error only when there is one.
inline const QString MZRNotificationResultsKey = QStringLiteral("MZRNotificationResultsKey");
inline const QString MZRNotificationErrorKey = QStringLiteral("MZRNotificationErrorKey");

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

    // --- set-up and tenant
    using SuccessCompletion = std::function<void(bool success, const platform::Error& error)>;
    // The start-up chain, run at every activation. A second call while one runs joins it:
    // the running one posts the notification for both.
    static void setupBackend();
    static bool isSetupRunning();
    static void setupAppFoundationCompletion(SuccessCompletion completion);
    static void initCategoryTreeAndInspirationIfNeededWithCompletion(SuccessCompletion completion);
    static void initCategoryTreeWithCompletion(SuccessCompletion completion);
    // Switches the tenant; on failure the previous one is current again, with its tree.
    static void setMandant(const std::shared_ptr<MZRMandant>& mandant, SuccessCompletion completion);
    static bool isInternetAvailable();
    static void resetBackend();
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

    // --- services of other areas that the chain calls
    static void initInspirationWithCompletion(SuccessCompletion completion);
    static void updateMainStoreMetadata();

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

    // --- article records: forwards to the REST client's calls of the same role
    using ArticlesCompletion =
        std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error)>;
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
    // A page of the configured size ("SortimentArticleBatchSize").
    static void nextShopArticlesOfCategory(
        const std::shared_ptr<MZRShopCategory>& category, const QVariantMap& filterOptions, const QString& sortOption,
        int page,
        std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                           const std::shared_ptr<MZRPagingInfo>& pagingInfo, const platform::Error& error)> completion);
    // The first `maxNumberOfResults` articles of a category known only by its id.
    static void shopArticlesOfCategoryWithId(const QString& categoryId, int maxNumberOfResults, const QString& sortOption,
                                             const QVariantMap& filterOptions, ArticlesCompletion completion);
};
