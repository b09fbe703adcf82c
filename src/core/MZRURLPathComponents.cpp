#include "MZRURLPathComponents.h"

QUrl mzr_URLByAppendingPathComponents(const QUrl& base, const QStringList& components)
{
    if (base.isEmpty())
        return {};
    QString path = base.path(QUrl::FullyEncoded);
    for (const QString& component : components) {
        if (!path.endsWith(u'/'))
            path += u'/';
        // Characters a segment may hold as they are (RFC 3986 pchar) stay, so an id list
        // keeps its ","; "/", "?", "#" and "%" are encoded.
        path += QString::fromLatin1(QUrl::toPercentEncoding(component, "!$&'()*+,;=:@"));
    }
    QUrl url = base;
    url.setPath(path, QUrl::StrictMode);
    return url;
}
