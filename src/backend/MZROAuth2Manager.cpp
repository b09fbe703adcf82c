/*
 * Turns a user's password, authorization code or refresh token into a token request and hands back
 * the credential with two facts read from the answer. The three grant methods differ in the form
 * they build and then meet in one private method, which checks the resolved address against the
 * configuration before the base class is asked to send the form. The outcome arrives through the
 * success or failure callback, either of which may be empty. Two static readers take the
 * bookseller flag and the user id from the answer's JSON.
 */
#include "MZROAuth2Manager.h"

#include "MZRConfiguration.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/VariantNumber.h"

#include <QJsonValue>

namespace {
const QString kBooksellerScope = QStringLiteral("SCOPE_BOOKSELLER");
}

// Static because the constructor calls it for the base class's arguments, before the object itself
// exists. A missing setting gives an empty string.
QString MZROAuth2Manager::clientID()
{
    return MZRConfiguration::defaultConfiguration().config().value(QStringLiteral("OAuth2ClientID")).toString();
}

QString MZROAuth2Manager::clientSecret()
{
    return MZRConfiguration::defaultConfiguration().config().value(QStringLiteral("OAuth2ClientSecret")).toString();
}

MZROAuth2Manager::MZROAuth2Manager(const QUrl& baseURL) : OAuth2Client(baseURL, clientID(), clientSecret()) {}

void MZROAuth2Manager::authenticateUsingOAuthWithURLStringUsernamePassword(const QString& urlString, const QString& username,
                                                                           const QString& password, const QString& scope,
                                                                           const QString& mandantID, const QString& deviceID,
                                                                           Success success, Failure failure)
{
    performAuthenticationWithURLString(urlString,
                                       {{QStringLiteral("grant_type"), QStringLiteral("password")},
                                        {QStringLiteral("username"), username},
                                        {QStringLiteral("password"), password},
                                        {QStringLiteral("scope"), scope},
                                        {QStringLiteral("x_kelfar.mandant_id"), mandantID},
                                        {kMZROAuth2DeviceIDKey, deviceID}},
                                       std::move(success), std::move(failure));
}

void MZROAuth2Manager::authenticateUsingOAuthWithURLStringCode(const QString& urlString, const QString& code,
                                                               const QString& scope, const QString& mandantID,
                                                               const QString& deviceID, Success success, Failure failure)
{
    performAuthenticationWithURLString(urlString,
                                       {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                        {QStringLiteral("code"), code},
                                        {QStringLiteral("scope"), scope},
                                        {QStringLiteral("x_kelfar.mandant_id"), mandantID},
                                        {kMZROAuth2DeviceIDKey, deviceID}},
                                       std::move(success), std::move(failure));
}

// The token is passed on twice: in the form, where a null one becomes an empty text, and unchanged
// as the last argument, which tells the base class which token this request was made with. The
// other two grants leave that argument at its empty default.
void MZROAuth2Manager::authenticateUsingOAuthWithURLStringRefreshToken(const QString& urlString,
                                                                       const QString& refreshToken, const QString& scope,
                                                                       const QString& mandantID, const QString& deviceID,
                                                                       Success success, Failure failure)
{
    // Missing values travel as empty texts.
    performAuthenticationWithURLString(urlString,
                                       {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                        {QStringLiteral("refresh_token"), refreshToken.isNull() ? QStringLiteral("") : refreshToken},
                                        {QStringLiteral("scope"), scope},
                                        {QStringLiteral("x_kelfar.mandant_id"), mandantID},
                                        {kMZROAuth2DeviceIDKey, deviceID}},
                                       std::move(success), std::move(failure), refreshToken);
}

void MZROAuth2Manager::performAuthenticationWithURLString(const QString& urlString,
                                                          const QList<QPair<QString, QString>>& form, Success success,
                                                          Failure failure, const QString& sentRefreshToken)
{
    // Every grant carries the client secret and a password, code or refresh token.
    const QUrl tokenURL = baseURL().resolved(QUrl(urlString));
    // The check needs the resolved URL, because urlString may be absolute: resolving then drops
    // the base URL, and the form would go to whatever host the string names. It has to come before
    // the base class call below, which takes the form with its secrets.
    if (!MZRConfiguration::defaultConfiguration().isTrustedServiceURL(tokenURL)) {
        MZR_LOG_ERROR(QStringLiteral("Grant not sent: %1 is not trusted").arg(tokenURL.toDisplayString()));
        // The failure is queued instead of being called here, so it does not run inside the
        // caller's own call. The lambda holds copies of the callback and the URL, since both
        // locals are gone by the time it runs.
        platform::dispatchMainAsync([failure, tokenURL] {
            if (failure)
                failure(MZRWebService::untrustedServiceURLError(tokenURL));
        });
        return;
    }
    authenticateUsingOAuthWithURLString(
        urlString, form,
        [success](const platform::oauth::OAuthCredential& credential, const QJsonObject& answer) {
            // The flag and the user id are worked out here, from the same answer that brought the
            // credential, so the three values belong together.
            if (success)
                success(credential, isBooksellerResponse(answer), userId(answer));
        },
        [failure](const platform::Error& error) {
            if (failure)
                failure(error);
        },
        sentRefreshToken);
}

bool MZROAuth2Manager::isBooksellerResponse(const QJsonObject& answer)
{
    // Compares whole entries: "SCOPE_VOZE SCOPE_BOOKSELLER" splits into two and matches, while
    // "SCOPE_BOOKSELLER_X" does not. A missing scope gives an empty list and so false.
    return answer.value(QLatin1String("scope")).toString().split(u' ', Qt::SkipEmptyParts).contains(kBooksellerScope);
}

QString MZROAuth2Manager::userId(const QJsonObject& answer)
{
    // The id may be a JSON string or a number. A string is returned unchanged, so leading zeros
    // survive; a number goes through its integer form, since 9007199254740993 would come out of a
    // double as 9007199254740992.
    const QJsonValue value = answer.value(QLatin1String("x_kelfar.user_id"));
    if (value.isString())
        return value.toString();
    // As the integer it was written as: a double would round ids beyond 2^53.
    if (value.isDouble())
        if (const auto number = platform::integerFromNumber(value.toVariant()))
            return QString::number(*number);
    // Reached when the member is absent, is neither text nor number, or is a number that yields no
    // integer.
    return {};
}
