#pragma once

#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "net/HTTPURLResponse.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::net {

struct HTTPRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headerFields;
    QByteArray body;
    // Seconds; 0 waits for ever.
    double timeout = 0;
    // The caller keeps the URL cache itself (revalidation of its own): the manager's cache
    // neither answers nor stores this request, and a 304 reaches the caller as it is.
    bool bypassCache = false;
};

// An answer whose body ends before the length its header declares was cut off, however
// the engine reported it (a connection dropped right after the header is now and then
// reported without error). Not so for answers without a body (HEAD, 1xx, 204, 304), nor
// for one sent compressed: its declared length is the compressed one.
bool answerIsCutShort(const QByteArray& method, int status, const QByteArray& contentLength,
                      const QByteArray& contentEncoding, qint64 bodySize);

// One HTTP exchange on the manager it is given. The completion gets the body, the
// answer (null when none came) and a transport error; an HTTP error status is an answer,
// not an error, at this level. It runs on the main queue, never inside send().
class HTTPRequestJob {
public:
    using Completion = std::function<void(const QByteArray& body, const HTTPURLResponse& response, const Error& error)>;

    // Cancelling ends the job with error -999; a finished job ignores it.
    class Handle {
    public:
        void cancel();
        bool isFinished() const;

    private:
        friend class HTTPRequestJob;
        std::shared_ptr<struct JobState> m_state;
    };

    static Handle send(QNetworkAccessManager& manager, const HTTPRequest& request, Completion completion);
};

} // namespace platform::net
