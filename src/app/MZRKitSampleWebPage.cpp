/*
 * Loads one page of the local backend and reports the end of the first load exactly once, whether
 * it succeeded or failed. Both web view callbacks let the base class act first and then meet in
 * firstLoadEnded.
 */
#include "MZRKitSampleWebPage.h"

#include "MZRConfiguration.h"
#include "MZRTestDebugSettings.h"

MZRKitSampleWebPage::MZRKitSampleWebPage(QObject* parent) : MZRBaseWebViewController(parent)
{
    setTitle(QStringLiteral("Web page"));
    QUrl url = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(MZRBackendEnvironmentLocal);
    url.setPath(QStringLiteral("/web/sample/page"));
    setUrlRequest(platform::web::URLRequest::requestWithURL(url));
}

void MZRKitSampleWebPage::webViewDidFinishLoad(platform::web::WebView& webView)
{
    MZRBaseWebViewController::webViewDidFinishLoad(webView);
    firstLoadEnded();
}

void MZRKitSampleWebPage::webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error)
{
    MZRBaseWebViewController::webViewDidFailLoadWithError(webView, error);
    firstLoadEnded();
}

void MZRKitSampleWebPage::firstLoadEnded()
{
    // Later loads, such as a followed link, end here too. The flag falls before the report, so
    // isLoadingFirstContent is already false for whoever receives it.
    if (!m_loadingFirstContent)
        return;
    m_loadingFirstContent = false;
    firstLoadDidFinish();
}
