#pragma once

#include "MZRWebService.h"

#include "foundation/Error.h"

#include <QGeoCoordinate>
#include <QString>

#include <functional>
#include <memory>

class MZRNextTreeNode;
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

// Posted with user info {"storeInfo": the main store now stored}, without the entry when
// there is none.
inline const QString MZRMainStoreChangeNotification = QStringLiteral("MZRMainStoreChangeNotification");
inline const QString kMZRMainStoreChangeStoreInfoKey = QStringLiteral("storeInfo");
// The date of the last local change or refresh of the main store.
inline const QString kMZRLastMainStoreUpdateDate = QStringLiteral("kMZRLastMainStoreUpdateDate");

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

    // --- errors
    // kMZRBackendServiceErrorDomain with the code; the underlying error, when there is
    // one, under platform::Error::UnderlyingErrorKey, else no user info.
    static platform::Error backendErrorWithUnderLyingError(const platform::Error& underlyingError, int code);

    // --- stores
    static void numberOfStoresByRegionWithCompletion(MZRStoreRegionsCompletion completion);
    static void storesInRegionWithId(const QString& regionId, MZRStoresCompletion completion);
    // At most 100 stores.
    static void storeSearchRequestWithSearchTerm(const QString& searchTerm, MZRStoresCompletion completion);
    // No id: (none, none) at once.
    static void storeInformationForStoreId(const QString& storeId, MZRStoreCompletion completion);
    // The current location, then the stores around it without a radius; no location gives
    // error code 4 with the location error underneath.
    static void storeInformationForCurrentLocationWithMaxNumberOfResults(int maxNumberOfResults,
                                                                         MZRStoresCompletion completion);
    // Logged in: the account first, and only its success changes the local main store.
    // Logged out: stored locally, (true, none) at once.
    static void setUserMainStore(const std::shared_ptr<MZRStoreInfo>& store, MZRSuccessCompletion completion);
    // Stores the main store (none removes it), stamps the date and posts the notification.
    static void setMainStoreAndNotify(const std::shared_ptr<MZRStoreInfo>& store);
    // Refreshes when there is no stamp or it is at least `interval` seconds away.
    static void updateMainStoreMetadataIfTimeIntervalPassed(double interval);
    // The account's main store (logged in) or the local one, fetched again and stored. The
    // store is removed only when the store service says it no longer exists; a missing
    // service or a failure leaves it as it is.
    static void updateMainStoreMetadata();
    // An article's availability in one store: an MZRStoreAvailability value (0 available,
    // 1 limited, 2 not available, 3 no statement) and the stock figure as sent. Without
    // article id or EAN: (0, none, error code 3) at once.
    static void availabilityOfArticleWithId(
        const QString& articleId, const QString& ean, const QString& storeId,
        std::function<void(int availability, const QVariant& stock, const platform::Error& error)> completion);

    // --- recommendations, linked works, PayBack, loyalty card, community
    static void recommendedArticlesForArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, int page,
                                               int pageSize, MZRRecommendationsCompletion completion);
    // The root of the linked-works tree; none without an answer.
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
};
