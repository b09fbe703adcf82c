#include "MZRBaseVUVITemplateViewController.h"

#include "MZRNUTSCallBackManager.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "MZRAlertController.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"
#include "MZRToastView.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "net/URLError.h"
#include "ui/ActivityIndicatorView.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "MZRNavigationController.h"
#include "ui/NavigationItem.h"
#include "web/WebView.h"

#include <QPointer>

using platform::web::URLRequest;
using platform::web::URLRequestPtr;

namespace {

// Page addresses may carry codes in their query: log host and path only.
QString loggedURL(const QUrl& url) { return url.host() + url.path(); }

QString schemeOfText(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    return colon > 0 ? text.left(colon) : QString();
}

} // namespace

MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController(QObject* parent)
    : MZRBaseWebViewController(parent)
{
}

MZRBaseVUVITemplateViewController::~MZRBaseVUVITemplateViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QString MZRBaseVUVITemplateViewController::vuviTemplateURLString() const
{
    if (!m_vuviTemplateURLString.isEmpty())
        return m_vuviTemplateURLString;
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    const QString identifier = viewControllerIdentifier();
    const QVariant configured = configuration.objectForKeyPath(QStringLiteral("VUVITemplateURLs.%1").arg(identifier));
    if (configured.typeId() != QMetaType::QString)
        return {};
    // A "bootstrap" address names a service; the configuration resolves it.
    if (schemeOfText(configured.toString()) == u"bootstrap")
        return configuration.vuviTemplateURLForIdentifier(identifier).toString(QUrl::FullyEncoded);
    return configured.toString();
}

QUrl MZRBaseVUVITemplateViewController::vuviTemplateURL() const { return QUrl(vuviTemplateURLString()); }

void MZRBaseVUVITemplateViewController::setVuviTemplateURL(const QUrl& url)
{
    m_vuviTemplateURLString = url.toString(QUrl::FullyEncoded);
}

void MZRBaseVUVITemplateViewController::setVuviTemplateURLString(const QString& url) { m_vuviTemplateURLString = url; }

QString MZRBaseVUVITemplateViewController::secureURLString(const QString& text)
{
    if (schemeOfText(text) != u"http" || MZRConfiguration::isLocalBackendAddress(QUrl(text)))
        return text;
    // Every occurrence, the query's addresses too.
    return QString(text).replace(QStringLiteral("http:"), QStringLiteral("https:"));
}

URLRequestPtr MZRBaseVUVITemplateViewController::vuviTemplateURLRequest() const
{
    const QString text = vuviTemplateURLString();
    auto request = std::make_shared<URLRequest>(text.isEmpty() ? QUrl() : QUrl(secureURLString(text)));
    // The device's identity and the credentials go to the shop's own addresses only.
    if (!MZRConfiguration::defaultConfiguration().isShopWebPageURL(request->url()))
        return request;
    for (const auto& [field, value] : MZRWebService::defaultHeaderFields())
        request->setValueForHTTPHeaderField(value, field);
    if (const quint64 options = supportedAuthenticationOptions()) {
        const QVariantMap fields = MZRUserAuthenticationManager::sharedUserAuthenticationManager()
                                       .vuviAuthenticationHeaderForType(static_cast<unsigned>(options));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            request->setValueForHTTPHeaderField(it.value().toString().toUtf8(), it.key().toUtf8());
    }
    return request;
}

void MZRBaseVUVITemplateViewController::loadViewContent()
{
    if (!urlRequest() || urlRequest()->url().isEmpty() || m_mustReloadTemplateOnViewWillAppear) {
        if (!m_mustReloadTemplateOnViewWillAppear && isPageAddressOnItsWay()) {
            mzr_showActivityIndicator(*this);
            return;
        }
        emptyContents();
        m_mustReloadTemplateOnViewWillAppear = false;
        reloadTemplate();
    }
}

void MZRBaseVUVITemplateViewController::reloadTemplate()
{
    URLRequestPtr request = vuviTemplateURLRequest();
    // A service the bootstrap does not know (not offered to this tenant, or no bootstrap
    // yet) leaves its name for an address. The engine would refuse it without a word and
    // the page stay blank: the load-failure alert offers the retry, which asks again.
    if (request && request->url().scheme() == u"bootstrap") {
        MZR_LOG_ERROR(QStringLiteral("No address for the page's service: %1").arg(loggedURL(request->url())));
        mzr_hideActivityIndicator(*this);
        presentFloatingAlertError(platform::Error(platform::net::URLErrorDomain, platform::net::URLErrorUnsupportedURL));
        endFirstLoad();
        if (!MZRBootstrap::applicationBootstrap())
            MZRBackendService::whenTheBootstrapComes(this, [this] { reloadTemplate(); });
        return;
    }
    // A new shop session: the web view's load waits until the engine has dropped the cookies.
    if (supportedAuthenticationOptions() != 0 && !m_keepCookieCache && request && !request->url().isEmpty())
        MZRUtils::deleteCookieCache();
    setUrlRequest(std::move(request));
}

