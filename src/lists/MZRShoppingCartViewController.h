#pragma once

#include "MZRBaseVUVITemplateViewController.h"

#include <QString>

// The cart tab: the shop's cart page. A logged-out customer's local cart first becomes an
// anonymous cart on the server, whose page loads instead of the configured one (only
// when it is a shop page). The first form submission after a load reports the start of
// a checkout, the page's "checkoutSuccessful" a purchase. The page reloads at its next
// appearance after the cart's count changed outside it, when the tab is chosen again
// after a finished checkout, and when the shown tab is chosen again (asking first while
// a checkout runs).
class MZRShoppingCartViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT

public:
    explicit MZRShoppingCartViewController(QObject* parent = nullptr);
    ~MZRShoppingCartViewController() override;

    // Both header groups: the user's token and the app's client headers.
    quint64 supportedAuthenticationOptions() const override { return 3; }

    // Logged out, the anonymous cart's page when one was made for this load.
    QString vuviTemplateURLString() const override;
    void reloadTemplate() override;

    const QString& anonymousShoppingCartURL() const { return m_anonymousShoppingCartURL; }
    bool didStartCheckout() const { return m_didStartCheckout; }
    bool receivedCartUpdateFromVUVICallback() const { return m_receivedCartUpdateFromVUVICallback; }
    bool finishedCheckoutInLastSession() const { return m_finishedCheckoutInLastSession; }

    bool webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                           platform::web::NavigationType type, bool isMainFrame) override;
    bool shouldHandleCallBack(const QString& host) override;
    void didHandleCallbackURL(const QString& urlText, const platform::Error& error) override;
    void callbackListsSyncBegan() override;
    void callbackListsSyncEnded() override;
    GVKFloatingAlert floatingAlertForLoadError(const platform::Error& error) override;

    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;

    // The cart tab, phone and tablet, in the screen registry.
    static void registerTabScreens();
    // A guest's page loaded before a login is loaded again for the user: the login may keep
    // the cart's count, which alone would not mark the page.
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

    bool isPageAddressOnItsWay() const override;

private:
    void shoppingCartCountChanged(quint64 count);
    void askBeforeReloadingDuringCheckout();

    QString m_anonymousShoppingCartURL;
    bool m_didStartCheckout = false;
    // The page shown was loaded for a logged-in user, or the user logged in on it.
    bool m_pageLoggedIn = false;
    bool m_receivedCartUpdateFromVUVICallback = false;
    bool m_finishedCheckoutInLastSession = false;
    // Call-backs handed to the manager whose handling has not ended: their own changes
    // of the cart are not outside changes.
    int m_callbacksInHandling = 0;
    quint64 m_lastContentCount = 0;
    // Drops the anonymous cart's answer of a reload that a later one replaced.
    quint64 m_reloadGeneration = 0;
    // The generation whose anonymous cart is asked of the server, and for what cart: 0 when
    // none is out.
    quint64 m_anonymousCartOut = 0;
    QString m_anonymousCartOutContents;
};
