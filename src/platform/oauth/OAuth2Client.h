#pragma once

#include "foundation/Error.h"
#include "oauth/OAuthCredential.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform::oauth {

// A small OAuth2 client (RFC 6749) on the shared network manager: it posts a grant's
// form to the token endpoint with the client credentials and turns the JSON answer into
// a credential, or an error object into an error. One callback per call, on the main
// queue.
class OAuth2Client {
public:
    OAuth2Client(QUrl baseURL, QString clientID, QString secret);
    virtual ~OAuth2Client() = default;

    const QUrl& baseURL() const { return m_baseURL; }
    // Names the keychain credential: the host of the base URL.
    QString serviceProviderIdentifier() const { return m_baseURL.host(); }

    // Off: "client_id" and "client_secret" travel as form fields.
    void setUseHTTPBasicAuthentication(bool use) { m_useBasicAuthentication = use; }
    void setRequestHeader(const QByteArray& name, const QByteArray& value);

    using Success = std::function<void(const OAuthCredential& credential, const QJsonObject& answer)>;
    using Failure = std::function<void(const Error& error)>;

    // Posts `form` (in its order) to the URL, absolute or relative to the base URL. A
    // refresh answer without "refresh_token" keeps `sentRefreshToken`.
    void authenticateUsingOAuthWithURLString(const QString& urlString, const QList<QPair<QString, QString>>& form,
                                             Success success, Failure failure, const QString& sentRefreshToken = {});

    // Percent-encodes every name and value as a component ("+" and "&" stay data).
    static QByteArray formEncoded(const QList<QPair<QString, QString>>& form);

private:
    QUrl m_baseURL;
    QString m_clientID;
    QString m_secret;
    bool m_useBasicAuthentication = true;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace platform::oauth
