#pragma once

#include "MZRBaseViewController.h"

#include "web/URLRequest.h"
#include "web/WebView.h"
#include "web/WebViewDelegate.h"

#include <QMarginsF>
#include <QPointer>

// A plain base screen showing one web page over its whole view: the base of the shop's
// web pages, the reading sample and the graph's help. It loads the request it is given,
// covers the page with the spinner while a page loads, keeps the page clear of the tab
// bar and logs failed loads.
//
// The page stays on the shop: a frame may only go to the shop's own https hosts (the
// configuration's trusted hosts; this machine in developer builds and tests) or to the
// app's call-back scheme, which subclasses handle. A link the user follows to another
// web address opens in the desktop's browser; every other navigation elsewhere is
// refused. Only the shop's hosts may keep cookies. A screen that serves as the app's
// browser lets its frames go to any web address.
class MZRBaseWebViewController : public MZRBaseViewController,
                                 public MZRContentInsetsHook,
                                 public platform::web::WebViewDelegate {
    Q_OBJECT

public:
    explicit MZRBaseWebViewController(QObject* parent = nullptr);
    ~MZRBaseWebViewController() override;

    // Starts the browser engine and a page for the first web screen ahead (WebView::
    // prepareEngine), with the shop's cookie rules: the first web page of a run then
    // shows without the engine's start. It holds the main thread a while.
    static void prepareBrowserEngine();

    // Made when the view loads; null again once the view is gone.
    platform::web::WebView* webView() const { return m_webView; }

    const platform::web::URLRequestPtr& urlRequest() const { return m_urlRequest; }
    // Loads a request that is not the very one already set (an equal new one loads
    // again); before the view is loaded it is kept and loaded with the view.
    void setUrlRequest(platform::web::URLRequestPtr request);
    // A request without URL does nothing; else the page loads under a white spinner.
    virtual void loadRequest(const platform::web::URLRequestPtr& request);

    // The proposed room for the bars, as a margin around the page. The tab bar's room only
    // where the bar covers the page: its controller lays its tabs out above it.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // The shop's https hosts, this machine where the configuration trusts it, and the
    // app's call-back scheme.
    static bool isNavigationAllowed(const QUrl& url);
    // On, every http and https address may load in the page's frames as well (a browser
    // inside the app for an address a shop page names). Off by default.
    bool allowsAnyWebAddress() const { return m_allowsAnyWebAddress; }
    void setAllowsAnyWebAddress(bool allows) { m_allowsAnyWebAddress = allows; }

    // Subclasses that handle call-backs decide first and leave the rest to this.
    bool webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                           platform::web::NavigationType type, bool isMainFrame) override;
    void webViewDidStartLoad(platform::web::WebView& webView) override;
    void webViewDidFinishLoad(platform::web::WebView& webView) override;
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override;

    // The views are in place now: the tab bar's cover is measured again.
    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void applyContentInset();

    // The view goes with its superview, which may go before the screen.
    QPointer<platform::web::WebView> m_webView;
    platform::web::URLRequestPtr m_urlRequest;
    bool m_allowsAnyWebAddress = false;
    QMarginsF m_proposedInsets;
};
