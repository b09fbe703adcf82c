#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Identifiers travel in URL paths; without escaping, an id holding "/", "?" or "#"
// would reach another resource than the one named.

// The URL with one more path segment, every character but unreserved ones and ","
// percent-encoded (the services join id lists with ",").
QUrl mzr_URLByAppendingPathSegment(const QUrl& url, const QString& segment);
// The same with several segments, each encoded on its own.
QUrl mzr_URLByAppendingPathSegments(const QUrl& url, const QStringList& segments);
