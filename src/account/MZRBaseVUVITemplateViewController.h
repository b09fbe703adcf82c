#pragma once

#include "MZRBaseWebViewController.h"

#include "GVKFloatingAlert.h"
#include "MZRFirstLoadReporting.h"
#include "MZRUserAuthenticationManager.h"

#include <QString>
#include <QSet>
#include <QUrl>

class GVKFloatingAlertsViewController;

// A page of the retailer's web shop shown inside the app. It takes its URL from the
// configuration ("VUVITemplateURLs.<identifier>") unless one is set, sends the app's
// headers and the authentication it asks for (to the shop's own hosts only), loads on
// first appearance and again after a logout or tenant change, shows a failed load as
// the offline alert with a retry, and hands the call-back URLs its page raises to the
// call-back manager. It can present itself modally with a close button.
//
// Subclasses (the cart, the bookseller's edit page, the account pages) override the
// virtual operations below and call the base where they want its behaviour.
class MZRBaseVUVITemplateViewController : public MZRBaseWebViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRBaseVUVITemplateViewController(QObject* parent = nullptr);
    ~MZRBaseVUVITemplateViewController() override;

    // Off, every real (re)load of a page with authentication first deletes the shared
    // cookies, so the shop starts a new session.
    bool keepCookieCache() const { return m_keepCookieCache; }
    void setKeepCookieCache(bool keep) { m_keepCookieCache = keep; }
    // Set by logout and tenant change: the next appearance empties and reloads the page.
    bool mustReloadTemplateOnViewWillAppear() const { return m_mustReloadTemplateOnViewWillAppear; }
    void setMustReloadTemplateOnViewWillAppear(bool must) { m_mustReloadTemplateOnViewWillAppear = must; }

    // The page address as text: the one set, else the configured one for the screen's
    // identifier (read afresh each time). Text, because the scheme is judged as written.
    virtual QString vuviTemplateURLString() const;
    QUrl vuviTemplateURL() const;
    void setVuviTemplateURL(const QUrl& url);
    void setVuviTemplateURLString(const QString& url);

    // A mask of MZRNUTSAuthenticationOption values (1 bearer token, 2 app credentials).
    virtual quint64 supportedAuthenticationOptions() const { return m_supportedAuthenticationOptions; }
    void setSupportedAuthenticationOptions(quint64 options) { m_supportedAuthenticationOptions = options; }

    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }

    // A new request for the page on every call: "http" made "https", the fixed headers
    // and the authentication asked for, both only for the shop's own addresses. Building
    // it changes nothing else (cookies are deleted by a real load only). An override
    // changes the base's request and returns it.
    virtual platform::web::URLRequestPtr vuviTemplateURLRequest() const;
    // Configured text with scheme "http" exactly: every "http:" in it becomes "https:".
    // The local backend's own address in developer builds stays as it is.
    static QString secureURLString(const QString& text);

    // Loads the page when it has not loaded yet or must reload.
    void loadViewContent();
    // Loads a freshly built request (always a load, since the object is new), deleting
    // the shared cookies first where the page asks for authentication without keeping them.
    virtual void reloadTemplate();
    // The page's address is still being made (a guest's cart asked of the server): an
    // appearance meanwhile waits for it instead of loading again.
    virtual bool isPageAddressOnItsWay() const { return false; }

    // Asked with the host of a call-back before it is carried out; the base agrees.
    virtual bool shouldHandleCallBack(const QString& host);
    // Hands the URL to the call-back manager; its outcome reaches didHandleCallbackURL.
    // Call-back URLs are text: their hosts are compared as written.
    void handleVUVICallBackURL(const QString& urlText);
    // After a call-back was carried out; the base does nothing.
    virtual void didHandleCallbackURL(const QString& urlText, const platform::Error& error);
    // A call-back's lists sync (after a login or a purchase on the page) goes on after the
    // call-back was reported: told before that report and at the sync's end. The base does nothing.
    virtual void callbackListsSyncBegan() {}
    virtual void callbackListsSyncEnded() {}

    // The alert of a failed load: offline when no answer came, else the load error; the
    // base's retry reloads the page.
    virtual GVKFloatingAlert floatingAlertForLoadError(const platform::Error& error);
    void presentFloatingAlertError(const platform::Error& error);
    void dismissFloatingAlertError();
    // Clears the shown document; no load, so alerts on the page stay.
    void emptyContents();

    // Shown modally in a navigation controller of its own, with a close button. False,
    // with the page left as it was (the caller's to free), when there is no presenter or
    // it presents another screen already.
    bool presentOnViewController(platform::ui::ViewController* presenter);
    void closePresentedVUVIControllerAction();
    void userLoggedOut();

    // A call-back is carried out only when the shop's own page began its navigation in
    // the main frame: never from a sub-frame, a foreign page or a frame of another origin,
    // never as a call-back address a server redirected to, and a time-out address through
    // a redirect only as the shop's own answer. One that changes the app's state (a login,
    // the lists, the user name) also needs a document the shop reached on its own: one the
    // app loaded, or one a document so reached led to, every address on its way the shop's.
    // A shop page another site sent the page to (a form post, a link, a redirect) may
    // close the page or open another, nothing more. The app's browser for addresses
    // elsewhere only closes.
    bool webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                           platform::web::NavigationType type, bool isMainFrame) override;
    bool webViewShouldSendMainFrameRequest(platform::web::WebView& webView, const QUrl& url, const QUrl& initiator,
                                           bool redirected, bool startedByApp, bool revisit) override;
    void webViewDidFinishLoad(platform::web::WebView& webView) override;
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override;

    // Until the first page has loaded or failed (a cancelled load is no end).
    bool isLoadingFirstContent() const override { return !m_firstLoadEnded; }

    // Loads the page where it must (loadViewContent).
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    bool m_keepCookieCache = false;
    bool m_mustReloadTemplateOnViewWillAppear = false;
    QString m_vuviTemplateURLString;
    quint64 m_supportedAuthenticationOptions = 0;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;
    bool m_firstLoadEnded = false;
    // The main frame's last request while its load runs (what a server's redirect
    // answers for), the origin that began its navigation, and whether the app did.
    QUrl m_mainFrameRequestURL;
    QUrl m_mainFrameInitiator;
    bool m_mainFrameLoadStartedByApp = false;
    // Whether the main frame's document may raise call-backs that change the app's state.
    // Lost as soon as a navigation from elsewhere goes out (the document it brings may
    // come at any moment); won back only when the app's own load of a shop address has
    // finished there (`m_trustedLoadURL`, its address).
    bool m_documentMayChangeState = false;
    QUrl m_trustedLoadURL;
    // The addresses (without fragment) of the documents that held those rights here: a
    // reload or a step in the page's history back to one of them brings that document again.
    QSet<QUrl> m_trustedDocuments;
    void noteMainFrameRequest(const QUrl& url, const QUrl& initiator, bool redirected, bool startedByApp, bool revisit);
    bool mayCarryOut(const QString& urlText, QString* refusal) const;
    void endFirstLoad();
    void carryOutCallback(const QString& urlText);
    void ignoreCallback(const QString& source, const QString& urlText);
};
