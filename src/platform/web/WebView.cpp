#include "web/WebView.h"

#include "foundation/Device.h"
#include "web/WebProfile.h"

#include <QPointer>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform::web {

namespace {

NavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationType::Redirect;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationType::Typed;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return NavigationType::Other;
}

} // namespace

class WebView::Page : public QWebEnginePage {
public:
    Page(WebView* webView, QObject* parent) : QWebEnginePage(WebProfile::shared(), parent), m_webView(webView) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_webView && m_webView->acceptNavigationRequest(url, navigationType(type), isMainFrame);
    }

private:
    QPointer<WebView> m_webView;
};

WebView::WebView(const QRectF& frame) : View(frame)
{
    m_engineView = new QWebEngineView(this);
    auto* page = new Page(this, m_engineView);
    // Addresses of unknown kinds never leave the app for another program.
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // A failed load leaves the page as it was; the screen shows its own alert.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_engineView->setPage(page);
    connect(page, &QWebEnginePage::loadStarted, this, &WebView::loadStarted);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loadEnded(true, {});
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            loadEnded(false, Error(ErrorDomain, CancelledErrorCode,
                                   {{Error::LocalizedDescriptionKey, QStringLiteral("cancelled")},
                                    {FailingURLErrorKey, info.url()}}));
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // The server answered with a page of its own (a 404, say): that page shows.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                loadEnded(true, {});
                break;
            }
            loadEnded(false, Error(ErrorDomain, info.errorCode(),
                                   {{Error::LocalizedDescriptionKey, info.errorString()},
                                    {FailingURLErrorKey, info.url()}}));
            break;
        }
    });
    setNeedsLayout();
}

WebView::~WebView()
{
    m_delegate = nullptr;
    // The page goes before its view, as the engine wants.
    if (QWebEnginePage* page = m_engineView->page()) {
        page->disconnect(this);
        delete page;
    }
}

QWebEnginePage* WebView::page() const { return m_engineView->page(); }

void WebView::loadRequest(const URLRequest& request) { page()->load(request.toHttpRequest()); }

void WebView::stopLoading() { page()->triggerAction(QWebEnginePage::Stop); }

QUrl WebView::url() const { return page()->url(); }

void WebView::setContentInset(const QMarginsF& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    setNeedsLayout();
}

void WebView::setOpaque(bool opaque)
{
    m_opaque = opaque;
    page()->setBackgroundColor(opaque ? QColor(Qt::white) : QColor(Qt::transparent));
}

bool WebView::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return !m_delegate || m_delegate->webViewShouldStartLoadWithRequest(*this, url, type, isMainFrame);
}

void WebView::layoutSubviews()
{
    const QRectF area = bounds().marginsRemoved(m_contentInset);
    m_engineView->setGeometry(pixelRectForFrame(area, bounds().topLeft()));
    page()->setZoomFactor(Device::scale());
}

void WebView::loadStarted()
{
    m_loading = true;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(*this);
}

void WebView::loadEnded(bool succeeded, const Error& error)
{
    m_loading = false;
    if (!m_delegate)
        return;
    if (succeeded)
        m_delegate->webViewDidFinishLoad(*this);
    else
        m_delegate->webViewDidFailLoadWithError(*this, error);
}

} // namespace platform::web
