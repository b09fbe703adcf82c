#pragma once

#include "foundation/Error.h"

#include <QNetworkReply>
#include <QUrl>

namespace platform::net {

// Transport failures are errors of this domain with the URL loading system's codes, so
// retry rules and "is this a network error" tests read the same numbers everywhere.
inline const QString URLErrorDomain = QStringLiteral("NSURLErrorDomain");
// The body of a rejected answer travels in the error's user info under this key.
inline const QString ResponseDataErrorKey = QStringLiteral("MZRResponseData");
inline const QString FailingURLErrorKey = QStringLiteral("NSErrorFailingURLKey");
// The HTTP status of a rejected answer, where the error travels without its response.
inline const QString HTTPStatusCodeErrorKey = QStringLiteral("MZRHTTPStatusCode");

enum URLErrorCode : int {
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorDNSLookupFailed = -1006,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorResourceUnavailable = -1008,
    URLErrorNotConnectedToInternet = -1009,
    URLErrorBadServerResponse = -1011,
    URLErrorUserAuthenticationRequired = -1013,
    URLErrorCannotDecodeContentData = -1016,
    URLErrorCannotParseResponse = -1017,
    // The client refused the URL: its scheme or host may not be sent credentials.
    URLErrorAppTransportSecurityRequiresSecureConnection = -1022,
    URLErrorSecureConnectionFailed = -1200,
    URLErrorServerCertificateHasBadDate = -1201,
    URLErrorServerCertificateUntrusted = -1202,
    URLErrorServerCertificateHasUnknownRoot = -1203,
    URLErrorServerCertificateNotYetValid = -1204,
    URLErrorClientCertificateRejected = -1205,
    URLErrorClientCertificateRequired = -1206,
};

// The code for a failure Qt reported; `timedOut` when our own time-out aborted the reply.
int urlErrorCode(QNetworkReply::NetworkError error, bool timedOut);

Error makeURLError(int code, const QUrl& url, const QString& description = {});

} // namespace platform::net
