#include "MZRWebService.h"

#include "MZRConfiguration.h"
#include "MZRErrorTypes.h"
#include "MZRJSONReader.h"
#include "MZRQueryParameters.h"
#include "MZRUtils.h"
#include "MZRWebServiceAuthentication.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "net/HTTPRequestJob.h"
#include "net/InOrderResults.h"
#include "net/NetworkAccess.h"
#include "net/NetworkActivityIndicator.h"
#include "net/Reachability.h"
#include "net/URLError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QSysInfo>

#include <memory>
#include <optional>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

// Every local user data kind but the favourites.
constexpr quint32 kLogoutClearOptions = 0xFFFFFFF7;
constexpr double kRetryInterval = 2.0;
const QString kCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
constexpr int kJSONReadingError = 3840;
// "No object": what failures and empty answers hand on.
const QJsonValue kNoObject(QJsonValue::Undefined);

qint64 gActivityCount = 0;

QList<QPair<QByteArray, QByteArray>>& sharedRequestHeaders()
{
    static QList<QPair<QByteArray, QByteArray>> headers;
    return headers;
}

// The fields of a request without a token or extra fields of its own, which is most of
// them: merged once and again only after the shared fields change.
std::optional<QList<QPair<QByteArray, QByteArray>>>& plainRequestHeaders()
{
    static std::optional<QList<QPair<QByteArray, QByteArray>>> headers;
    return headers;
}

bool containsField(const QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& name)
{
    for (const auto& field : fields)
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void setField(QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& name, const QByteArray& value)
{
    for (auto& field : fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = value;
            return;
        }
    }
    fields.append({name, value});
}

// Codes that end a request at once: cancellation, bad or unsupported URLs, TLS, file and
// decoding failures, and the like.
bool isFatalCode(int code)
{
    return (code >= -72006 && code <= -72000) || code == -4000 || code == -2000 || (code >= -1206 && code <= -1201)
           || (code >= -1103 && code <= -1100) || (code >= -1021 && code <= -1012) || code == -1007 || code == -1002
           || code == -1000 || code == -999 || code == -998 || code == 1 || code == 2 || code == 101 || code == 102
           || code == 300 || code == 301 || code == 303 || code == 304 || code == 305 || code == 307 || code == 308
           || code == 309 || code == 311;
}

bool isAcceptedContentType(const QByteArray& mimeType)
{
    return mimeType == "application/json" || mimeType == "text/json" || mimeType == "text/javascript";
}

