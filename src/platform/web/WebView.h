#pragma once

#include "ui/View.h"
#include "web/URLRequest.h"
#include "web/WebEngine.h"
#include "web/WebViewDelegate.h"

#include <QColor>
#include <QMarginsF>

#include <memory>
#include <optional>

class QWebEnginePage;

namespace platform::web {

class WebEnginePage;

// A view that shows one web page on QtWebEngine, in the shared profile (WebProfile).
//
// The delegate hears of each load of the main frame: a start, then a finish or a
// failure. Loads the page starts itself (a link, a redirect, a form) are asked for
// first, through acceptNavigationRequest; then each request of the main frame, with the
// origin that started its navigation. Page pixels are points: the page is zoomed by
// the device scale.
class WebView : public ui::View {
    Q_OBJECT

public:
    // A failed load's errors carry the engine's code; one that got no answer (no
    // connection, a time-out, an answer cut short) has a URL error "connection lost"
    // (net/URLError.h) as its underlying error.
    static inline const QString ErrorDomain = QStringLiteral("MZRWebViewErrorDomain");
    // The failing URL, under the platform's usual key.
    static inline const QString FailingURLErrorKey = QStringLiteral("NSErrorFailingURLKey");
    static constexpr int CancelledErrorCode = -999;
    // The page's process ended before its time (it crashed, or memory ran short): the view
    // shows nothing until it loads again.
    static constexpr int PageProcessEndedErrorCode = WebEnginePage::PageProcessEndedErrorCode;

    explicit WebView(const QRectF& frame = QRectF());
    ~WebView() override;

    // Starts the engine and a page for the next view ahead, so that the first page of a
    // run does not wait for them. The engine's start holds the main thread a while: for a
    // moment with nothing else to do.
    static void prepareEngine();
    // The page made ahead has loaded its blank document: the next view takes it over.
    static bool isEnginePrepared();

    // Not owned; clear it before the delegate goes.
    WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    // While the profile deletes data (WebProfile::deleteAllCookies), the load waits for
    // the end; a later request or a stop replaces a waiting one.
    void loadRequest(const URLRequest& request);
    void stopLoading();
    // From a start to its finish or failure.
    bool isLoading() const { return m_loading; }
    // The page's address at the moment.
    QUrl url() const;

    // Room kept free around the page (under bars): the page and its scroll bars sit
    // inside these margins, in place of a scroll view's content and indicator insets.
    QMarginsF contentInset() const { return m_contentInset; }
    void setContentInset(const QMarginsF& inset);

    // Off, the page's own background is clear and what lies beneath shows through: the
    // background of the nearest view under it that has one.
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque);

    // The engine's page, for reading what it shows (made now if no load has made it).
    QWebEnginePage* page() const;
    // Runs the script in the page; its result is not waited for. Before the first load
    // there is no document and nothing runs.
    void runJavaScript(const QString& script);

protected:
    // Asks the delegate; a subclass may decide itself.
    virtual bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame);
    // Asks the delegate.
    virtual bool shouldSendMainFrameRequest(const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp,
                                            bool revisit);
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    // The engine draws its page above every other surface of the window, so a clear
    // page would show whatever other page lies beneath it rather than the views between
    // them: the page paints the colour that should show through itself.
    void updatePageBackground();
    void loadStarted();
    void loadEnded(bool succeeded, const Error& error);
    void loadWaitingRequest();

    // Made with the first load or the first look at the page.
    WebEnginePage& engine();

    std::unique_ptr<WebEnginePage> m_engine;
    WebViewDelegate* m_delegate = nullptr;
    QColor m_pageBackground = Qt::white;
    QMarginsF m_contentInset;
    bool m_opaque = true;
    bool m_loading = false;
    std::optional<URLRequest> m_waitingRequest;
    bool m_waitingForDeletions = false;
    bool m_waitingForEngine = false;
};

} // namespace platform::web
