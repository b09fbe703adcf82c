#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform::oauth {

// An OAuth2 credential: access token, its type, the refresh token and when it expires
// (no date: never).
struct OAuthCredential {
    QString accessToken;
    QString tokenType;
    QString refreshToken;
    QDateTime expiration;

    bool isValid() const { return !accessToken.isEmpty(); }
    bool isExpired() const;

    QByteArray toJSON() const;
    static std::optional<OAuthCredential> fromJSON(const QByteArray& json);

    bool operator==(const OAuthCredential&) const = default;
};

// Credentials kept in the keychain, one item per identifier (the token endpoint's host).
// Completions come on the main queue, never within the call.
class OAuthCredentialStore {
public:
    static void storeCredential(const OAuthCredential& credential, const QString& identifier,
                                std::function<void(const Error&)> completion);
    // No item, or one that does not read as a credential: nullopt without an error.
    static void retrieveCredentialWithIdentifier(const QString& identifier,
                                                 std::function<void(const std::optional<OAuthCredential>&, const Error&)> completion);
    static void deleteCredentialWithIdentifier(const QString& identifier, std::function<void(const Error&)> completion);
};

} // namespace platform::oauth