QString headersForLog(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QJsonObject object;
    for (const auto& [name, value] : fields)
        object.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString utf8OrEmpty(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    return decoder.hasError() ? QString() : text;
}

struct PipelineRequest {
    QString method;
    // Empty while `parsedURL` stands for it: see urlText().
    QString url;
    QVariant parameters;
    QVariantMap headerFields;
    bool authenticated = false;
    bool authenticatedRetry = true;
    MZRRetryPolicy retry = MZRRetryPolicy::Default;
    MZRWebServiceCompletion completion;
    // The URL as the verbs were given it, valid, so `url` need not be parsed again.
    QUrl parsedURL;
    // Refresh-and-resend rounds already spent: a request gets one, then its 401 stands.
    int refreshResends = 0;
    // The access token the last attempt carried, and the login and account it was sent for
    // (the account only with a token).
    QString sentBearerToken;
    quint64 sentLoginSession = 0;
    QString sentAccount;
};

// Written out only where it is read (a trust check, a failure's log line): most requests
// never need the text of their URL.
const QString& urlText(PipelineRequest& request)
{
    if (request.url.isEmpty() && request.parsedURL.isValid())
        request.url = request.parsedURL.toString(QUrl::FullyEncoded);
    return request.url;
}

void runPipeline(std::shared_ptr<PipelineRequest> request);
void answered(const std::shared_ptr<PipelineRequest>& request, int attempt,
              const QList<QPair<QByteArray, QByteArray>>& headers, const HTTPURLResponse& response, const QJsonValue& json,
              const Error& error);

// For an outcome known within the caller's own call: the completion waits for the main queue.
void completeLater(const std::shared_ptr<PipelineRequest>& request, const QJsonValue& object,
                   const HTTPURLResponse& response, const Error& error)
{
    if (!request->completion)
        return;
    platform::dispatchMainAsync([completion = request->completion, object, response, error]() {
        completion(object, response, error);
    });
}

// For the outcome of an answer, whose handling already runs on the main queue, never within
// the call that sent the request: no second trip through the queue.
void complete(const std::shared_ptr<PipelineRequest>& request, const QJsonValue& object, const HTTPURLResponse& response,
              const Error& error)
{
    if (request->completion)
        request->completion(object, response, error);
}

// The client's own fields, which extra fields never replace; made once per process.
const QList<QPair<QByteArray, QByteArray>>& clientHeaderFields()
{
    static const QList<QPair<QByteArray, QByteArray>> fields{
        {"User-Agent", MZRUtils::userAgent().toUtf8()},
        // The language the app's texts are in, not the machine's locale (which may be "C").
        {"Accept-Language", platform::appLanguage().toUtf8()},
    };
    return fields;
}

QList<QPair<QByteArray, QByteArray>> headersFor(const PipelineRequest& request, const QString& token)
{
    if (token.isEmpty() && request.headerFields.isEmpty() && plainRequestHeaders())
        return *plainRequestHeaders();
    QList<QPair<QByteArray, QByteArray>> headers = MZRWebService::defaultHeaderFields();
    QList<QPair<QByteArray, QByteArray>> own = clientHeaderFields();
    for (const auto& field : sharedRequestHeaders())
        setField(own, field.first, field.second);
    if (!token.isEmpty())
        setField(own, "Authorization", "Bearer " + token.toUtf8());
    for (auto it = request.headerFields.cbegin(); it != request.headerFields.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (!containsField(own, name))
            setField(headers, name, it.value().toString().toUtf8());
    }
    for (const auto& field : own)
        setField(headers, field.first, field.second);
    if (token.isEmpty() && request.headerFields.isEmpty())
        plainRequestHeaders() = headers;
    return headers;
}

// Judges a raw exchange the way the response serializer does (status 200-299, a JSON
// content type), all but the body's parse: true when the body is still to be read.
bool judgeExchange(const QByteArray& body, const HTTPURLResponse& response, const Error& transportError, QJsonValue* json,
                   Error* error)
{
    if (transportError) {
        *error = transportError;
        return false;
    }
    const QUrl url = response.url();
    if (response.statusCode() < 200 || response.statusCode() > 299) {
        Error failure = platform::net::makeURLError(
            platform::net::URLErrorBadServerResponse, url,
            QStringLiteral("Request failed: %1").arg(response.statusCode()));
        QVariantMap info = failure.userInfo();
        info.insert(platform::net::ResponseDataErrorKey, body);
        // Callers that only see the error still tell "not found" from a failure.
        info.insert(platform::net::HTTPStatusCodeErrorKey, response.statusCode());
        *error = Error(failure.domain(), failure.code(), info);
        return false;
    }
    if (!isAcceptedContentType(response.mimeType()) && !(response.mimeType().isEmpty() && body.isEmpty())) {
        Error failure = platform::net::makeURLError(
            platform::net::URLErrorCannotDecodeContentData, url,
            QStringLiteral("Request failed: unacceptable content-type: %1").arg(QString::fromLatin1(response.mimeType())));
        QVariantMap info = failure.userInfo();
        info.insert(platform::net::ResponseDataErrorKey, body);
        *error = Error(failure.domain(), failure.code(), info);
        return false;
    }
    if (body.trimmed().isEmpty()) {
        *json = kNoObject;
        return false;
    }
    return true;
}

struct ReadBody {
    QJsonValue json;
    QJsonParseError parseError{};
};

// Touches nothing but its argument, so it may run on any thread.
ReadBody readBody(const QByteArray& body)
{
    ReadBody read;
    read.json = MZRJSONReader::valueWithData(body, &read.parseError);
    return read;
}

// On the main thread: the error's text is translated.
Error errorOfReading(const ReadBody& read, const QByteArray& body)
{
    if (read.parseError.error == QJsonParseError::NoError)
        return {};
    return Error(kCocoaErrorDomain, kJSONReadingError,
                 {{Error::LocalizedDescriptionKey, read.parseError.errorString()},
                  {platform::net::ResponseDataErrorKey, body}});
}

// From this size on a body is read on a worker: below it the hand-over costs about what
// the reading does.
constexpr qsizetype kReadOnAWorkerFrom = 16 * 1024;

// Turns a raw exchange into (JSON, error) and hands them on in the order the answers came,
// reading a large body on a worker meanwhile.
template <class Then>
void judgeResponse(const QByteArray& body, const HTTPURLResponse& response, const Error& transportError, Then&& then)
{
    auto& results = platform::net::InOrderResults::shared();
    QJsonValue json;
    Error error;
    if (judgeExchange(body, response, transportError, &json, &error)) {
        if (body.size() >= kReadOnAWorkerFrom) {
            results.submit<ReadBody>([body] { return readBody(body); },
                                     [then = std::forward<Then>(then), body](const ReadBody& read) {
                                         const Error readError = errorOfReading(read, body);
                                         then(readError ? kNoObject : read.json, readError);
                                     });
            return;
        }
        const ReadBody read = readBody(body);
        error = errorOfReading(read, body);
        json = error ? kNoObject : read.json;
    }
    // Nothing waits ahead: handed on at once, as the queue itself would, without packing
    // it up for the queue first.
    if (results.pendingCount() == 0) {
        then(json, error);
        return;
    }
    results.submitReady([then = std::forward<Then>(then), json, error] { then(json, error); });
}

// A GET, or a request its service marked idempotent, is sent once more after a transport
// failure that is not fatal or a server error.
bool mayResend(const PipelineRequest& request, const HTTPURLResponse& response, const Error& error)
{
    if (request.retry == MZRRetryPolicy::Never)
        return false;
    if (request.method != u"GET" && request.retry != MZRRetryPolicy::Idempotent)
        return false;
    if (response.isNull()) // no answer: a transport failure
        return !isFatalCode(error.code());
    const int status = response.statusCode();
    return status == 500 || status == 502 || status == 503 || status == 504;
}

// Whether the login a request was last sent under has ended for another: a logout, or
// another user's login. The same user's new login keeps it.
bool senderHasLeft(const PipelineRequest& request)
{
    const MZRWebServiceAuthentication& authentication = MZRWebServiceAuthentication::shared();
    if (request.sentLoginSession == authentication.currentLoginSession())
        return false;
    return request.sentAccount.isEmpty() || !MZRWebServiceAuthentication::isSameAccount(request.sentAccount, authentication.loggedInAccount());
}

// Sent with a user's token, and that user has left since: neither a renewal, a form nor a
// second send may take it on under the login there is now.
bool sentForAUserWhoHasLeft(const PipelineRequest& request)
{
    return !request.sentBearerToken.isEmpty() && senderHasLeft(request);
}

void handleFailure(const std::shared_ptr<PipelineRequest>& request, const QList<QPair<QByteArray, QByteArray>>& headers,
                   const HTTPURLResponse& response, const Error& error)
{
    MZRWebService::setNetworkActivityIndicatorVisible(false);
    MZR_LOG_ERROR(QStringLiteral("Request: %1 %2\nHeaders: %3").arg(request->method, urlText(*request), headersForLog(headers)));
    MZR_LOG_ERROR(QStringLiteral("Response:\n%1\nError: %2")
                      .arg(response.isNull() ? QStringLiteral("(none)") : QString::number(response.statusCode()),
                           QStringLiteral("%1 %2 %3").arg(error.domain()).arg(error.code()).arg(error.localizedDescription())));
    if (!request->authenticated) {
        complete(request, kNoObject, response, error);
        return;
    }
    MZR_LOG_ERROR(QStringLiteral("ResponseError %1 %2").arg(error.domain()).arg(error.code()));
    MZR_LOG_ERROR(QStringLiteral("oAthError %1").arg(utf8OrEmpty(error.userInfo().value(platform::net::ResponseDataErrorKey).toByteArray())));
    if (response.statusCode() != 401 || request->refreshResends > 0) {
        complete(request, kNoObject, response, error);
        return;
    }
    // The user it was sent for has logged out or another has logged in since: its 401 is
    // theirs, and neither a renewal nor a login form is asked for, nor does it go again
    // under the login there is now.
    if (sentForAUserWhoHasLeft(*request)) {
        complete(request, kNoObject, response, error);
        return;
    }
    // Another request's refresh has already replaced the token this one carried.
    const QString currentToken = MZRWebServiceAuthentication::shared().bearerAccessToken();
    if (!currentToken.isEmpty() && currentToken != request->sentBearerToken) {
        request->refreshResends += 1;
        runPipeline(request);
        return;
    }
    MZR_LOG(QStringLiteral("Token expired. Trying to refresh..."));
    MZRWebServiceAuthentication::shared().refreshAuthenticationWithCompletion([request, response, error](const Error& refreshError) {
        if (!refreshError) {
            request->refreshResends += 1;
            runPipeline(request);
            return;
        }
        MZR_LOG_ERROR(QStringLiteral("Token refresh failed: %1 %2").arg(error.domain()).arg(error.code()));
        // Logged out meanwhile: the request ends; nobody asked for a login.
        const bool loginEnded = refreshError.domain() == platform::net::URLErrorDomain
                             && refreshError.code() == platform::net::URLErrorCancelled;
        if (!request->authenticatedRetry || loginEnded) {
            complete(request, kNoObject, response, error);
            return;
        }
        // A refresh without a verdict (no answer, or the token service's own fault) says
        // nothing of the login: a form, and a logout when it is closed, would take the
        // user's local data for a passing failure. The request ends with that failure.
        const int refreshStatus = refreshError.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt();
        if (mzr_isConnectionFailure(refreshError) || refreshStatus >= 500) {
            complete(request, kNoObject, response, refreshError);
            return;
        }
        MZR_LOG(QStringLiteral("trying to authenticate user..."));
        // With no form to show, nobody declined a login: the credential goes, but the
        // cart, the wish list and the rest of the user's local data stay.
        const quint32 clearOptions = MZRWebServiceAuthentication::shared().canShowLoginForm() ? kLogoutClearOptions : 0;
        MZRWebServiceAuthentication::shared().forceAuthenticationCompletion([request, response, error, clearOptions](bool success) {
            MZR_LOG(QStringLiteral("authentication success: %1").arg(success ? 1 : 0));
            // Sent for a user and another logged in on the form: not theirs to send.
            if (success && (request->sentAccount.isEmpty() || !senderHasLeft(*request))) {
                request->authenticatedRetry = false;
                runPipeline(request);
                return;
            }
            // Another request's form may have logged the user in meanwhile: closing this
            // one declines no login, and that login stays with its data.
            const QString currentToken = MZRWebServiceAuthentication::shared().bearerAccessToken();
            if (currentToken.isEmpty() || currentToken == request->sentBearerToken)
                MZRWebServiceAuthentication::shared().logoutAndClearLocalDataWithOptions(clearOptions);
            complete(request, kNoObject, response, error);
        });
    });
}

// The verbs the pipeline sends, spelt once rather than per request.
QByteArray verbBytes(const QString& method)
{
    static const QByteArray verbs[] = {"GET", "PUT", "POST", "DELETE"};
    for (const QByteArray& verb : verbs)
        if (method == QLatin1StringView(verb))
            return verb;
    return method.toLatin1();
}

void sendAttempt(const std::shared_ptr<PipelineRequest>& request, int attempt)
{
    MZRWebServiceAuthentication& authentication = MZRWebServiceAuthentication::shared();
    request->sentBearerToken = request->authenticated ? authentication.bearerAccessToken() : QString();
    request->sentLoginSession = authentication.currentLoginSession();
    request->sentAccount = request->sentBearerToken.isEmpty() ? QString() : authentication.loggedInAccount();
    const QList<QPair<QByteArray, QByteArray>> headers = headersFor(*request, request->sentBearerToken);
    platform::net::HTTPRequest http;
    http.method = verbBytes(request->method);
    http.headerFields = headers;
    http.timeout = MZRConfiguration::defaultConfiguration().defaultTimeout();
    const QUrl url = request->parsedURL.isValid() ? request->parsedURL : QUrl(request->url, QUrl::StrictMode);
    const bool bodyInQuery = request->method == u"GET" || request->method == u"DELETE";
    if (bodyInQuery) {
        http.url = mzr_URLByAddingParameters(url, request->parameters.toMap());
    } else {
        http.url = url;
        if (request->parameters.isValid())
            http.body = QJsonDocument::fromVariant(request->parameters).toJson(QJsonDocument::Compact);
    }
    platform::net::HTTPRequestJob::send(
        platform::net::NetworkAccess::sharedManager(), http,
        [request, attempt, headers](const QByteArray& body, const HTTPURLResponse& response, const Error& transportError) {
            judgeResponse(body, response, transportError,
                          [request, attempt, headers, response](const QJsonValue& json, const Error& error) {
                              answered(request, attempt, headers, response, json, error);
                          });
        });
}

void answered(const std::shared_ptr<PipelineRequest>& request, int attempt,
              const QList<QPair<QByteArray, QByteArray>>& headers, const HTTPURLResponse& response, const QJsonValue& json,
              const Error& error)
{
    if (!error) {
        MZRWebService::setNetworkActivityIndicatorVisible(false);
        complete(request, json, response, {});
        return;
    }
    if (attempt == 1 && mayResend(*request, response, error)) {
        platform::dispatchMainAfter(kRetryInterval, [request, headers, response, error]() {
            // Sent for a user who has logged out or been replaced since: it would go again
            // under the login there is now. It ends with its first failure.
            if (sentForAUserWhoHasLeft(*request)) {
                handleFailure(request, headers, response, error);
                return;
            }
            sendAttempt(request, 2);
        });
        return;
    }
    handleFailure(request, headers, response, error);
}

void runPipeline(std::shared_ptr<PipelineRequest> request)
{
    if (request->url.isEmpty() && !request->parsedURL.isValid()) {
        MZR_LOG_ERROR(QStringLiteral("No URL provided"));
        completeLater(request, kNoObject, {}, {});
        return;
    }
    if (request->authenticated) {
        const QUrl url(urlText(*request), QUrl::StrictMode);
        if (!MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url)) {
            MZR_LOG_ERROR(QStringLiteral("Not sent: %1 is not trusted with the user's token").arg(url.toDisplayString()));
            completeLater(request, kNoObject, {}, MZRWebService::untrustedServiceURLError(url));
            return;
        }
    }
    const QString& method = request->method;
    MZRWebService::setNetworkActivityIndicatorVisible(true);
    if (method != u"GET" && method != u"PUT" && method != u"POST" && method != u"DELETE") {
        MZRWebService::setNetworkActivityIndicatorVisible(false);
        Q_ASSERT_X(false, "MZRWebService", qPrintable(QStringLiteral("UNSUPPORTED REQUEST OPERATION: %1").arg(method)));
        return;
    }
    sendAttempt(request, 1);
}

} // namespace

