/*
 * Translates the failure Qt reports for a reply into one of the header's codes, and packs a code
 * with the URL it concerns into an Error, so a caller can feed the first result into the second or
 * pass a code of its own.
 */
#include "net/URLError.h"

namespace platform::net {

int urlErrorCode(QNetworkReply::NetworkError error, bool timedOut)
{
    // Aborting a reply makes Qt report OperationCanceledError, so without this early test our own
    // time-out would come out as cancelled (-999) instead of -1001.
    if (timedOut)
        return URLErrorTimedOut;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return URLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return URLErrorNetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return URLErrorCannotFindHost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return URLErrorTimedOut;
    case QNetworkReply::OperationCanceledError:
        return URLErrorCancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return URLErrorSecureConnectionFailed;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return URLErrorNotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return URLErrorHTTPTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return URLErrorUnsupportedURL;
    case QNetworkReply::ProtocolInvalidOperationError:
        return URLErrorBadURL;
    case QNetworkReply::ProtocolFailure:
        return URLErrorCannotParseResponse;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return URLErrorUserAuthenticationRequired;
    // Errors without a case of their own end here, NoError included: ContentNotFoundError, for
    // example, gives -1011.
    default:
        return URLErrorBadServerResponse;
    }
}

Error makeURLError(int code, const QUrl& url, const QString& description)
{
    QVariantMap info{{FailingURLErrorKey, url.toString()}};
    // Without a description the key is left out rather than stored empty.
    if (!description.isEmpty())
        info.insert(Error::LocalizedDescriptionKey, description);
    return Error(URLErrorDomain, code, info);
}

} // namespace platform::net
