#include "net/HTTPRequestJob.h"

#include "foundation/MainQueue.h"
#include "net/URLError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace platform::net {

struct JobState {
    QPointer<QNetworkReply> reply;
    HTTPRequestJob::Completion completion;
    Clock::TimerId timeoutTimer = 0;
    bool timedOut = false;
    bool finished = false;
    // Set while send(), cancel() or the time-out is on the stack: the completion then
    // waits for the main queue instead of running inside that call.
    bool deferCompletion = false;

    void finish(const QByteArray& body, const HTTPURLResponse& response, const Error& error)
    {
        if (finished)
            return;
        finished = true;
        if (timeoutTimer)
            Clock::current().cancel(timeoutTimer);
        auto done = std::move(completion);
        completion = nullptr;
        if (!done)
            return;
        // The reply's finished signal already comes from the main queue: one hop less.
        if (deferCompletion)
            dispatchMainAsync([done, body, response, error]() { done(body, response, error); });
        else
            done(body, response, error);
    }

    void abortDeferred()
    {
        deferCompletion = true;
        if (reply)
            reply->abort(); // reported as cancelled (or timed out) by the finished handler
        deferCompletion = false;
    }
};

namespace {

// Requests in a row mostly carry the same header fields: setting them costs more than the
// rest of sending, so the last set is kept ready in a request that is copied.
QNetworkRequest prototypeRequest(const HTTPRequest& request)
{
    struct Prototype {
        QList<QPair<QByteArray, QByteArray>> headerFields;
        bool bypassCache = false;
        QNetworkRequest request;
        bool made = false;
    };
    static thread_local Prototype last;
    if (last.made && last.bypassCache == request.bypassCache && last.headerFields == request.headerFields)
        return last.request;
    QNetworkRequest made;
    for (const auto& [name, value] : request.headerFields)
        made.setRawHeader(name, value);
    made.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    made.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (request.bypassCache) {
        made.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    last = {request.headerFields, request.bypassCache, made, true};
    return made;
}

bool carriesAuthorization(const QList<QPair<QByteArray, QByteArray>>& headerFields)
{
    return std::any_of(headerFields.begin(), headerFields.end(),
                       [](const auto& field) { return field.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
}

} // namespace

bool answerIsCutShort(const QByteArray& method, int status, const QByteArray& contentLength,
                      const QByteArray& contentEncoding, qint64 bodySize)
{
    if (method == "HEAD" || status < 200 || status == 204 || status == 304)
        return false;
    const QByteArray encoding = contentEncoding.trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        return false;
    bool valid = false;
    const qint64 declared = contentLength.trimmed().toLongLong(&valid);
    return valid && declared > bodySize;
}

void HTTPRequestJob::Handle::cancel()
{
    if (!m_state || m_state->finished)
        return;
    m_state->abortDeferred();
}

bool HTTPRequestJob::Handle::isFinished() const { return !m_state || m_state->finished; }

HTTPRequestJob::Handle HTTPRequestJob::send(QNetworkAccessManager& manager, const HTTPRequest& request, Completion completion)
{
    Handle handle;
    auto state = std::make_shared<JobState>();
    state->completion = std::move(completion);
    state->deferCompletion = true;
    handle.m_state = state;

    if (!request.url.isValid() || request.url.isRelative() || request.url.host().isEmpty()) {
        state->finish({}, {}, makeURLError(URLErrorBadURL, request.url, QStringLiteral("bad URL")));
        return handle;
    }
    const QString scheme = request.url.scheme();
    if (scheme.compare(u"http", Qt::CaseInsensitive) != 0 && scheme.compare(u"https", Qt::CaseInsensitive) != 0) {
        state->finish({}, {}, makeURLError(URLErrorUnsupportedURL, request.url, QStringLiteral("unsupported URL")));
        return handle;
    }

    QNetworkRequest qrequest = prototypeRequest(request);
    qrequest.setUrl(request.url);
    // A token or a form (a password, a client's secret) goes to the origin it was checked
    // for and to no other, whatever a redirect says.
    if (!request.body.isEmpty() || carriesAuthorization(request.headerFields))
        qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    // A request without a body goes out without an upload device: an empty one would
    // send "Content-Length: 0" and defer the start through Qt's upload machinery, which
    // costs a bodiless GET as much as its whole exchange on loopback.
    const bool bodiless = request.body.isEmpty() && (request.method == "GET" || request.method == "DELETE" || request.method == "HEAD");
    QNetworkReply* reply = bodiless ? manager.sendCustomRequest(qrequest, request.method)
                                    : manager.sendCustomRequest(qrequest, request.method, request.body);
    state->reply = reply;

    if (request.timeout > 0) {
        std::weak_ptr<JobState> weak = state;
        state->timeoutTimer = Clock::current().schedule(request.timeout, [weak]() {
            auto s = weak.lock();
            if (!s || s->finished)
                return;
            s->timeoutTimer = 0;
            s->timedOut = true;
            s->abortDeferred();
        });
    }

    QObject::connect(reply, &QNetworkReply::finished, reply, [state, reply]() {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An aborted reply is closed; reading it would only warn.
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        // Connection failures and unreadable answers are transport errors even after a
        // status line arrived (a dropped or truncated answer); HTTP error statuses, which
        // Qt also reports as errors (400 even as a protocol one), are answers.
        const int qtError = int(reply->error());
        const bool cutShort = status.isValid()
                           && answerIsCutShort(reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray(),
                                               status.toInt(), reply->rawHeader("Content-Length"),
                                               reply->rawHeader("Content-Encoding"), body.size());
        const bool transportFailure = (qtError > 0 && qtError < 100) || reply->error() == QNetworkReply::ProtocolFailure || cutShort;
        if (status.isValid() && !state->timedOut && !transportFailure) {
            HTTPURLResponse response(reply->url(), status.toInt(), reply->rawHeaderPairs());
            state->finish(body, response, Error());
            return;
        }
        // Cut short without a word from the engine: the connection was lost all the same.
        const bool lost = cutShort && reply->error() == QNetworkReply::NoError && !state->timedOut;
        const int code = lost ? int(URLErrorNetworkConnectionLost) : urlErrorCode(reply->error(), state->timedOut);
        state->finish({}, {}, makeURLError(code, reply->request().url(),
                                           lost ? QStringLiteral("the answer ended before its declared length") : reply->errorString()));
    });
    state->deferCompletion = false;
    return handle;
}

} // namespace platform::net
