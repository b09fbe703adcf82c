/*
 * Turns URL text, query parameters and header fields into a request value without sending it.
 */
#include "MZRURLRequestAddition.h"

#include "MZRQueryParameters.h"

platform::net::HTTPRequest mzr_requestWithURL(const QString& url, const QVariantMap& urlParameter,
                                              const QVariantMap& requestHeader)
{
    platform::net::HTTPRequest request;
    // Strict parsing rejects text such as a path with a raw space, which QUrl's default tolerant
    // mode would mend.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!url.isEmpty() && parsed.isValid())
        request.url = mzr_URLByAddingParameters(parsed, urlParameter);
    for (auto field = requestHeader.cbegin(); field != requestHeader.cend(); ++field)
        request.headerFields.append({field.key().toUtf8(), field.value().toString().toUtf8()});
    return request;
}