void MZRWebService::performGET(const QUrl& url, const QVariantMap& parameters, bool authenticated,
                               MZRWebServiceCompletion completion)
{
    performRequestWithURL(QStringLiteral("GET"), url, parameters, {}, authenticated, true, std::move(completion));
}

void MZRWebService::performPUT(const QUrl& url, const QVariant& parameters, const QVariantMap& header, bool authenticated,
                               MZRWebServiceCompletion completion, MZRRetryPolicy retry)
{
    performRequestWithURL(QStringLiteral("PUT"), url, parameters, header, authenticated, true, std::move(completion), retry);
}

void MZRWebService::performPOST(const QUrl& url, const QVariant& parameters, const QVariantMap& header,
                                bool authenticated, MZRWebServiceCompletion completion)
{
    performRequestWithURL(QStringLiteral("POST"), url, parameters, header, authenticated, true, std::move(completion));
}

void MZRWebService::performDELETE(const QUrl& url, const QVariantMap& parameters, bool authenticated,
                                  MZRWebServiceCompletion completion, MZRRetryPolicy retry)
{
    performRequestWithURL(QStringLiteral("DELETE"), url, parameters, {}, authenticated, true, std::move(completion), retry);
}

void MZRWebService::performRequest(const QString& method, const QString& url, const QVariant& parameters,
                                   const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                                   MZRWebServiceCompletion completion, MZRRetryPolicy retry)
{
    startRequest(method, url, QUrl(), parameters, headerFields, authenticated, authenticatedRetry, std::move(completion),
                 retry);
}