bool MZRBaseVUVITemplateViewController::shouldHandleCallBack(const QString&) { return true; }

void MZRBaseVUVITemplateViewController::handleVUVICallBackURL(const QString& urlText)
{
    QPointer<MZRBaseVUVITemplateViewController> self(this);
    MZRNUTSCallBackManager::handleCallBack(urlText, this, [self, urlText](bool, const platform::Error& error) {
        if (self)
            self->didHandleCallbackURL(urlText, error);
    });
}

void MZRBaseVUVITemplateViewController::didHandleCallbackURL(const QString&, const platform::Error&) {}

GVKFloatingAlert MZRBaseVUVITemplateViewController::floatingAlertForLoadError(const platform::Error& error)
{
    QPointer<MZRBaseVUVITemplateViewController> self(this);
    return mzr_floatingAlertForLoadError(error, [self](const GVKFloatingAlertAction::Completion& completion) {
        if (self)
            self->reloadTemplate();
        if (completion)
            completion();
    });
}

void MZRBaseVUVITemplateViewController::presentFloatingAlertError(const platform::Error& error)
{
    if (m_floatingAlertsViewController) {
        // One notice of the last failure: one of the other kind (no connection, then a
        // server's error) gives way to it.
        const GVKFloatingAlert alert = floatingAlertForLoadError(error);
        for (const GVKFloatingAlert& shown : m_floatingAlertsViewController->floatingAlerts()) {
            if (shown.identifier() != alert.identifier())
                m_floatingAlertsViewController->removeFloatingAlertWithIdentifier(shown.identifier());
        }
        m_floatingAlertsViewController->pushFloatingAlert(alert);
    }
    emptyContents();
}

void MZRBaseVUVITemplateViewController::dismissFloatingAlertError()
{
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->removeAllFloatingAlerts();
}

void MZRBaseVUVITemplateViewController::emptyContents()
{
    if (webView())
        webView()->runJavaScript(QStringLiteral("if (document.body) document.body.innerHTML = '';"));
}

bool MZRBaseVUVITemplateViewController::presentOnViewController(platform::ui::ViewController* presenter)
{
    if (!presenter || presenter->presentedViewController())
        return false;
    QPointer<MZRBaseVUVITemplateViewController> self(this);
    auto* close = new platform::ui::BarButtonItem(platform::localizedString(QStringLiteral("generic_button_title_close")),
                                                  [self] {
                                                      if (self)
                                                          self->closePresentedVUVIControllerAction();
                                                  });
    navigationItem()->setRightBarButtonItem(close);
    auto* navigation = new MZRNavigationController(this);
    navigation->setModalPresentationStyle(platform::ui::ViewController::ModalPresentationStyle::PageSheet);
    presenter->presentViewController(navigation);
    return true;
}

void MZRBaseVUVITemplateViewController::closePresentedVUVIControllerAction()
{
    if (presentingViewController() || (navigationController() && navigationController()->presentingViewController()))
        dismissViewController();
}

void MZRBaseVUVITemplateViewController::userLoggedOut() { m_mustReloadTemplateOnViewWillAppear = true; }

void MZRBaseVUVITemplateViewController::viewDidLoad()
{
    MZRBaseWebViewController::viewDidLoad();
    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(view(), false);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, MZRApplicationMandantChangedNotification, [this](const platform::Notification&) {
        userLoggedOut();
    });
    center.addObserver(this, MZRUserLoggedOutNotification, [this](const platform::Notification&) { userLoggedOut(); });
    // Another user's login without a logout: the page shown must not stay the previous
    // user's until it next appears.
    center.addObserver(this, MZRUserLoggedInNotification, [this](const platform::Notification& notification) {
        if (!notification.object.toMap().contains(MZRUserLoggedInReplacedUserProfileKey))
            return;
        userLoggedOut();
        if (isAppearing())
            loadViewContent();
    });
}

void MZRBaseVUVITemplateViewController::viewWillAppear(bool animated)
{
    MZRBaseWebViewController::viewWillAppear(animated);
    loadViewContent();
}

