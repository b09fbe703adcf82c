#pragma once

#include "foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// Building request URLs from the bootstrap's service URLs and from values that come from
// outside (scanned codes, ids in app URLs, paths in backend answers). A value that goes
// into a path is one segment: percent-encoded, so "/", "?", "#" and "%" stay data.

// The service's URL from the current bootstrap document; empty when there is none.
QUrl mzr_serviceURL(const QString& serviceKey);

// Decimal digits only (ids, work ids, EANs); nothing else may name a numbered resource.
bool mzr_isDecimalIdentifier(const QString& text);

// The URL with one more path segment. Empty for an empty URL, or for "." and "..", which
// would name another resource; an empty segment is an empty path component. A "," stays
// as it is, so id lists read "1,22".
QUrl mzr_URLByAppendingPathSegment(const QUrl& url, const QString& segment);

// Several segments in order; empty when any of them is refused.
QUrl mzr_URLByAppendingPathSegments(const QUrl& url, const QStringList& segments);

// A relative path from a backend answer (a picture path, say) below the URL: each part
// between "/" is one segment as above, empty parts are skipped. Empty when the value has a
// scheme ("http:", "javascript:") or a host ("//host/...") or a "." or ".." part, which
// would lead elsewhere than below the URL.
QUrl mzr_URLByAppendingRelativePath(const QUrl& url, const QString& path);

// What a request gets whose path value was refused: a bad-URL error naming the value.
platform::Error mzr_invalidPathSegmentError(const QString& segment);

// A missing required argument is a programming error; with assertions off the caller
// goes on and completes at once with empty results.
#define MZR_PARAMETER_ASSERT(condition, name)                                                                          \
    Q_ASSERT_X((condition), Q_FUNC_INFO, "Invalid parameter not satisfying: " name)
