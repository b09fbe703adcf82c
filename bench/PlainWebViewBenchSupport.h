#pragma once

// The baseline of the shop-page benchmarks: a plain QWebEngineView of the shared profile
// loading the very request a page made, headers and all.
#include "BenchSupport.h"

#include "web/URLRequest.h"

#include <QUrl>

namespace bench {

// Loads one page in the shared profile, so the measured loads find the engine warm.
void warmWebEngine(const QUrl& url);

// Loads the request in a new plain view of phone size; the watch runs from showing the view
// to the finished load.
void loadInPlainWebView(const platform::web::URLRequestPtr& request, Stopwatch& watch);

} // namespace bench
