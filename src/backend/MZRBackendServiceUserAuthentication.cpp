// The user part of the backend facade.
#include "MZRBackendService.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRFavorites.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"

#include "foundation/MainQueue.h"

// Signs the user in and out and keeps the stored profile and local lists in step. A sign-in passes
// through the authentication manager, then a cart and wish list sync, before the caller hears of
// success; a sign-out removes the account and clears the data groups picked by option bits. A user
// counts as signed in only with both a stored profile and a non-empty access token.
bool MZRBackendService::isUserAuthenticated()
{
    const auto credential = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account();
    return userProfile() && credential && !credential->accessToken.isEmpty();
}

void MZRBackendService::authenticateWithUsernamePassword(const QString& username, const QString& password,
                                                         std::function<void(bool, const platform::Error&)> completion)
{
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
        username, password, [completion](const platform::Error& error) {
            if (error) {
                if (completion)
                    completion(false, error);
                return;
            }
            // The sync's own result is dropped: once the credentials are accepted, the caller gets
            // success even if the lists could not be synced.
            syncShoppingCartAndWishListWithMethod(0, [completion](bool, const platform::Error&) {
                if (completion)
                    completion(true, {});
            });
        });
}

std::shared_ptr<MZRUserProfile> MZRBackendService::userProfile() { return MZRArchivedUserSettings().userProfile(); }

void MZRBackendService::updateUserProfileWithLoginName(const QString& loginName)
{
    MZRArchivedUserSettings settings;
    auto profile = settings.userProfile();
    // Without a stored profile nothing is written, so a login name alone never creates one.
    if (!profile)
        return;
    profile->setLoginName(loginName);
    settings.setUserProfile(profile);
}

void MZRBackendService::logoutAndClearLocalDataWithOptions(quint32 options, std::function<void()> loggedOut)
{
    if (!isUserAuthenticated()) {
        // With nobody signed in, the options are ignored and local data stays; the callback still
        // comes, through the main queue.
        if (loggedOut)
            platform::dispatchMainAsync(std::move(loggedOut));
        return;
    }
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount(std::move(loggedOut));
    // Clearing does not wait for loggedOut to be called.
    clearLocalUserDataWithOptions(options);
}

namespace {
// Counts clearings since program start; a caller that kept an earlier value can tell its data is
// outdated.
quint64 g_localListsGeneration = 0;
quint64 g_scanResultsGeneration = 0;
}

quint64 MZRBackendService::localListsGeneration() { return g_localListsGeneration; }
quint64 MZRBackendService::scanResultsGeneration() { return g_scanResultsGeneration; }

void MZRBackendService::clearLocalUserDataWithOptions(quint32 options)
{
    // Cart and wish list share one counter, raised once even when both bits are set (4 becomes 5),
    // and before either list is emptied.
    if (options & (MZRLocalUserDataShoppingCart | MZRLocalUserDataWishlist))
        ++g_localListsGeneration;
    if (options & MZRLocalUserDataShoppingCart)
        MZRArticleList::defaultShoppingCart().removeAllArticles();
    if (options & MZRLocalUserDataWishlist)
        MZRArticleList::defaultWishlist().removeAllArticles();
    if (options & MZRLocalUserDataScanResults) {
        ++g_scanResultsGeneration;
        MZRArchivedUserSettings().setScanResults({});
    }
    if (options & MZRLocalUserDataFavorites)
        MZRFavorites().mzr_resetAllFavorites();
    if (options & MZRLocalUserDataHistories) {
        MZRArticleList::defaultArticleHistory().removeAllArticles();
        MZRArticleList::defaultReadingSamplesHistory().removeAllArticles();
    }
}
