/*
 * Reports the first load as ended when the web view finishes or fails, after the base class has
 * handled the event.
 */
#include "MZRGraphSampleHelp.h"

void MZRGraphSampleHelp::webViewDidFinishLoad(platform::web::WebView& webView)
{
    MZRNextHelpViewController::webViewDidFinishLoad(webView);
    firstLoadEnded();
}

void MZRGraphSampleHelp::webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error)
{
    MZRNextHelpViewController::webViewDidFailLoadWithError(webView, error);
    firstLoadEnded();
}

void MZRGraphSampleHelp::firstLoadEnded()
{
    // Later page loads end here too, but only the first is reported.
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}