void MZRWebService::performRequestWithURL(const QString& method, const QUrl& url, const QVariant& parameters,
                                   const QVariantMap& headerFields, bool authenticated, bool authenticatedRetry,
                                   MZRWebServiceCompletion completion, MZRRetryPolicy retry)
{
    // A valid URL is used as it stands and written out only when needed; another one is read
    // back from its text.
    const bool valid = url.isValid();
    startRequest(method, valid ? QString() : url.toString(QUrl::FullyEncoded), valid ? url : QUrl(), parameters,
                 headerFields, authenticated, authenticatedRetry, std::move(completion), retry);
}

void MZRWebService::startRequest(const QString& method, const QString& url, const QUrl& parsedURL,
                                   const QVariant& parameters, const QVariantMap& headerFields, bool authenticated,
                                   bool authenticatedRetry, MZRWebServiceCompletion completion, MZRRetryPolicy retry)
{
    auto request = std::make_shared<PipelineRequest>();
    request->parsedURL = parsedURL;
    request->method = method;
    request->url = url;
    request->parameters = parameters;
    request->headerFields = headerFields;
    request->authenticated = authenticated;
    request->authenticatedRetry = authenticatedRetry;
    request->retry = retry;
    request->completion = std::move(completion);
    runPipeline(std::move(request));
}

