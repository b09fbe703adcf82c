#pragma once

#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// The value a query parameter without "=" gets (the null marker).
QVariant mzr_nullQueryValue();

// Appends the parameters to the query ("&" when the URL text already has a "?"), in key
// order. The one query encoder of the app, the REST pipeline's GET and DELETE parameters
// included: a Boolean is written "true" or "false", a number in decimal, a list repeats
// its key for each element. With `encoding`, each key and value is percent-encoded as a
// query component, so "&", "=", "+" and the like inside values stay data. Without it,
// parameters already in URL form go in as they are, and text that is no valid URL gives
// an empty QUrl. No or empty parameters give the URL unchanged.
QUrl mzr_URLByAddingParameters(const QUrl& url, const QVariantMap& parameters, bool encoding = true);

// The query's parameters: split at "&", then at the first "=", then key and value are
// decoded apart, so escaped delimiters survive in values. A part without "=" maps to
// the null marker; a part with an invalid escape is skipped; a later key wins.
QVariantMap mzr_queryParameter(const QUrl& url);

// Scheme and host only.
QUrl mzr_baseURL(const QUrl& url);
