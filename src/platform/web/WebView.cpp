/*
 * Shows a web page through an engine page made on demand, and turns that page's callbacks into
 * delegate calls. A request goes to the engine at once, or waits in m_waitingRequest while the
 * engine has yet to start or cookies are being deleted; loadWaitingRequest then takes it up again.
 * Background, insets and opacity can be set before the engine page exists: the view stores them,
 * and engine() applies the colour and asks for a layout when it makes the page.
 */
#include "web/WebView.h"

#include "foundation/Device.h"
#include "net/URLError.h"
#include "web/WebEngine.h"
#include "web/WebProfile.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace platform::web {

WebView::WebView(const QRectF& frame) : View(frame) {}

void WebView::prepareEngine() { WebEngine::shared().prepareSparePage(); }

bool WebView::isEnginePrepared() { return WebEngine::isLoaded() && WebEngine::shared().hasReadySparePage(); }

WebView::~WebView()
{
    // Cleared first, so that a callback fired while the engine page is destroyed finds no delegate
    // to call.
    m_delegate = nullptr;
    m_engine.reset();
}

WebEnginePage& WebView::engine()
{
    if (m_engine)
        return *m_engine;
    WebEnginePage::Callbacks callbacks;
    callbacks.acceptNavigation = [this](const QUrl& url, NavigationType type, bool isMainFrame) {
        return acceptNavigationRequest(url, type, isMainFrame);
    };
    callbacks.sendMainFrameRequest = [this](const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp,
                                            bool revisit) {
        return shouldSendMainFrameRequest(url, initiator, redirected, startedByApp, revisit);
    };
    callbacks.loadStarted = [this] { loadStarted(); };
    callbacks.loadEnded = [this](bool succeeded, bool cancelled, int errorCode, const QString& errorText,
                                 bool unanswered, const QUrl& url) {
        if (succeeded) {
            loadEnded(true, {});
        } else if (cancelled) {
            // A cancelled load reports the fixed code -999 whatever code the engine gave, so a
            // delegate can tell a stop or a replaced load from a failure.
            loadEnded(false, Error(ErrorDomain, CancelledErrorCode,
                                   {{Error::LocalizedDescriptionKey, QStringLiteral("cancelled")},
                                    {FailingURLErrorKey, url}}));
        } else {
            QVariantMap info{{Error::LocalizedDescriptionKey, errorText}, {FailingURLErrorKey, url}};
            // Beneath it the transport failure the rest of the app knows a lost connection by.
            if (unanswered)
                info.insert(Error::UnderlyingErrorKey,
                            QVariant::fromValue(net::makeURLError(net::URLErrorNetworkConnectionLost, url, errorText)));
            loadEnded(false, Error(ErrorDomain, errorCode, info));
        }
    };
    m_engine = WebEngine::shared().createPage(this, std::move(callbacks));
    // Made after the view may have been shown: a child shows with its parent only when asked.
    m_engine->widget()->show();
    m_engine->setBackgroundColor(m_pageBackground);
    // A phone's pages scroll as the phone's do, with no bar standing beside them.
    m_engine->setShowsScrollBars(Device::idiom() != Device::Idiom::Phone);
    // The new widget's geometry and zoom are set by the next layoutSubviews, which does nothing
    // until m_engine exists.
    setNeedsLayout();
    return *m_engine;
}

// The cast lets this const getter make the engine page, so a mere look at it can load the engine
// module.
QWebEnginePage* WebView::page() const { return const_cast<WebView*>(this)->engine().page(); }

void WebView::runJavaScript(const QString& script)
{
    // Without its engine the view shows no document yet.
    if (m_engine)
        m_engine->runJavaScript(script);
}

void WebView::loadRequest(const URLRequest& request)
{
    // The newest request wins: one still waiting is dropped before this one is queued or loaded.
    m_waitingRequest.reset();
    if (!m_engine && !WebEngine::isLoaded()) {
        // The engine's start holds the main thread: what the screen shows meanwhile (its
        // spinner) reaches the window first.
        m_waitingRequest = request;
        // One queued call is enough: a further request before it runs only replaces
        // m_waitingRequest, which is read when the call runs.
        if (!m_waitingForEngine) {
            m_waitingForEngine = true;
            QPointer<WebView> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (!self)
                        return;
                    self->m_waitingForEngine = false;
                    if (QWidget* shown = self->window(); shown && shown->isVisible())
                        shown->repaint();
                    // Checked again in case the view was deleted during the repaint.
                    if (self)
                        self->loadWaitingRequest();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (WebProfile::isDeleting()) {
        m_waitingRequest = request;
        if (!m_waitingForDeletions) {
            QPointer<WebView> self(this);
            // True while the profile holds the callback, so later requests replace the waiting one
            // without adding another callback.
            m_waitingForDeletions = WebProfile::waitForDeletions([self] {
                if (self)
                    self->loadWaitingRequest();
            });
        }
        return;
    }
    engine().load(request.url(), request.allHTTPHeaderFields());
}

void WebView::loadWaitingRequest()
{
    m_waitingForDeletions = false;
    // Empty when stopLoading came in the meantime; the engine is then not started from here.
    std::optional<URLRequest> request = std::exchange(m_waitingRequest, std::nullopt);
    if (!request)
        return;
    // The engine is started now, whatever else is under way.
    engine();
    // Goes through loadRequest again because the engine's start may itself have begun a noted
    // cookie deletion, and the request must then wait until that ends.
    loadRequest(*request);
}

void WebView::stopLoading()
{
    // A request that has not reached the engine is dropped without a delegate call, as no start
    // was reported for it.
    m_waitingRequest.reset();
    if (m_engine)
        m_engine->stop();
}

QUrl WebView::url() const { return m_engine ? m_engine->url() : QUrl(); }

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

// A new superview can change which background lies beneath a view that is not opaque.
void WebView::didMoveToSuperview() { updatePageBackground(); }

void WebView::updatePageBackground()
{
    QColor color(Qt::white);
    // The walk starts at this view itself and takes the first background with full alpha: one at
    // 0.5 is passed over, and white remains when none is found.
    if (!m_opaque)
        for (const View* view = this; view; view = view->superview())
            if (const ui::Color background = view->backgroundColor(); background.alpha() >= 1.0f) {
                color = background.toQColor();
                break;
            }
    m_pageBackground = color;
    if (m_engine)
        m_engine->setBackgroundColor(color);
}

bool WebView::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return !m_delegate || m_delegate->webViewShouldStartLoadWithRequest(*this, url, type, isMainFrame);
}

bool WebView::shouldSendMainFrameRequest(const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp,
                                         bool revisit)
{
    return !m_delegate
           || m_delegate->webViewShouldSendMainFrameRequest(*this, url, initiator, redirected, startedByApp, revisit);
}

void WebView::layoutSubviews()
{
    if (!m_engine)
        return;
    // With bounds of 320 by 480 and a top inset of 64, the page gets an area of 320 by 416.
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
    // Cleared before the delegate is told, so isLoading() is already false there and a load
    // started from the callback keeps its own state.
    m_loading = false;
    if (!m_delegate)
        return;
    if (succeeded)
        m_delegate->webViewDidFinishLoad(*this);
    else
        m_delegate->webViewDidFailLoadWithError(*this, error);
}

} // namespace platform::web
