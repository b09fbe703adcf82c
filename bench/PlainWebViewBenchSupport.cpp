/*
 * Loads pages in bare web engine views on the shared profile and waits for loadFinished, which
 * also counts a failed load as done.
 */
#include "PlainWebViewBenchSupport.h"

#include "ScreenBenchSupport.h"

#include "web/WebProfile.h"

#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace bench {

void warmWebEngine(const QUrl& url)
{
    QWebEngineView warm;
    QWebEnginePage page(platform::web::WebProfile::shared());
    warm.setPage(&page);
    bool done = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&done] { done = true; });
    page.load(url);
    runUntil([&done] { return done; });
    // Detached first, because the page, declared after the view, is destroyed before it.
    warm.setPage(nullptr);
}

void loadInPlainWebView(const platform::web::URLRequestPtr& request, Stopwatch& watch)
{
    QWebEngineView view;
    auto* page = new QWebEnginePage(platform::web::WebProfile::shared(), &view);
    view.setPage(page);
    view.resize(375, 667);
    bool done = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&done] { done = true; });
    // Creating the view and page stays out of the measured time.
    watch.start();
    view.show();
    QWebEngineHttpRequest httpRequest(request->url());
    for (const auto& [field, value] : request->allHTTPHeaderFields())
        httpRequest.setHeader(field, value);
    page->load(httpRequest);
    runUntil([&done] { return done; });
    watch.stop();
    // Teardown comes after the watch has stopped; deleting the page here also removes it from its
    // parent view, so it is not deleted twice.
    view.setPage(nullptr);
    delete page;
}

} // namespace bench
