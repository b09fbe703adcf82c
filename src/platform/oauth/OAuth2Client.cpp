/*
 * Posts a token request and sorts its answer into a credential or an error. The call puts headers
 * and form fields together, with the client's ID and secret in one or the other, and leaves the
 * rest to a callback. There a transport error is passed on as it came, an answer without a usable
 * token goes through answerError, and what remains fills the credential.
 */
#include "oauth/OAuth2Client.h"

#include "foundation/Clock.h"
#include "foundation/VariantNumber.h"
#include "net/HTTPRequestJob.h"
#include "net/NetworkAccess.h"
#include "net/URLError.h"

#include <QJsonDocument>

namespace platform::oauth {

namespace {

Error answerError(const net::HTTPURLResponse& response, const QJsonObject& answer, const QByteArray& body)
{
    const QString code = answer.value("error").toString();
    const QString description = answer.value("error_description").toString();
    // The server's code wins over the status: a 400 with invalid_grant and the description
    // "expired" reads "invalid_grant: expired", a 503 without a code "Request failed: 503".
    QString text = code.isEmpty() ? QStringLiteral("Request failed: %1").arg(response.statusCode()) : code;
    if (!description.isEmpty())
        text += QStringLiteral(": ") + description;
    // A 200 gets here when its body holds an error or no token, so it counts as unparsable
    // (-1017), while a 400 gives -1011.
    const int urlCode = response.statusCode() >= 200 && response.statusCode() < 300 ? net::URLErrorCannotParseResponse
                                                                                    : net::URLErrorBadServerResponse;
    Error error = net::makeURLError(urlCode, response.url(), text);
    // makeURLError takes only a URL and a text, so its user info is copied, extended and put into
    // a second Error with the same domain and code.
    QVariantMap info = error.userInfo();
    info.insert(net::HTTPStatusCodeErrorKey, response.statusCode());
    info.insert(net::ResponseDataErrorKey, body);
    if (!code.isEmpty())
        info.insert(QStringLiteral("error"), code);
    return Error(error.domain(), error.code(), info);
}

} // namespace

OAuth2Client::OAuth2Client(QUrl baseURL, QString clientID, QString secret)
    : m_baseURL(std::move(baseURL)), m_clientID(std::move(clientID)), m_secret(std::move(secret))
{
}

void OAuth2Client::setRequestHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append(qMakePair(name, value));
}

QByteArray OAuth2Client::formEncoded(const QList<QPair<QString, QString>>& form)
{
    QList<QByteArray> pairs;
    for (const auto& [name, value] : form)
        pairs << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

void OAuth2Client::authenticateUsingOAuthWithURLString(const QString& urlString, const QList<QPair<QString, QString>>& form,
                                                       Success success, Failure failure, const QString& sentRefreshToken)
{
    QList<QPair<QString, QString>> fields = form;
    net::HTTPRequest request;
    request.method = "POST";
    // A relative path replaces the base's last segment unless the base ends in a slash: "token" on
    // the path /api gives /token, on /api/ it gives /api/token.
    request.url = m_baseURL.resolved(QUrl(urlString));
    request.headerFields = m_headers;
    request.headerFields.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    if (m_useBasicAuthentication) {
        // Encoding both parts first turns a colon in the ID into %3A, so the one left in the pair
        // is the separator.
        const QByteArray pair = QUrl::toPercentEncoding(m_clientID) + ':' + QUrl::toPercentEncoding(m_secret);
        request.headerFields.append(qMakePair(QByteArray("Authorization"), "Basic " + pair.toBase64()));
    } else {
        fields.append({QStringLiteral("client_id"), m_clientID});
        fields.append({QStringLiteral("client_secret"), m_secret});
    }
    request.body = formEncoded(fields);
    request.timeout = 60;

    // The callback holds copies and not the client, so it does not need the client to be alive
    // when the answer comes.
    net::HTTPRequestJob::send(
        net::NetworkAccess::sharedManager(), request,
        [success, failure, sentRefreshToken](const QByteArray& body, const net::HTTPURLResponse& response, const Error& transport) {
            if (transport) {
                if (failure)
                    failure(transport);
                return;
            }
            // A body that is no JSON object becomes an empty object, which the missing token below
            // turns into a failure.
            const QJsonObject answer = QJsonDocument::fromJson(body).object();
            const bool statusOK = response.statusCode() >= 200 && response.statusCode() < 300;
            const QString accessToken = answer.value("access_token").toString();
            if (!statusOK || answer.contains("error") || accessToken.isEmpty()) {
                if (failure)
                    failure(answerError(response, answer, body));
                return;
            }
            OAuthCredential credential;
            credential.accessToken = accessToken;
            credential.tokenType = answer.value("token_type").toString();
            const QJsonValue refresh = answer.value("refresh_token");
            credential.refreshToken = refresh.isString() ? refresh.toString() : sentRefreshToken;
            const QJsonValue expiresIn = answer.value("expires_in");
            // Both 3600 and "3600" put the expiry 3,600,000 ms after now; any other type leaves no
            // date, which isExpired reads as not expired.
            if (expiresIn.isDouble() || expiresIn.isString()) {
                const double seconds = expiresIn.isDouble() ? expiresIn.toDouble() : expiresIn.toString().toDouble();
                // A lifetime no clock holds (1e300) is no statement: the token lives until a 401.
                if (const auto milliseconds = integerFromDouble(seconds * 1000))
                    credential.expiration = Clock::current().now().addMSecs(*milliseconds);
            }
            if (success)
                success(credential, answer);
        });
}

} // namespace platform::oauth
