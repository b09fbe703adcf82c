/*
 * Looks up service URLs and extends them with path values, one encoded segment at a time. Refusal
 * is signalled by an empty URL, which the multi-segment and relative-path builders pass through to
 * their caller.
 */
#include "MZRServiceURL.h"

#include "MZRBootstrap.h"

#include "net/URLError.h"

#include <QRegularExpression>

QUrl mzr_serviceURL(const QString& serviceKey)
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    return bootstrap ? bootstrap->URLForService(serviceKey) : QUrl();
}

bool mzr_isDecimalIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Compared by range because QChar::isDigit would also accept digits of other scripts.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QUrl mzr_URLByAppendingPathSegment(const QUrl& url, const QString& segment)
{
    // Percent-encoding leaves dots as they are, so these two must be refused outright.
    if (url.isEmpty() || segment == u"." || segment == u"..")
        return {};
    // The query is taken off and put back after the new segment: "/a?x=1" with "b/c" becomes
    // "/a/b%2Fc?x=1". A fragment is dropped.
    QByteArray text = url.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!text.endsWith('/'))
        text += '/';
    text += QUrl::toPercentEncoding(segment, ",");
    if (url.hasQuery())
        text += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QUrl mzr_URLByAppendingPathSegments(const QUrl& url, const QStringList& segments)
{
    QUrl result = url;
    // Once a segment is refused the result is empty, and it stays empty through the remaining
    // rounds.
    for (const QString& segment : segments)
        result = mzr_URLByAppendingPathSegment(result, segment);
    return result;
}

QUrl mzr_URLByAppendingRelativePath(const QUrl& url, const QString& path)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (url.isEmpty() || scheme.match(path).hasMatch() || path.startsWith(QLatin1String("//")))
        return {};
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path of nothing but slashes is refused too; otherwise the base URL itself would come back.
    if (segments.isEmpty())
        return {};
    return mzr_URLByAppendingPathSegments(url, segments);
}

platform::Error mzr_invalidPathSegmentError(const QString& segment)
{
    return platform::net::makeURLError(platform::net::URLErrorBadURL, QUrl(),
                                       QStringLiteral("Refused path value \"%1\"").arg(segment));
}
