#pragma once

#include <QStringList>
#include <QUrl>

// The URL with each component appended as one path segment, percent-encoded, so an id
// holding "/", "?" or "#" can never reach another resource or add a query. An empty
// base stays empty, so a missing service URL is not turned into a relative path.
QUrl mzr_URLByAppendingPathComponents(const QUrl& base, const QStringList& components);