Error MZRWebService::untrustedServiceURLError(const QUrl& url)
{
    const Error underlying = platform::net::makeURLError(
        platform::net::URLErrorAppTransportSecurityRequiresSecureConnection, url,
        QStringLiteral("Not allowed: the URL is not trusted with credentials"));
    return Error(kMZRBackendServiceErrorDomain, 1,
                 {{Error::LocalizedDescriptionKey, QStringLiteral("The service URL is not trusted with credentials")},
                  {Error::UnderlyingErrorKey, QVariant::fromValue(underlying)}});
}

const QList<QPair<QByteArray, QByteArray>>& MZRWebService::defaultHeaderFields()
{
    static const QList<QPair<QByteArray, QByteArray>> fields{
        {"X-ClientName", "mzrmobile"},
        {"X-ClientVersion", QStringLiteral("%1 (%2)").arg(MZRUtils::appVersion(), MZRUtils::appBuild()).toUtf8()},
        {"X-DeviceModel", platform::Device::isPad() ? "Tablet" : "Phone"},
        {"X-DeviceId", platform::Device::identifierForVendor().toUtf8()},
        {"X-DeviceOsVersion", QStringLiteral("%1, %2").arg(QSysInfo::productType(), QSysInfo::productVersion()).toUtf8()},
        {"Content-Type", "application/json"},
    };
    return fields;
}

void MZRWebService::setNetworkActivityIndicatorVisible(bool visible)
{
    gActivityCount += visible ? 1 : -1;
    platform::net::NetworkActivityIndicator::shared().setVisible(gActivityCount > 0);
}

qint64 MZRWebService::networkActivityCount() { return gActivityCount; }

bool MZRWebService::isInternetAvailable() { return platform::net::Reachability::shared().isReachable(); }

bool MZRWebService::isUsingWiFi() { return platform::net::Reachability::shared().isReachableViaWiFi(); }

void MZRWebService::addRequestHeaderFields(const QVariantMap& fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        setField(sharedRequestHeaders(), it.key().toUtf8(), it.value().toString().toUtf8());
    plainRequestHeaders().reset();
}

void MZRWebService::removeRequestHeaderFields(const QVariantMap& fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        sharedRequestHeaders().removeIf([&name](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
    }
    plainRequestHeaders().reset();
}

Error MZRWebService::errorFromResponse(const HTTPURLResponse& response, const QByteArray& data)
{
    if (response.statusCode() <= 399)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return Error(kMZRWebServiceErrorDomain, response.statusCode());
    return Error(kMZRWebServiceErrorDomain, response.statusCode(), {{Error::LocalizedDescriptionKey, text}});
}
