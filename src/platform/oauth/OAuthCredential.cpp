/*
 * Turns a credential into compact JSON and back, and keeps that JSON in the keychain under the
 * caller's identifier and one fixed key. Storing writes toJSON's bytes, retrieving passes the
 * bytes read to fromJSON, and deleting addresses the same item. The store holds no state of its
 * own and hands results on through the completions.
 */
#include "oauth/OAuthCredential.h"

#include "foundation/Clock.h"
#include "foundation/VariantNumber.h"
#include "keychain/Keychain.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform::oauth {

namespace {
// Items already stored are found by this key; with another value they would no longer be reached.
const QString kItemKey = QStringLiteral("credential");
}

bool OAuthCredential::isExpired() const
{
    // The limit itself counts as expired: a date equal to now gives true.
    return expiration.isValid() && expiration <= Clock::current().now();
}

QByteArray OAuthCredential::toJSON() const
{
    QJsonObject object{{"access_token", accessToken}, {"token_type", tokenType}, {"refresh_token", refreshToken}};
    // Milliseconds since the epoch carry no time zone, so fromJSON gives back the same instant, in
    // UTC.
    if (expiration.isValid())
        object.insert("expiration", expiration.toMSecsSinceEpoch());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<OAuthCredential> OAuthCredential::fromJSON(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    OAuthCredential credential;
    credential.accessToken = object.value("access_token").toString();
    credential.tokenType = object.value("token_type").toString();
    credential.refreshToken = object.value("refresh_token").toString();
    // A damaged expiration (1e300) reads as none: the next 401 refreshes the token.
    if (const QJsonValue expiration = object.value("expiration"); expiration.isDouble())
        if (const auto milliseconds = integerFromDouble(expiration.toDouble()))
            credential.expiration = QDateTime::fromMSecsSinceEpoch(*milliseconds, Qt::UTC);
    // Missing fields read as empty strings, and only an empty access token rejects the whole; a
    // missing refresh token does not.
    if (!credential.isValid())
        return std::nullopt;
    return credential;
}

void OAuthCredentialStore::storeCredential(const OAuthCredential& credential, const QString& identifier,
                                           std::function<void(const Error&)> completion)
{
    keychain::Keychain::shared().writeItem(identifier, kItemKey, credential.toJSON(), std::move(completion));
}

void OAuthCredentialStore::retrieveCredentialWithIdentifier(
    const QString& identifier, std::function<void(const std::optional<OAuthCredential>&, const Error&)> completion)
{
    keychain::Keychain::shared().readItem(identifier, kItemKey, [completion](const QByteArray& data, const Error& error) {
        // Without the return in this branch the completion would run a second time.
        if (error) {
            completion(std::nullopt, error);
            return;
        }
        completion(data.isEmpty() ? std::nullopt : OAuthCredential::fromJSON(data), {});
    });
}

void OAuthCredentialStore::deleteCredentialWithIdentifier(const QString& identifier, std::function<void(const Error&)> completion)
{
    keychain::Keychain::shared().deleteItem(identifier, kItemKey, std::move(completion));
}

} // namespace platform::oauth
