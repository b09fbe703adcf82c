/*
 * Runs the login life cycle: password, code and refresh grants go to the OAuth2 client, a grant
 * that comes back is written to the keychain, and once that has answered the cached credential and
 * the stored profile are set. Grants, keychain writes and credential reads note a session counter
 * when they start and compare it when they end, so a logout or newer login in between wins. Logout
 * clears the same state and asks the server to revoke the refresh token. Nothing here is locked,
 * so calls and callbacks have to stay on one thread.
 */
#include "MZRUserAuthenticationManager.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRLoginFormPresenter.h"
#include "MZRMandant.h"
#include "MZROAuth2Manager.h"
#include "MZRQueryParameters.h"
#include "MZRServiceURL.h"
#include "MZRUserProfile.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "keychain/Keychain.h"
#include "net/HTTPRequestJob.h"
#include "net/NetworkAccess.h"
#include "net/URLError.h"

#include <QScopeGuard>

#include <utility>

using platform::Error;
using platform::oauth::OAuthCredential;
using platform::oauth::OAuthCredentialStore;

namespace {

Error noTokenEndpointError()
{
    return Error(kMZRBackendServiceErrorDomain, 1,
                 {{Error::LocalizedDescriptionKey, QStringLiteral("No token endpoint is known yet")}});
}

// Has the form of a cancelled URL request, so a caller can tell an overtaken login or refresh from
// a refused one by domain and code.
Error loginEndedError()
{
    return Error(platform::net::URLErrorDomain, platform::net::URLErrorCancelled,
                 {{Error::LocalizedDescriptionKey, QStringLiteral("The login ended before the server answered")}});
}

// Compared for equality only. The start of a login, a logout and endLoginsUnderWay() advance it; a
// token refresh just reads it. It lives outside the manager, so replacing the shared manager does
// not set it back and old answers stay recognisable.
quint64 loginSessionCounter = 0;

// Credential reads under way, of any manager, and what waits for them to answer.
struct CredentialReads {
    int running = 0;
    std::vector<std::function<void()>> waiting;
};

// Shared by all managers: a read begun by a manager that has since been replaced still counts
// until it answers.
CredentialReads& credentialReads()
{
    static CredentialReads reads;
    return reads;
}

void credentialReadAnswered()
{
    CredentialReads& reads = credentialReads();
    if (--reads.running > 0)
        return;
    // The list is emptied before anything runs, because the work may call whenCredentialKnown()
    // again and would otherwise change the vector during the loop.
    const auto waiting = std::exchange(reads.waiting, {});
    for (const auto& work : waiting)
        work();
}

void postWithProfile(const QString& name, const std::shared_ptr<MZRUserProfile>& profile,
                     const std::shared_ptr<MZRUserProfile>& replacedProfile = nullptr)
{
    platform::Notification notification;
    notification.name = name;
    // At a logout the profile may be null and is posted as such. The key for the replaced profile
    // is present only when there is one, so its presence tells a listener that users changed.
    QVariantMap object{{QStringLiteral("userProfile"), QVariant::fromValue(profile)}};
    if (replacedProfile)
        object.insert(MZRUserLoggedInReplacedUserProfileKey, QVariant::fromValue(replacedProfile));
    notification.object = object;
    platform::NotificationCenter::defaultCenter().post(notification);
}

// The account's id when both have one (the token endpoint names it), else the login name.
bool sameUser(const MZRUserProfile& a, const MZRUserProfile& b)
{
    return MZRWebServiceAuthentication::isSameAccount(MZRWebServiceAuthentication::accountOf(a.userId(), a.loginName()),
                                                      MZRWebServiceAuthentication::accountOf(b.userId(), b.loginName()));
}

} // namespace

MZRUserAuthenticationManager& MZRUserAuthenticationManager::sharedUserAuthenticationManager()
{
    return platform::SharedInstance<MZRUserAuthenticationManager>::get([] {
        // The credential read comes once the bootstrap names the token host; what the
        // keychain loads for it is loaded meanwhile, off the main thread. A bootstrap still
        // to be fetched puts a round trip before that read: the launch starts the loading
        // once that request is out, since a library loading on a worker holds up every
        // thread start and library load of the main thread, and sending it takes both.
        if (!MZRBootstrap::shouldReinitialize())
            platform::keychain::Keychain::shared().prepare();
        std::shared_ptr<MZRUserAuthenticationManager> manager(new MZRUserAuthenticationManager);
        // The first access starts the credential read but does not wait for it. Until the keychain
        // answers, account() is empty even for a user who is logged in; code that needs the final
        // state goes through whenCredentialKnown().
        manager->initializeOAuth2AccountStore();
        return manager;
    });
}

