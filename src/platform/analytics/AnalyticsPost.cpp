/*
 * Sends one JSON body as a POST through the shared network manager. The only thing that happens
 * afterwards is a log line when the transfer fails or the server refuses.
 */
#include "analytics/AnalyticsPost.h"

#include "foundation/Log.h"
#include "net/HTTPRequestJob.h"
#include "net/NetworkAccess.h"

namespace platform::analytics {

namespace {
// Long enough for a slow network, short enough that dead connections do not pile up.
constexpr double kTimeoutSeconds = 30.0;
}

void postAndForget(const QUrl& url, const QByteArray& jsonBody, const QString& what)
{
    net::HTTPRequest request;
    request.method = "POST";
    request.url = url;
    request.headerFields = {{"Content-Type", "application/json"}};
    request.body = jsonBody;
    request.timeout = kTimeoutSeconds;
    // A cached answer would mean that the server never saw this post.
    request.bypassCache = true;
    // `what` is captured by value because the answer can arrive after this function has returned.
    net::HTTPRequestJob::send(net::NetworkAccess::sharedManager(), request,
                              [what](const QByteArray&, const net::HTTPURLResponse& response, const Error& error) {
                                  // A transfer error comes first, as the status says nothing then.
                                  // Status 399 stays silent, 400 is logged.
                                  if (!error.isNull())
                                      MZR_LOG_ERROR(QStringLiteral("%1 not sent: %2").arg(what, error.localizedDescription()));
                                  else if (response.statusCode() >= 400)
                                      MZR_LOG_ERROR(QStringLiteral("%1 refused with status %2").arg(what).arg(response.statusCode()));
                              });
}

} // namespace platform::analytics
