#include "web/WebView.h"

#include "foundation/Device.h"
#include "web/WebEngine.h"
#include "web/WebProfile.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace platform::web {

WebView::WebView(const QRectF& frame) : View(frame)
{
    WebEnginePage::Callbacks callbacks;
    callbacks.acceptNavigation = [this](const QUrl& url, NavigationType type, bool isMainFrame) {
        return acceptNavigationRequest(url, type, isMainFrame);
    };
    callbacks.sendMainFrameRequest = [this](const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp) {
        return shouldSendMainFrameRequest(url, initiator, redirected, startedByApp);
    };
    callbacks.loadStarted = [this] { loadStarted(); };
    callbacks.loadEnded = [this](bool succeeded, bool cancelled, int errorCode, const QString& errorText,
                                 const QUrl& url) {
        if (succeeded)
            loadEnded(true, {});
        else if (cancelled)
            loadEnded(false, Error(ErrorDomain, CancelledErrorCode,
                                   {{Error::LocalizedDescriptionKey, QStringLiteral("cancelled")},
                                    {FailingURLErrorKey, url}}));
        else
            loadEnded(false, Error(ErrorDomain, errorCode,
                                   {{Error::LocalizedDescriptionKey, errorText}, {FailingURLErrorKey, url}}));
    };
    m_engine = WebEngine::shared().createPage(this, std::move(callbacks));
    setNeedsLayout();
}

WebView::~WebView()
{
    m_delegate = nullptr;
    m_engine.reset();
}

QWebEnginePage* WebView::page() const { return m_engine->page(); }

void WebView::runJavaScript(const QString& script) { m_engine->runJavaScript(script); }

void WebView::loadRequest(const URLRequest& request)
{
    m_waitingRequest.reset();
    if (WebProfile::isDeleting()) {
        m_waitingRequest = request;
        if (!m_waitingForDeletions) {
            QPointer<WebView> self(this);
            m_waitingForDeletions = WebProfile::waitForDeletions([self] {
                if (self)
                    self->loadWaitingRequest();
            });
        }
        return;
    }
    m_engine->load(request.url(), request.allHTTPHeaderFields());
}

void WebView::loadWaitingRequest()
{
    m_waitingForDeletions = false;
    std::optional<URLRequest> request = std::exchange(m_waitingRequest, std::nullopt);
    if (request)
        loadRequest(*request);
}

void WebView::stopLoading()
{
    m_waitingRequest.reset();
    m_engine->stop();
}

QUrl WebView::url() const { return m_engine->url(); }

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
    updatePageBackground();
}

void WebView::didMoveToSuperview() { updatePageBackground(); }

void WebView::updatePageBackground()
{
    QColor color(Qt::white);
    if (!m_opaque)
        for (const View* view = this; view; view = view->superview())
            if (const ui::Color background = view->backgroundColor(); background.alpha() >= 1.0f) {
                color = background.toQColor();
                break;
            }
    m_engine->setBackgroundColor(color);
}

bool WebView::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return !m_delegate || m_delegate->webViewShouldStartLoadWithRequest(*this, url, type, isMainFrame);
}

bool WebView::shouldSendMainFrameRequest(const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp)
{
    return !m_delegate || m_delegate->webViewShouldSendMainFrameRequest(*this, url, initiator, redirected, startedByApp);
}

void WebView::layoutSubviews()
{
    const QRectF area = bounds().marginsRemoved(m_contentInset);
    m_engine->widget()->setGeometry(pixelRectForFrame(area, bounds().topLeft()));
    m_engine->setZoomFactor(Device::scale());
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