quint64 MZRUserAuthenticationManager::loginSession() { return loginSessionCounter; }

// Leaves the stored credential and profile alone. Besides pending logins, it also outdates a token
// refresh and a credential read under way, as these compare the same counter.
void MZRUserAuthenticationManager::endLoginsUnderWay() { ++loginSessionCounter; }

void MZRUserAuthenticationManager::resetSharedUserAuthenticationManager()
{
    platform::SharedInstance<MZRUserAuthenticationManager>::replace(nullptr);
}

void MZRUserAuthenticationManager::initializeOAuth2AccountStore(std::function<void()> completion)
{
    // Without a token URL an existing client and its credential stay as they are, and the
    // completion still runs, posted so that it comes after this call has returned.
    const QUrl tokenURL = mzr_serviceURL(QStringLiteral("restOAuthLoginURL"));
    if (tokenURL.isEmpty()) {
        platform::dispatchMainAsync([completion] {
            if (completion)
                completion();
        });
        return;
    }
    auto manager = std::make_shared<MZROAuth2Manager>(mzr_baseURL(tokenURL));
    manager->setUseHTTPBasicAuthentication(false);
    manager->setRequestHeader(kMZROAuth2ContentTypeKey.toLatin1(), kMZROAuth2ContentType.toLatin1());
    // Has to be compared before the member is replaced. With the same identifier the cached
    // credential survives the new client, so setting up the client again, as each password login
    // does, does not log the user out in memory.
    const bool sameStore = m_oAuth2Manager && m_oAuth2Manager->serviceProviderIdentifier() == manager->serviceProviderIdentifier();
    m_oAuth2Manager = manager;
    if (!sameStore)
        m_credential.reset(); // another token host knows another credential, if any
    // m_alive is destroyed with the manager, so an expired weak pointer tells a callback that
    // `this` must not be touched any more.
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<MZROAuth2Manager> reading = manager;
    const quint64 session = loginSession();
    // Counted before the read is requested, so that its answer finds the count raised however soon
    // it comes.
    ++credentialReads().running;
    OAuthCredentialStore::retrieveCredentialWithIdentifier(
        manager->serviceProviderIdentifier(), [this, alive, reading, session, completion](const std::optional<OAuthCredential>& credential, const Error& error) {
            // Runs when the callback is left by any path, the early return for a destroyed manager
            // included, and after the completion. Without it the count would never fall back to
            // zero and the waiting work would never run.
            const auto answered = qScopeGuard(&credentialReadAnswered);
            if (alive.expired())
                return;
            // Without a secret service nobody can be logged in: expected on a desktop without
            // one, so a warning; any other failure of the keyring is an error.
            if (error && error.domain() == platform::keychain::KeychainErrorDomain
                && error.code() == platform::keychain::KeychainErrorNoSecretService)
                MZR_LOG_WARNING(QStringLiteral("Reading the credential failed: %1").arg(error.localizedDescription()));
            else if (error)
                MZR_LOG_ERROR(QStringLiteral("Reading the credential failed: %1").arg(error.localizedDescription()));
            // Only for the client that asked; a login meanwhile has stored a newer one, a
            // logout has deleted what was read.
            if (!reading.expired() && reading.lock() == m_oAuth2Manager && !m_credential && session == loginSession())
                m_credential = credential;
            if (completion)
                completion();
        });
}

void MZRUserAuthenticationManager::whenCredentialKnown(std::function<void()> work)
{
    if (credentialReads().running == 0)
        work();
    else
        credentialReads().waiting.push_back(std::move(work));
}

std::optional<OAuthCredential> MZRUserAuthenticationManager::account() const
{
    // A credential is of use only with the client it belongs to, so without a client there is no
    // account.
    return m_oAuth2Manager ? m_credential : std::nullopt;
}

QString MZRUserAuthenticationManager::loggedInAccount() const
{
    // Needs both halves of a login: a credential without a profile gives an empty account, and so
    // does a profile left behind without a credential.
    if (!account())
        return {};
    const auto profile = MZRArchivedUserSettings().userProfile();
    if (!profile)
        return {};
    return accountOf(profile->userId(), profile->loginName());
}

