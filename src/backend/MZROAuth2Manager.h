#pragma once

#include "oauth/OAuth2Client.h"

#include <QJsonObject>
#include <QString>

#include <functional>

inline const QString kMZROAuth2Scopes = QStringLiteral("SCOPE_BOOKSELLER SCOPE_VOZE SCOPE_KELFAR");
inline const QString kMZROAuth2ContentTypeKey = QStringLiteral("Content-Type");
inline const QString kMZROAuth2ContentType = QStringLiteral("application/x-www-form-urlencoded");
inline const QString kMZROAuth2DeviceIDKey = QStringLiteral("x_kelfar.device_id");
inline const QString kMZROAuth2TokenTypeKey = QStringLiteral("token_type");
inline const QString kMZROAuth2TokenType = QStringLiteral("refresh_token");
inline const QString kMZROAuth2TokenKey = QStringLiteral("token");
inline const QString kMZROAuth2ClientIDKey = QStringLiteral("client_id");
inline const QString kMZROAuth2ClientSecretKey = QStringLiteral("client_secret");

// The app's three OAuth2 grants against the token endpoint: password, authorization code
// and refresh token, each with the scopes, the tenant and the device. Success hands on
// the credential, whether the account is a bookseller's and the customer's user id.
class MZROAuth2Manager : public platform::oauth::OAuth2Client {
public:
    using Success = std::function<void(const platform::oauth::OAuthCredential& credential, bool isBookseller,
                                       const QString& userId)>;
    using Failure = std::function<void(const platform::Error& error)>;

    // The client credentials are settings of the configuration, not code.
    static QString clientID();
    static QString clientSecret();

    explicit MZROAuth2Manager(const QUrl& baseURL);

    void authenticateUsingOAuthWithURLStringUsernamePassword(const QString& urlString, const QString& username,
                                                             const QString& password, const QString& scope,
                                                             const QString& mandantID, const QString& deviceID,
                                                             Success success, Failure failure);
    void authenticateUsingOAuthWithURLStringCode(const QString& urlString, const QString& code, const QString& scope,
                                                 const QString& mandantID, const QString& deviceID, Success success,
                                                 Failure failure);
    void authenticateUsingOAuthWithURLStringRefreshToken(const QString& urlString, const QString& refreshToken,
                                                         const QString& scope, const QString& mandantID,
                                                         const QString& deviceID, Success success, Failure failure);

    // The granted scopes, split at blanks, name the bookseller scope exactly.
    static bool isBooksellerResponse(const QJsonObject& answer);
    // "x_kelfar.user_id" as text (a number answer in its decimal form); empty when absent.
    static QString userId(const QJsonObject& answer);

private:
    void performAuthenticationWithURLString(const QString& urlString, const QList<QPair<QString, QString>>& form,
                                            Success success, Failure failure, const QString& sentRefreshToken = {});
};
