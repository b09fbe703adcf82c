#include "MZRShoppingCartViewController.h"

#include "MZRShoppingCartViewController_iPad.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "MZRAlertController.h"
#include "MZRArticleList.h"
#include "MZRArticleListItem.h"
#include "MZRBackendService.h"
#include "MZRConfiguration.h"
#include "MZRNUTSCallBackManager.h"
#include "MZRScreenRegistry.h"
#include "MZRUsageEventReporter.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// The local cart as an anonymous cart is asked for: its articles and amounts.
QString cartContents()
{
    QString contents;
    for (const auto& item : MZRArticleList::defaultShoppingCart().listItems())
        contents += QStringLiteral("%1x%2,").arg(item->hash()).arg(item->amount());
    return contents;
}

} // namespace

MZRShoppingCartViewController::MZRShoppingCartViewController(QObject* parent) : MZRBaseVUVITemplateViewController(parent)
{
}

MZRShoppingCartViewController::~MZRShoppingCartViewController() = default;

void MZRShoppingCartViewController::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRShoppingCartViewController"),
                                     [] { return new MZRShoppingCartViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRShoppingCartViewController_iPad"),
                                     [] { return new MZRShoppingCartViewController_iPad; });
}

void MZRShoppingCartViewController::viewDidLoad()
{
    MZRBaseVUVITemplateViewController::viewDidLoad();
    // Changes only, from now on: the count as it is now is what the first load shows.
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    m_lastContentCount = cart.contentCount();
    connect(&cart, &MZRArticleList::contentCountChanged, this, &MZRShoppingCartViewController::shoppingCartCountChanged);
}

QString MZRShoppingCartViewController::vuviTemplateURLString() const
{
    if (!m_anonymousShoppingCartURL.isEmpty() && !MZRBackendService::isUserAuthenticated())
        return m_anonymousShoppingCartURL;
    return MZRBaseVUVITemplateViewController::vuviTemplateURLString();
}

void MZRShoppingCartViewController::viewWillAppear(bool animated)
{
    if (urlRequest() && !m_pageLoggedIn && MZRBackendService::isUserAuthenticated())
        setMustReloadTemplateOnViewWillAppear(true);
    MZRBaseVUVITemplateViewController::viewWillAppear(animated);
}

void MZRShoppingCartViewController::reloadTemplate()
{
    m_didStartCheckout = false;
    m_pageLoggedIn = MZRBackendService::isUserAuthenticated();
    m_anonymousShoppingCartURL.clear();
    const quint64 generation = ++m_reloadGeneration;
    m_anonymousCartOut = 0;
    if (MZRBackendService::isUserAuthenticated()) {
        MZRBaseVUVITemplateViewController::reloadTemplate();
        return;
    }
    if (isViewLoaded())
        mzr_showActivityIndicator(*this);
    m_anonymousCartOut = generation;
    m_anonymousCartOutContents = cartContents();
    QPointer<MZRShoppingCartViewController> self(this);
    MZRBackendService::setUpAnounymousShoppingCartWithArticles(
        MZRArticleList::defaultShoppingCart().articles(), [self, generation](const QJsonValue& answer, const platform::Error&) {
            if (!self || generation != self->m_reloadGeneration)
                return;
            self->m_anonymousCartOut = 0;
            const QString url = answer.toObject().value(QStringLiteral("url")).toString();
            // The page gets the user's headers: only a shop page of ours may stand in for the cart.
            if (MZRConfiguration::defaultConfiguration().isShopWebPageURL(QUrl(url)))
                self->m_anonymousShoppingCartURL = url;
            else if (!url.isEmpty())
                MZR_LOG_WARNING(QStringLiteral("ignored an anonymous cart on %1").arg(QUrl(url).host()));
            self->MZRBaseVUVITemplateViewController::reloadTemplate();
        });
}

bool MZRShoppingCartViewController::isPageAddressOnItsWay() const
{
    // Each anonymous cart asked is a new cart on the server: one for the same cart is enough.
    return m_anonymousCartOut != 0 && m_anonymousCartOut == m_reloadGeneration && !MZRBackendService::isUserAuthenticated()
           && m_anonymousCartOutContents == cartContents();
}

bool MZRShoppingCartViewController::webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                                                      platform::web::NavigationType type, bool isMainFrame)
{
    if (!m_didStartCheckout) {
        m_didStartCheckout = type == platform::web::NavigationType::FormSubmitted;
        if (m_didStartCheckout)
            MZRUsageEventReporter::logStartCheckoutWithArticelList(MZRArticleList::defaultShoppingCart(), {});
    }
    return MZRBaseVUVITemplateViewController::webViewShouldStartLoadWithRequest(webView, url, type, isMainFrame);
}