// The same id goes out with the grants, the revocation and the app credential header fields.
QString MZRUserAuthenticationManager::deviceId() const { return platform::Device::identifierForVendor(); }

QString MZRUserAuthenticationManager::tokenURLString() const
{
    // Looked up anew for each grant; the client itself was only given the base part of this URL.
    return mzr_serviceURL(QStringLiteral("restOAuthLoginURL")).toString(QUrl::FullyEncoded);
}

QString MZRUserAuthenticationManager::mandantIdString() const { return MZRMandant::applicationMandantIdString(); }

void MZRUserAuthenticationManager::authenticateWithUsernamePassword(const QString& username, const QString& password,
                                                                    Completion completion)
{
    // Advancing the counter first makes the login started last win. With the counter at 4, login A
    // notes 5 and login B then notes 6; when A's grant arrives, 5 no longer equals 6, so A's token
    // is revoked and A fails as ended.
    const quint64 session = ++loginSessionCounter;
    // Picks up the current token endpoint. The credential read this starts belongs to the new
    // session, but it cannot overwrite the login's own credential, since a read fills m_credential
    // only while that is empty.
    initializeOAuth2AccountStore();
    if (!m_oAuth2Manager) {
        platform::dispatchMainAsync([completion] { completion(noTokenEndpointError()); });
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_oAuth2Manager->authenticateUsingOAuthWithURLStringUsernamePassword(
        tokenURLString(), username, password, kMZROAuth2Scopes, mandantIdString(), deviceId(),
        [this, alive, session, username, completion](const OAuthCredential& credential, bool isBookseller, const QString& userId) {
            if (!alive.expired() && !grantOutlived(session, credential, completion))
                grantFinished(credential, username, isBookseller, userId, completion, true);
        },
        [completion](const Error& error) { completion(error); });
}

void MZRUserAuthenticationManager::authenticateWithCodeUserName(const QString& code, const QString& userName,
                                                                Completion completion)
{
    // Unlike the password login this uses the client already there and does not set it up again.
    // The rest, from the session check to the announcement, is the same.
    const quint64 session = ++loginSessionCounter;
    if (!m_oAuth2Manager) {
        platform::dispatchMainAsync([completion] { completion(noTokenEndpointError()); });
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_oAuth2Manager->authenticateUsingOAuthWithURLStringCode(
        tokenURLString(), code, kMZROAuth2Scopes, mandantIdString(), deviceId(),
        [this, alive, session, userName, completion](const OAuthCredential& credential, bool isBookseller, const QString& userId) {
            if (!alive.expired() && !grantOutlived(session, credential, completion))
                grantFinished(credential, userName, isBookseller, userId, completion, true);
        },
        [completion](const Error& error) { completion(error); });
}

bool MZRUserAuthenticationManager::grantOutlived(quint64 session, const OAuthCredential& credential,
                                                 const Completion& completion)
{
    // A logout or a newer login came while the server answered: the later decision holds,
    // and the server learns the token is not wanted.
    if (session == loginSession())
        return false;
    // The refresh token of the unwanted grant is revoked, not the one in m_credential, which may
    // belong to the newer login.
    sendRevokeRequestWithToken(credential.refreshToken);
    completion(loginEndedError());
    return true;
}

// With `announce` the grant is a login: it may replace another user and is posted as a
// notification. Without it the grant is a refresh: nothing is posted, no user is taken for
// replaced, and keepCredential() treats it as a renewal.
void MZRUserAuthenticationManager::grantFinished(const OAuthCredential& credential, const QString& userName,
                                                 bool isBookseller, const QString& userId, Completion completion,
                                                 bool announce)
{
    std::weak_ptr<bool> alive = m_alive;
    keepCredential(credential, userName, isBookseller, userId,
                    [this, alive, completion, announce](std::shared_ptr<MZRUserProfile> profile, const Error& error,
                                                        const ReplacedLogin& replaced) {
                        if (error) {
                            completion(error);
                            return;
                        }
                        // Another user's login ends as a logout would: the shop's session
                        // and pages kept for that user go, the server forgets the token, and
                        // that user's lists and histories leave the device (the login's sync
                        // would otherwise put them into the new account). The stored profile
                        // says whose they are, also when the keyring lost that user's token.
                        const bool anotherUser = announce && replaced.profile && !sameUser(*replaced.profile, *profile);
                        if (anotherUser && !alive.expired()) {
                            if (replaced.credential)
                                sendRevokeRequestWithToken(replaced.credential->refreshToken);
                            // All of this comes before the completion and the notification, so
                            // that whatever they start, such as a sync, no longer finds the
                            // previous user's data. The same user logging in again skips it and
                            // keeps the local data.
                            MZRUtils::endWebSession();
                            MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
                        }
                        completion({});
                        if (announce)
                            postWithProfile(MZRUserLoggedInNotification, profile, anotherUser ? replaced.profile : nullptr);
                    },
                    !announce);
}

void MZRUserAuthenticationManager::refreshAuthenticationWithCompletion(std::function<void(const Error&)> completion)
{
    // The first caller starts the refresh; later ones just join the list. The list being non-empty
    // is the sign that a refresh is running, so finish() has to be reached for the next one to
    // start.
    m_refreshWaiters.push_back(std::move(completion));
    if (m_refreshWaiters.size() > 1)
        return; // one refresh at a time: a rotated refresh token is good for one grant only
    std::weak_ptr<bool> alive = m_alive;
    const auto finish = [this, alive](const Error& error) {
        if (alive.expired())
            return;
        // The waiters are taken out before they are called. One that asks for another refresh then
        // finds an empty list and starts a new one, instead of joining a list that is being worked
        // through.
        auto waiters = std::move(m_refreshWaiters);
        m_refreshWaiters.clear();
        for (auto& waiter : waiters)
            if (waiter)
                waiter(error);
    };
    const auto credential = account();
    // A missing client and a missing credential end the same way, without a request. The answer is
    // posted, so callers that join before it arrives get it too.
    if (!m_oAuth2Manager || !credential) {
        platform::dispatchMainAsync([finish] { finish(noTokenEndpointError()); });
        return;
    }
    // keepCredential() writes a whole new profile, so login name and user id are read here and
    // carried through the refresh. Otherwise a renewal would blank them.
    const auto profile = MZRArchivedUserSettings().userProfile();
    const QString loginName = profile ? profile->loginName() : QString();
    // The same account's tokens renewed: an answer naming no id leaves the one known.
    const QString storedUserId = profile ? profile->userId() : QString();
    // Noted but not advanced: a refresh ends no login, but a login or logout ends it. The waiters
    // then get the ended-login error through finish().
    const quint64 session = loginSession();
    m_oAuth2Manager->authenticateUsingOAuthWithURLStringRefreshToken(
        tokenURLString(), credential->refreshToken, kMZROAuth2Scopes, mandantIdString(), deviceId(),
        [this, alive, loginName, storedUserId, session, finish](const OAuthCredential& renewed, bool isBookseller,
                                                                const QString& userId) {
            // A token renewed for a login that has ended would log its user in again.
            if (!alive.expired() && !grantOutlived(session, renewed, finish))
                grantFinished(renewed, loginName, isBookseller, userId.isEmpty() ? storedUserId : userId, finish, false);
        },
        // A failure that comes after its user left is theirs: it asks for no login.
        [alive, session, finish](const Error& error) {
            finish(!alive.expired() && session != loginSession() ? loginEndedError() : error);
        });
}

// Logged in, the block runs within this call; otherwise it runs later with the outcome of the
// login form.
void MZRUserAuthenticationManager::performAuthenticatedBlock(std::function<void(bool)> block)
{
    if (MZRBackendService::isUserAuthenticated()) {
        block(true);
        return;
    }
    forceAuthenticationCompletion(std::move(block));
}

void MZRUserAuthenticationManager::forceAuthenticationCompletion(std::function<void(bool)> completion)
{
    MZRLoginFormPresenter::shared().presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::move(completion));
}

bool MZRUserAuthenticationManager::canShowLoginForm() const { return MZRLoginFormPresenter::shared().hasLoginForm(); }

void MZRUserAuthenticationManager::removeAccount(std::function<void()> ended)
{
    // Advanced before anything is deleted, so that a grant, refresh or keychain write still under
    // way is recognised as outdated and cannot log the user in again.
    ++loginSessionCounter;
    // One count for this call, given back on the main queue at its end, and one for each
    // answer awaited: the last of them runs `ended`.
    auto pending = std::make_shared<int>(1);
    const auto answered = [pending, ended = std::move(ended)] {
        if (--*pending == 0 && ended)
            ended();
    };
    MZRArchivedUserSettings settings;
    // Read before it is cleared below, because the logout notification carries the profile of the
    // user who left.
    const auto profile = settings.userProfile();
    if (const auto credential = account()) {
        ++*pending;
        sendRevokeRequestWithToken(credential->refreshToken, answered);
    }
    settings.setUserProfile(nullptr);
    // Does not depend on a cached credential: the keychain may hold one whose read has not
    // answered yet, and it would be back at the next launch.
    if (m_oAuth2Manager && !m_oAuth2Manager->serviceProviderIdentifier().isEmpty()) {
        ++*pending;
        OAuthCredentialStore::deleteCredentialWithIdentifier(m_oAuth2Manager->serviceProviderIdentifier(), [answered](const Error& error) {
            if (error)
                MZR_LOG_ERROR(QStringLiteral("Deleting the credential failed: %1").arg(error.localizedDescription()));
            answered();
        });
    }
    m_credential.reset();
    // Cookies carry the shop web pages' own login, and the browser may keep the user's
    // pages: every cookie store is emptied, the web pages' cache is left behind.
    MZRUtils::endWebSession();
    postWithProfile(MZRUserLoggedOutNotification, profile);
    // Gives back this call's own count last, so `ended` cannot run before the local state is
    // cleared and the notification posted.
    platform::dispatchMainAsync(answered);
}

void MZRUserAuthenticationManager::sendRevokeRequestWithToken(const QString& refreshToken, std::function<void()> answered)
{
    // Each early return goes through this, so `answered` runs on those paths too, and not within
    // the call. It refers to the parameter and moves from it, so it may be called once at most and
    // only before this function returns.
    const auto notSent = [&answered] {
        if (answered)
            platform::dispatchMainAsync(std::move(answered));
    };
    if (refreshToken.isEmpty()) {
        notSent();
        return;
    }
    const QUrl url = mzr_serviceURL(QStringLiteral("restOAuthRevokeURL"));
    if (url.isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("No revocation URL: the refresh token stays valid on the server"));
        notSent();
        return;
    }
    // The body carries the refresh token and the client secret, so the configuration has to vouch
    // for the URL before anything is sent.
    if (!MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url)) {
        MZR_LOG_ERROR(QStringLiteral("Revocation not sent: %1 is not trusted with the refresh token").arg(url.toDisplayString()));
        notSent();
        return;
    }
    platform::net::HTTPRequest request;
    request.method = "POST";
    request.url = url;
    request.headerFields = {{kMZROAuth2ContentTypeKey.toLatin1(), kMZROAuth2ContentType.toLatin1()}};
    request.body = platform::oauth::OAuth2Client::formEncoded({{kMZROAuth2TokenTypeKey, kMZROAuth2TokenType},
                                                               {kMZROAuth2TokenKey, refreshToken},
                                                               {kMZROAuth2ClientIDKey, MZROAuth2Manager::clientID()},
                                                               {kMZROAuth2ClientSecretKey, MZROAuth2Manager::clientSecret()},
                                                               {kMZROAuth2DeviceIDKey, deviceId()}});
    request.timeout = 60;
    // The callback uses no member, so the answer is handled even when the manager is gone by then.
    // A network error or a status of 400 and above is only logged; `answered` runs in either case,
    // so a logout does not hinge on the server's consent.
    platform::net::HTTPRequestJob::send(platform::net::NetworkAccess::sharedManager(), request,
                                        [answered = std::move(answered)](const QByteArray&, const platform::net::HTTPURLResponse& response,
                                                                         const Error& error) {
                                            if (error)
                                                MZR_LOG_ERROR(error.localizedDescription());
                                            else if (response.statusCode() >= 400)
                                                MZR_LOG_ERROR(QStringLiteral("Revocation answered %1").arg(response.statusCode()));
                                            if (answered)
                                                answered();
                                        });
}

