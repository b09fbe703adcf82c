#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::analytics {

// Sends a JSON body to `url` and forgets it: no caller waits, a failure only leaves a
// log line naming `what` and the status (never the body).
void postAndForget(const QUrl& url, const QByteArray& jsonBody, const QString& what);

} // namespace platform::analytics