bool MZRShoppingCartViewController::shouldHandleCallBack(const QString& host)
{
    // The base asks only for call-backs of the shop's own page in its main frame.
    m_receivedCartUpdateFromVUVICallback = true;
    ++m_callbacksInHandling;
    return MZRBaseVUVITemplateViewController::shouldHandleCallBack(host);
}

void MZRShoppingCartViewController::didHandleCallbackURL(const QString& urlText, const platform::Error& error)
{
    MZRBaseVUVITemplateViewController::didHandleCallbackURL(urlText, error);
    // The call-back's own changes are done: a change from now on comes from outside,
    // also after a call-back that changed nothing.
    if (m_callbacksInHandling > 0 && --m_callbacksInHandling == 0)
        m_receivedCartUpdateFromVUVICallback = false;
    // Read as the call-back manager carried it out: one naming a session time-out page was
    // the time-out, neither a login nor a purchase.
    const QString action = MZRNUTSCallBackManager::effectiveHost(urlText);
    // A login made on the page is the page's own session: its forms stay.
    if (action == MZRNUTSCallBackLoginSuccessfull && error.isNull())
        m_pageLoggedIn = true;
    if (action == MZRNUTSCallBackCheckoutSuccessful) {
        m_didStartCheckout = false;
        m_finishedCheckoutInLastSession = true;
        MZRUsageEventReporter::logPurchaseWithArticelList(MZRArticleList::defaultShoppingCart(), error.isNull(), {});
    }
}

// The lists a login or a purchase on the page syncs are the page's own change too: they
// count as the call-back's until the sync ended.
void MZRShoppingCartViewController::callbackListsSyncBegan()
{
    m_receivedCartUpdateFromVUVICallback = true;
    ++m_callbacksInHandling;
}

void MZRShoppingCartViewController::callbackListsSyncEnded()
{
    if (m_callbacksInHandling > 0 && --m_callbacksInHandling == 0)
        m_receivedCartUpdateFromVUVICallback = false;
}

void MZRShoppingCartViewController::shoppingCartCountChanged(quint64 count)
{
    // Every write of the list announces its count; only a new count is a change.
    if (count == m_lastContentCount)
        return;
    m_lastContentCount = count;
    if (!m_receivedCartUpdateFromVUVICallback)
        setMustReloadTemplateOnViewWillAppear(true);
    if (m_callbacksInHandling == 0)
        m_receivedCartUpdateFromVUVICallback = false;
}

GVKFloatingAlert MZRShoppingCartViewController::floatingAlertForLoadError(const platform::Error& error)
{
    QPointer<MZRShoppingCartViewController> self(this);
    return mzr_floatingAlertForLoadError(
        error, platform::localizedString(QStringLiteral("error_vuvi_shopping_cart")),
        [self](const GVKFloatingAlertAction::Completion& completion) {
            if (self)
                self->reloadTemplate();
            if (completion)
                completion();
        });
}

void MZRShoppingCartViewController::didSelectViewControllerWithPreviousViewController(
    platform::ui::TabBarController& tabBarController, platform::ui::ViewController* previous)
{
    MZRBaseVUVITemplateViewController::didSelectViewControllerWithPreviousViewController(tabBarController, previous);
    const auto* previousScreen = dynamic_cast<const MZRBaseViewControllerProtocol*>(previous);
    if (previousScreen && previousScreen->viewControllerIdentifier() == viewControllerIdentifier()) {
        if (m_didStartCheckout)
            askBeforeReloadingDuringCheckout();
        else
            reloadTemplate();
        return;
    }
    if (m_finishedCheckoutInLastSession) {
        m_finishedCheckoutInLastSession = false;
        reloadTemplate();
    }
}

void MZRShoppingCartViewController::askBeforeReloadingDuringCheckout()
{
    QPointer<MZRShoppingCartViewController> self(this);
    auto alert = MZRAlertController::controllerWithTitle(platform::localizedString(QStringLiteral("shopping_cart_reset_warning_title")),
                                                         platform::localizedString(QStringLiteral("shopping_cart_reset_warning_text")));
    alert->addActionWithTitleWithSyle(
        [self](const QString&) {
            if (self)
                self->reloadTemplate();
        },
        platform::localizedString(QStringLiteral("generic_button_title_ok")), 0);
    alert->addCancelAction();
    alert->showOnViewController(this);
}