// For a credential obtained elsewhere. It counts as a login, not a renewal, so a keychain failure
// fails it, but it posts no notification, and a replaced user's session and data are left to the
// caller.
void MZRUserAuthenticationManager::storeCredential(const OAuthCredential& credential, const QString& userName,
                                                   bool isBookseller, const QString& userId,
                                                   std::function<void(std::shared_ptr<MZRUserProfile>, const Error&)> completion)
{
    keepCredential(credential, userName, isBookseller, userId,
                   [completion = std::move(completion)](std::shared_ptr<MZRUserProfile> profile, const Error& error,
                                                        const ReplacedLogin&) { completion(std::move(profile), error); });
}

void MZRUserAuthenticationManager::keepCredential(const OAuthCredential& credential, const QString& userName,
                                                  bool isBookseller, const QString& userId, KeepCompletion completion,
                                                  bool renewal)
{
    if (!m_oAuth2Manager) {
        platform::dispatchMainAsync([completion] { completion(nullptr, noTokenEndpointError(), {}); });
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Session and identifier are fixed before the keychain is asked. The client may be replaced
    // while it writes, and a deletion afterwards has to hit the entry that was written.
    const quint64 session = loginSession();
    const QString identifier = m_oAuth2Manager->serviceProviderIdentifier();
    OAuthCredentialStore::storeCredential(
        credential, identifier,
        [this, alive, session, identifier, credential, userName, isBookseller, userId, completion, renewal](const Error& error) {
            if (alive.expired())
                return;
            if (error && !renewal) { // no keyring: nothing is kept, the login fails
                completion(nullptr, error, {});
                return;
            }
            // Reached with an error only for a renewal, which carries on with the new tokens in
            // memory.
            if (error)
                MZR_LOG_ERROR(QStringLiteral("Keeping the renewed login failed, it lasts for this run: %1")
                                  .arg(error.localizedDescription()));
            if (session != loginSession()) {
                // Logged out while the keyring wrote: what it wrote goes too, unless a
                // newer login has stored its own meanwhile, and the server learns the token
                // is not wanted.
                if (!m_credential)
                    OAuthCredentialStore::deleteCredentialWithIdentifier(identifier, [](const Error&) {});
                sendRevokeRequestWithToken(credential.refreshToken);
                completion(nullptr, loginEndedError(), {});
                return;
            }
            MZRArchivedUserSettings settings;
            // Both are read before they are overwritten below; grantFinished() needs them to
            // recognise another user and to revoke that user's token.
            const ReplacedLogin replaced{settings.userProfile(), m_credential};
            m_credential = credential;
            // A new object instead of a changed one leaves the replaced profile intact for the
            // comparison and the notification.
            auto profile = std::make_shared<MZRUserProfile>();
            profile->setLoginName(userName);
            profile->setIsBookseller(isBookseller);
            profile->setUserId(userId);
            // Credential and profile are both in place before the completion runs, so it already
            // sees the user as logged in.
            settings.setUserProfile(profile);
            completion(profile, {}, replaced);
        });
}

// The options are bits: 1 asks for the bearer token, 2 for the app credentials, 3 for both, and 0
// gives an empty map.
QVariantMap MZRUserAuthenticationManager::vuviAuthenticationHeaderForType(unsigned options) const
{
    QVariantMap fields;
    if (options & MZRNUTSAuthenticationOptionAppCredentials) {
        fields.insert(QStringLiteral("AppDeviceId"), deviceId());
        fields.insert(QStringLiteral("OAuthAuthorizationScope"), kMZROAuth2Scopes);
        fields.insert(QStringLiteral("OAuthClientId"), MZROAuth2Manager::clientID());
        fields.insert(QStringLiteral("OAuthClientSecret"), MZROAuth2Manager::clientSecret());
    }
    // Without a logged-in user the field is left out, not sent with an empty token.
    if ((options & MZRNUTSAuthenticationOptionBearer) && MZRBackendService::isUserAuthenticated())
        fields.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer %1").arg(account()->accessToken));
    return fields;
}

QString MZRUserAuthenticationManager::bearerAccessToken() const
{
    const auto credential = account();
    // The token type is compared without regard to case, so "Bearer" and "bearer" both match. Any
    // other type gives an empty string, just as no login does.
    if (!credential || credential->tokenType.compare(QLatin1String("bearer"), Qt::CaseInsensitive) != 0)
        return {};
    return credential->accessToken;
}

void MZRUserAuthenticationManager::logoutAndClearLocalDataWithOptions(quint32 options)
{
    // Goes through the backend service, not straight to removeAccount(), because the options also
    // name local data to clear.
    MZRBackendService::logoutAndClearLocalDataWithOptions(options);
}
