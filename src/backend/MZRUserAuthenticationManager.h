#pragma once

#include "MZRWebServiceAuthentication.h"

#include "oauth/OAuthCredential.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZROAuth2Manager;
class MZRUserProfile;

inline const QString MZRUserLoggedInNotification = QStringLiteral("MZRUserLoggedInNotification");
inline const QString MZRUserLoggedOutNotification = QStringLiteral("MZRUserLoggedOutNotification");
// In the object of MZRUserLoggedInNotification when the login replaced another user's:
// that user's profile. Their web session has ended as at a logout.
inline const QString MZRUserLoggedInReplacedUserProfileKey = QStringLiteral("replacedUserProfile");

// Header fields of shop web pages.
enum MZRNUTSAuthenticationOptions : unsigned {
    MZRNUTSAuthenticationOptionBearer = 1,
    MZRNUTSAuthenticationOptionAppCredentials = 2,
};

// The one user of the app: the OAuth2 credential in the keychain (cached here once
// read) and the stored profile. Logged in means both. Logins, the token refresh, the
// forced login and logout; a refresh runs once at a time and every caller waiting for
// it gets its outcome.
class MZRUserAuthenticationManager : public MZRWebServiceAuthentication {
public:
    using Completion = std::function<void(const platform::Error& error)>;

    static MZRUserAuthenticationManager& sharedUserAuthenticationManager();
    // For tests: a fresh manager (as after a new launch).
    static void resetSharedUserAuthenticationManager();
    // Changes at every login and logout. Work for the user that started under another
    // session applies nothing: a token refresh, a credential read, a list download. A
    // refresh dropped so answers URLErrorCancelled.
    static quint64 loginSession();
    // A login still waiting for the server ends: its grant, when it comes, is revoked and
    // the login fails as one outlived by a logout.
    static void endLoginsUnderWay();

    // (Re)creates the OAuth2 client for the bootstrap's token endpoint and reads its
    // credential from the keychain; the completion runs once the credential is known.
    void initializeOAuth2AccountStore(std::function<void()> completion = {});
    // Runs `work` within the call when no credential read is under way, else right after
    // the last one has answered (after its completion), on the main queue.
    static void whenCredentialKnown(std::function<void()> work);
    std::shared_ptr<MZROAuth2Manager> oAuth2Manager() const { return m_oAuth2Manager; }

    // The credential of the current client, when one is stored.
    std::optional<platform::oauth::OAuthCredential> account() const;
    QString deviceId() const;

    void authenticateWithUsernamePassword(const QString& username, const QString& password, Completion completion);
    void authenticateWithCodeUserName(const QString& code, const QString& userName, Completion completion);
    void refreshAuthenticationWithCompletion(std::function<void(const platform::Error&)> completion) override;
    void performAuthenticatedBlock(std::function<void(bool authenticated)> block);
    void forceAuthenticationCompletion(std::function<void(bool success)> completion) override;
    bool canShowLoginForm() const override;
    // Logs out. `ended` runs on the main queue once the server has answered the refresh
    // token's revocation and the keychain the credential's deletion (an answer that never
    // comes holds it: a caller that must go on sets its own limit).
    void removeAccount(std::function<void()> ended = {});
    // `answered` runs on the main queue once the server has answered, or soon when nothing
    // is sent.
    void sendRevokeRequestWithToken(const QString& refreshToken, std::function<void()> answered = {});
    // Keeps the credential (keychain first; a failure stores nothing) and a new profile.
    void storeCredential(const platform::oauth::OAuthCredential& credential, const QString& userName, bool isBookseller,
                         const QString& userId, std::function<void(std::shared_ptr<MZRUserProfile>, const platform::Error&)> completion);
    // Empty when no field applies.
    QVariantMap vuviAuthenticationHeaderForType(unsigned options) const;

    // For the REST pipeline.
    QString bearerAccessToken() const override;
    void logoutAndClearLocalDataWithOptions(quint32 options) override;
    quint64 currentLoginSession() const override { return loginSession(); }
    QString loggedInAccount() const override;

private:
    // What a stored credential took the place of.
    struct ReplacedLogin {
        std::shared_ptr<MZRUserProfile> profile;
        std::optional<platform::oauth::OAuthCredential> credential;
    };
    using KeepCompletion = std::function<void(std::shared_ptr<MZRUserProfile>, const platform::Error&, const ReplacedLogin&)>;
    // A login the keyring cannot keep stores nothing and fails; a renewal (a refresh) goes on
    // in memory, as the server has spent the stored refresh token already.
    void keepCredential(const platform::oauth::OAuthCredential& credential, const QString& userName, bool isBookseller,
                        const QString& userId, KeepCompletion completion, bool renewal = false);
    // True, with the token revoked and the completion given the failure, when a logout or a
    // newer login came after `session` began.
    bool grantOutlived(quint64 session, const platform::oauth::OAuthCredential& credential, const Completion& completion);
    void grantFinished(const platform::oauth::OAuthCredential& credential, const QString& userName, bool isBookseller,
                       const QString& userId, Completion completion, bool announce);
    QString tokenURLString() const;
    QString mandantIdString() const;

    std::shared_ptr<MZROAuth2Manager> m_oAuth2Manager;
    std::optional<platform::oauth::OAuthCredential> m_credential;
    std::vector<std::function<void(const platform::Error&)>> m_refreshWaiters;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
