/*
 * Shows a web page as a screen and decides for each navigation whether it loads in the page, opens
 * outside the app or is refused. A request can be set before or after the view is loaded; an early
 * one waits for viewDidLoad(). The web view reports back to this object as its delegate: the start
 * of a load shows the spinner, its end or failure hides it. The bottom inset depends on where the
 * tab bar lies, so it is worked out again when the screen appears.
 */
#include "MZRBaseWebViewController.h"

#include "MZRConfiguration.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/Color.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "web/WebEngine.h"
#include "web/WebProfile.h"
#include "web/WebView.h"

#include <algorithm>

using platform::web::NavigationType;
using platform::web::WebView;

namespace {

// Shop addresses may carry login or authorization codes in their query: a log line
// names the host and path only.
QString hostAndPath(const QUrl& url) { return url.host() + url.path(); }

// Climbs to the topmost superview. Two views with the same root are in one hierarchy, so points
// can be converted between them; null gives null.
const platform::ui::View* rootOf(const platform::ui::View* view)
{
    while (view && view->superview())
        view = view->superview();
    return view;
}

// Installed once, with a copy of the configuration: the engine asks on its own thread.
void installCookiePolicy()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    platform::web::WebProfile::setCookiePolicy(
        [configuration = MZRConfiguration(MZRConfiguration::defaultConfiguration())](const QUrl& origin, const QUrl&) {
            // Judged by the first address alone. The copy dates from the first install, while
            // isNavigationAllowed() asks the default configuration at each call.
            return configuration.isTrustedServiceURL(origin);
        });
}

} // namespace

MZRBaseWebViewController::MZRBaseWebViewController(QObject* parent) : MZRBaseViewController(parent) {}

void MZRBaseWebViewController::prepareBrowserEngine()
{
    // A page has started it already.
    if (platform::web::WebEngine::isLoaded())
        return;
    // The policy goes in before the engine starts, just as viewDidLoad() installs it before it
    // makes a web view. Whichever comes first does it, and the other call returns at once.
    installCookiePolicy();
    WebView::prepareEngine();
}

MZRBaseWebViewController::~MZRBaseWebViewController()
{
    // The web view sits in the screen's view and can outlive this destructor. A late callback
    // would otherwise reach a destroyed delegate.
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void MZRBaseWebViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    installCookiePolicy();
    m_webView = new WebView(view()->bounds());
    m_webView->setDelegate(this);
    m_webView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    m_webView->setOpaque(false);
    m_webView->setBackgroundColor(platform::ui::Color::clearColor());
    view()->addSubview(m_webView);
    // A request set before the view was loaded has only been stored and starts here.
    if (m_urlRequest)
        loadRequest(m_urlRequest);
}

void MZRBaseWebViewController::setUrlRequest(platform::web::URLRequestPtr request)
{
    // The same request set again does not reload the page.
    if (request == m_urlRequest)
        return;
    m_urlRequest = std::move(request);
    if (isViewLoaded())
        loadRequest(m_urlRequest);
}

void MZRBaseWebViewController::loadRequest(const platform::web::URLRequestPtr& request)
{
    // With nothing to load no spinner is shown either, as no end of a load would come to hide it.
    // A page already loaded stays.
    if (!request || request->url().isEmpty() || !m_webView)
        return;
    m_webView->loadRequest(*request);
    mzr_showActivityIndicator(*this);
}

void MZRBaseWebViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // Kept as proposed, because the part the tab bar covers may only be known later;
    // viewDidAppear() then works from the same values.
    m_proposedInsets = insets;
    applyContentInset();
}

void MZRBaseWebViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    applyContentInset();
}

