#pragma once

#include "net/HTTPRequestJob.h"

#include <QString>
#include <QVariantMap>

// A GET request for the URL text. The parameters go into its query through the app's one
// query encoder (mzr_URLByAddingParameters); the header dictionary, when it has entries,
// is the request's complete set of header fields. Text that is no valid URL gives a
// request without URL.
platform::net::HTTPRequest mzr_requestWithURL(const QString& url, const QVariantMap& urlParameter,
                                              const QVariantMap& requestHeader);