bool MZRBaseVUVITemplateViewController::webViewShouldStartLoadWithRequest(platform::web::WebView& webView,
                                                                           const QUrl& url,
                                                                           platform::web::NavigationType type,
                                                                           bool isMainFrame)
{
    using platform::web::NavigationType;
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    const QString urlText = MZRNUTSCallBackManager::callbackURLText(url);
    if (!MZRNUTSCallBackManager::isRequestVUVICallback(urlText)) {
        if (!MZRBaseWebViewController::webViewShouldStartLoadWithRequest(webView, url, type, isMainFrame))
            return false;
        // The engine would carry the page's headers along a redirect: elsewhere the
        // address loads afresh, without them.
        if (type == NavigationType::Redirect && isMainFrame && !configuration.isShopWebPageURL(url) && urlRequest()
            && !urlRequest()->allHTTPHeaderFields().isEmpty()) {
            QPointer<MZRBaseVUVITemplateViewController> self(this);
            QMetaObject::invokeMethod(
                this,
                [self, url] {
                    if (self)
                        self->setUrlRequest(URLRequest::requestWithURL(url));
                },
                Qt::QueuedConnection);
            return false;
        }
        if (isMainFrame && type != NavigationType::Redirect)
            m_mainFrameLoadStartedByApp = type == NavigationType::Typed;
        return true;
    }
    // Only the shop's own page, in its main frame, may drive the app.
    const QUrl current = webView.url();
    if (!isMainFrame) {
        ignoreCallback(QStringLiteral("a sub-frame"), urlText);
        return false;
    }
    if (!configuration.isShopWebPageURL(current)) {
        ignoreCallback(current.host(), urlText);
        return false;
    }
    // A shop address that marks a call-back is never requested, and the engine would
    // not withhold a server's redirect to it: a redirect is decided here, as the shop's
    // own answer on a load the app or the shop page began. The engine types a script's
    // navigation during a load as a redirect too; that one comes from the page at the
    // address it shows, after its request was answered.
    const bool serverRedirect = type == NavigationType::Redirect && !m_mainFrameRequestURL.isEmpty()
                                && m_mainFrameRequestURL.adjusted(QUrl::RemoveFragment)
                                       != current.adjusted(QUrl::RemoveFragment);
    if (serverRedirect && !MZRNUTSCallBackManager::isCallbackScheme(url.scheme())) {
        const bool shopAnswer = configuration.isShopWebPageURL(m_mainFrameRequestURL)
                                && (m_mainFrameLoadStartedByApp || configuration.isShopWebPageURL(m_mainFrameInitiator));
        QString refusal;
        if (!shopAnswer)
            ignoreCallback(QStringLiteral("a redirect from %1").arg(m_mainFrameRequestURL.host()), urlText);
        else if (!mayCarryOut(urlText, &refusal))
            ignoreCallback(refusal, urlText);
        else
            carryOutCallback(urlText);
        return false;
    }
    // Who began the navigation, and whether a server's redirect led there, shows once
    // its request is about to go out.
    return true;
}

bool MZRBaseVUVITemplateViewController::webViewShouldSendMainFrameRequest(platform::web::WebView&, const QUrl& url,
                                                                           const QUrl& initiator, bool redirected,
                                                                           bool startedByApp, bool revisit)
{
    const QUrl previous = std::exchange(m_mainFrameRequestURL, url);
    m_mainFrameInitiator = initiator;
    const QString urlText = MZRNUTSCallBackManager::callbackURLText(url);
    if (!MZRNUTSCallBackManager::isRequestVUVICallback(urlText)) {
        noteMainFrameRequest(url, initiator, redirected, startedByApp, revisit);
        return true;
    }
    // Any site the page links to may answer with a redirect to a call-back, and a frame
    // of another site may send the whole page to one (a click in it, or a sandbox that
    // lets it navigate the top): only the shop's own documents count, never a redirect.
    QString refusal;
    if (redirected)
        ignoreCallback(QStringLiteral("a redirect from %1").arg(previous.host()), urlText);
    else if (!MZRConfiguration::defaultConfiguration().isShopWebPageURL(initiator))
        ignoreCallback(initiator.host().isEmpty() ? QStringLiteral("a frame without an origin") : initiator.host(),
                       urlText);
    else if (!mayCarryOut(urlText, &refusal))
        ignoreCallback(refusal, urlText);
    else
        carryOutCallback(urlText);
    return false;
}