void MZRBaseWebViewController::applyContentInset()
{
    if (!m_webView)
        return;
    QMarginsF inset = m_proposedInsets;
    platform::ui::TabBarController* tabs = tabBarController();
    const platform::ui::View* bar = tabs ? tabs->tabBar() : nullptr;
    if (bar) {
        // Before the page is shown among the bars nothing is known: it stays as it was.
        if (rootOf(bar) != rootOf(m_webView))
            return;
        // The bar's top in the web view's coordinates. With the web view's bottom at 800 and the
        // bar's top at 751, 49 points are covered. If the web view ends at 751 itself, nothing is
        // covered and the bottom inset is 0, as it is for a hidden bar.
        const double barTop = bar->convertPointToView(QPointF(), m_webView).y();
        const double covered = bar->isHidden() ? 0.0 : m_webView->bounds().bottom() - barTop;
        // Never more than was proposed. The proposed bottom must not be negative, since std::clamp
        // needs an upper bound of at least 0.
        inset.setBottom(std::clamp(covered, 0.0, m_proposedInsets.bottom()));
    }
    m_webView->setContentInset(inset);
}

bool MZRBaseWebViewController::isNavigationAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const QString callbackScheme = MZRUtils::appURLScheme().toLower();
    // Without the check for empty, an address that has no scheme would match an unset callback
    // scheme and be allowed.
    if (!callbackScheme.isEmpty() && scheme == callbackScheme)
        return true;
    return MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url);
}

bool MZRBaseWebViewController::webViewShouldStartLoadWithRequest(WebView&, const QUrl& url, NavigationType type,
                                                                 bool isMainFrame)
{
    // The app's own scheme and the configured service addresses load in the page, in frames as
    // well. What is left is decided below by scheme, frame and kind of navigation.
    if (isNavigationAllowed(url))
        return true;
    const QString scheme = url.scheme().toLower();
    const bool webAddress = scheme == u"https" || scheme == u"http";
    // The setting covers http and https only; other schemes go on to be refused.
    if (webAddress && m_allowsAnyWebAddress)
        return true;
    // Only a link clicked in the main frame leaves the app. A redirect or a frame inside the page
    // cannot open another app by itself.
    if (isMainFrame && type == NavigationType::LinkClicked && webAddress) {
        MZR_LOG(QStringLiteral("opening %1 outside the app").arg(url.host()));
        platform::ui::Application::openURL(url);
    } else {
        MZR_LOG_WARNING(QStringLiteral("refused a page's navigation to %1:%2").arg(scheme, url.host()));
    }
    // Also after opening the address outside: the page itself stays where it is.
    return false;
}

void MZRBaseWebViewController::webViewDidStartLoad(WebView&)
{
    // The white spinner of a load the screen started stays as it is.
    mzr_showActivityIndicatorWithTransparentBackground(*this);
}

// Ends either spinner, the white one from loadRequest() or the transparent one from a navigation
// within the page.
void MZRBaseWebViewController::webViewDidFinishLoad(WebView&) { mzr_hideActivityIndicator(*this); }

void MZRBaseWebViewController::webViewDidFailLoadWithError(WebView&, const platform::Error& error)
{
    // A load cut short by the next one, or refused, is no failure worth a line.
    if (error.code() != WebView::CancelledErrorCode) {
        const QUrl url = error.userInfo().value(WebView::FailingURLErrorKey).toUrl();
        QString description = error.localizedDescription();
        // The description may quote the failing address. The whole address is replaced first,
        // while it still matches; an address ending in "/login?code=7" is logged ending in
        // "/login". The query is then masked by itself, for a description that quotes the address
        // in another form.
        description.replace(url.toString(), hostAndPath(url));
        if (url.hasQuery())
            description.replace(url.query(), QStringLiteral("..."));
        // In one pass: a "%1" or an encoded "%3D" in the address is text, not a placeholder.
        MZR_LOG_ERROR(QStringLiteral("could not load request: %1 (%2 %3: %4)")
                          .arg(hostAndPath(url), error.domain(), QString::number(error.code()), description));
    }
    mzr_hideActivityIndicator(*this);
}
