/*
 * Appends path segments to a URL: each is escaped alone and joined to the already encoded path,
 * which strict parsing takes back without escaping it twice; an invalid URL gives an empty one.
 */
#include "MZRURLPathSegment.h"

QUrl mzr_URLByAppendingPathSegment(const QUrl& url, const QString& segment)
{
    return mzr_URLByAppendingPathSegments(url, {segment});
}

QUrl mzr_URLByAppendingPathSegments(const QUrl& url, const QStringList& segments)
{
    if (!url.isValid())
        return {};
    QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    for (const QString& segment : segments) {
        if (!path.endsWith('/'))
            path += '/';
        path += QUrl::toPercentEncoding(segment, ",");
    }
    QUrl result(url);
    result.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    return result;
}
