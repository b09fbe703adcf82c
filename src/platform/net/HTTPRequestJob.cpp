#include "net/HTTPRequestJob.h"

#include "foundation/MainQueue.h"
#include "net/URLError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform::net {

struct JobState {
    QPointer<QNetworkReply> reply;
    HTTPRequestJob::Completion completion;
    Clock::TimerId timeoutTimer = 0;
    bool timedOut = false;
    bool finished = false;

    void finish(const QByteArray& body, const HTTPURLResponse& response, const Error& error)
    {
        if (finished)
            return;
        finished = true;
        if (timeoutTimer)
            Clock::current().cancel(timeoutTimer);
        auto done = std::move(completion);
        completion = nullptr;
        if (done)
            dispatchMainAsync([done, body, response, error]() { done(body, response, error); });
    }
};

void HTTPRequestJob::Handle::cancel()
{
    if (!m_state || m_state->finished)
        return;
    if (m_state->reply)
        m_state->reply->abort(); // reported as cancelled by the finished handler
}

bool HTTPRequestJob::Handle::isFinished() const { return !m_state || m_state->finished; }

HTTPRequestJob::Handle HTTPRequestJob::send(QNetworkAccessManager& manager, const HTTPRequest& request, Completion completion)
{
    Handle handle;
    auto state = std::make_shared<JobState>();
    state->completion = std::move(completion);
    handle.m_state = state;

    if (!request.url.isValid() || request.url.isRelative() || request.url.host().isEmpty()) {
        state->finish({}, {}, makeURLError(URLErrorBadURL, request.url, QStringLiteral("bad URL")));
        return handle;
    }
    const QString scheme = request.url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        state->finish({}, {}, makeURLError(URLErrorUnsupportedURL, request.url, QStringLiteral("unsupported URL")));
        return handle;
    }

    QNetworkRequest qrequest(request.url);
    for (const auto& [name, value] : request.headerFields)
        qrequest.setRawHeader(name, value);
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    qrequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (request.bypassCache) {
        qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }

    QNetworkReply* reply = manager.sendCustomRequest(qrequest, request.method, request.body);
    state->reply = reply;

    if (request.timeout > 0) {
        std::weak_ptr<JobState> weak = state;
        state->timeoutTimer = Clock::current().schedule(request.timeout, [weak]() {
            auto s = weak.lock();
            if (!s || s->finished)
                return;
            s->timeoutTimer = 0;
            s->timedOut = true;
            if (s->reply)
                s->reply->abort();
        });
    }

    QObject::connect(reply, &QNetworkReply::finished, reply, [state, reply]() {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray body = reply->readAll();
        // Connection failures and unreadable answers are transport errors even after a
        // status line arrived (a dropped or truncated answer); HTTP error statuses, which
        // Qt also reports as errors (400 even as a protocol one), are answers.
        const int qtError = int(reply->error());
        const bool transportFailure = (qtError > 0 && qtError < 100) || reply->error() == QNetworkReply::ProtocolFailure;
        if (status.isValid() && !state->timedOut && !transportFailure) {
            HTTPURLResponse response(reply->url(), status.toInt(), reply->rawHeaderPairs());
            state->finish(body, response, Error());
            return;
        }
        const int code = urlErrorCode(reply->error(), state->timedOut);
        state->finish({}, {}, makeURLError(code, reply->request().url(), reply->errorString()));
    });
    return handle;
}

} // namespace platform::net