void MZRBaseVUVITemplateViewController::noteMainFrameRequest(const QUrl& url, const QUrl& initiator, bool redirected,
                                                             bool startedByApp, bool revisit)
{
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    const bool shop = configuration.isShopWebPageURL(url);
    if (redirected) {
        // The shop's document answers for where its way led only while that is the shop.
        if (!shop) {
            m_documentMayChangeState = false;
            m_trustedLoadURL = QUrl();
        } else if (!m_trustedLoadURL.isEmpty()) {
            m_trustedLoadURL = url;
        }
        return;
    }
    // A document the shop's trusted one began vouches for the next; the app's own load
    // starts afresh. A navigation from anywhere else may bring its document before its
    // load ends, so the rights go at once.
    // Only the engine's own steps: a sandboxed frame's navigation names no origin either.
    const bool revisited = revisit && m_trustedDocuments.contains(url.adjusted(QUrl::RemoveFragment));
    const bool trusted =
        shop && (startedByApp || revisited || (configuration.isShopWebPageURL(initiator) && m_documentMayChangeState));
    m_trustedLoadURL = QUrl();
    if (!trusted)
        m_documentMayChangeState = false;
    else if (!m_documentMayChangeState)
        m_trustedLoadURL = url;
}

bool MZRBaseVUVITemplateViewController::mayCarryOut(const QString& urlText, QString* refusal) const
{
    const QString host = MZRNUTSCallBackManager::effectiveHost(urlText);
    // A browser for addresses elsewhere shows pages any site may have sent there.
    if (allowsAnyWebAddress() && host != MZRNUTSCallBackCloseWebview) {
        *refusal = QStringLiteral("a page of the app's browser");
        return false;
    }
    if (MZRNUTSCallBackManager::changesState(host) && !m_documentMayChangeState) {
        *refusal = QStringLiteral("a page another site led to");
        return false;
    }
    return true;
}

void MZRBaseVUVITemplateViewController::carryOutCallback(const QString& urlText)
{
    if (MZRTestDebugSettings::sharedInstance().promptNUTSURLs())
        MZRToastView::presentToastWithTitle(
            QStringLiteral("Processing Callback:%1").arg(MZRNUTSCallBackManager::maskedCallbackURL(urlText)));
    if (shouldHandleCallBack(MZRNUTSCallBackManager::hostOfURLText(urlText)))
        handleVUVICallBackURL(urlText);
}

void MZRBaseVUVITemplateViewController::ignoreCallback(const QString& source, const QString& urlText)
{
    MZR_LOG_WARNING(QStringLiteral("ignored a call-back from %1 (%2)")
                        .arg(source, MZRNUTSCallBackManager::maskedCallbackURL(urlText)));
}

void MZRBaseVUVITemplateViewController::webViewDidFinishLoad(platform::web::WebView& webView)
{
    m_mainFrameRequestURL = QUrl();
    if (!m_trustedLoadURL.isEmpty()
        && m_trustedLoadURL.adjusted(QUrl::RemoveFragment) == webView.url().adjusted(QUrl::RemoveFragment)) {
        m_documentMayChangeState = true;
        m_trustedLoadURL = QUrl();
    }
    if (m_documentMayChangeState)
        m_trustedDocuments.insert(webView.url().adjusted(QUrl::RemoveFragment));
    MZRBaseWebViewController::webViewDidFinishLoad(webView);
    dismissFloatingAlertError();
    if (MZRTestDebugSettings::sharedInstance().promptNUTSURLs()) {
        // The page address as configured: no request is built for a developer's look.
        auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Loaded URL"), loggedURL(vuviTemplateURL()));
        alert->addActionWithTitleWithSyle({}, QStringLiteral("OK"), 1);
        setAlertController(alert);
        alert->showOnViewController(this);
    }
    endFirstLoad();
}

void MZRBaseVUVITemplateViewController::endFirstLoad()
{
    if (m_firstLoadEnded)
        return;
    m_firstLoadEnded = true;
    firstLoadDidFinish();
}

void MZRBaseVUVITemplateViewController::webViewDidFailLoadWithError(platform::web::WebView& webView,
                                                                    const platform::Error& error)
{
    m_mainFrameRequestURL = QUrl();
    MZRBaseWebViewController::webViewDidFailLoadWithError(webView, error);
    // The page address as configured: building a request here would cost nothing, but
    // deleting cookies for a log line would end the shop's session.
    const QString page = loggedURL(vuviTemplateURL());
    if (error.code() == platform::web::WebView::CancelledErrorCode) {
        MZR_LOG_ERROR(QStringLiteral("Request was cancelled: %1").arg(page));
        return;
    }
    presentFloatingAlertError(error);
    MZR_LOG_ERROR(QStringLiteral("Loading VUVI Template with URL: %1").arg(page));
    endFirstLoad();
}
