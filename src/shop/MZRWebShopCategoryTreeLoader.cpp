#include "MZRWebShopCategoryTreeLoader.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRShopCategory.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoryTreeLoaderDelegate.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include <QJsonObject>

MZRWebShopCategoryTreeLoader::MZRWebShopCategoryTreeLoader(platform::ui::ViewController& screen,
                                                           MZRWebShopCategoryTreeLoaderDelegate& delegate, QObject* parent)
    : QObject(parent), m_screen(&screen), m_delegate(delegate)
{
}

MZRWebShopCategoryTreeLoader::~MZRWebShopCategoryTreeLoader() { stopObserving(); }

void MZRWebShopCategoryTreeLoader::loadCategoryTreeIfNeeded()
{
    if (!MZRShopCategory::rootCategory()) {
        if (m_screen)
            mzr_showActivityIndicator(*m_screen);
        // The outcome arrives as the tree notification (or the set-up's failure at its
        // bootstrap document). A running set-up loads the tree itself. Without a document
        // the request has no address: the set-up is about to start before the first
        // activation; after it, one that failed at its document starts again here.
        if (!MZRBackendService::isSetupRunning()) {
            if (MZRBootstrap::applicationBootstrap())
                MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion({});
            else if (platform::ui::ApplicationLifecycle::shared().isActive())
                MZRBackendService::setupBackend();
        }
    } else {
        removeOfflineAlert();
        // The tree may have come while the screen was away and did not hear it: its
        // loading cover goes with the tree.
        if (m_screen)
            mzr_hideActivityIndicator(*m_screen);
    }
    observe();
}

void MZRWebShopCategoryTreeLoader::observe()
{
    stopObserving();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRCategoryTreeLoadingFinishedNotification, [self = QPointer(this)](const platform::Notification& notification) {
            if (self)
                self->categoryTreeLoadingFinished(notification);
        });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRBackendLoadingFinishedNotification, [self = QPointer(this)](const platform::Notification& notification) {
            if (self)
                self->backendLoadingFinished(notification);
        });
    m_activation = connect(&platform::ui::ApplicationLifecycle::shared(), &platform::ui::ApplicationLifecycle::didBecomeActive,
                           this, [this] { m_delegate.loadUnloadedData(); });
}

void MZRWebShopCategoryTreeLoader::stopObserving()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRCategoryTreeLoadingFinishedNotification);
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRBackendLoadingFinishedNotification);
    disconnect(m_activation);
}

void MZRWebShopCategoryTreeLoader::categoryTreeLoadingFinished(const platform::Notification& notification)
{
    const QVariant results = notification.userInfo.value(MZRNotificationResultsKey);
    const QVariant error = notification.userInfo.value(MZRNotificationErrorKey);
    if (results.isValid() && !results.value<QJsonObject>().isEmpty()) {
        removeOfflineAlert();
        if (m_screen)
            mzr_hideActivityIndicator(*m_screen);
        m_delegate.categoryTreeDidLoad();
    } else if (error.isValid() && !MZRShopCategory::rootCategory()) {
        // With a tree built (a switch to another shop taken back, a refresh) the page stays
        // as it is: the alert's retry would load no tree, so nothing would take it away.
        if (GVKFloatingAlertsViewController* alerts = m_delegate.categoryTreeFloatingAlertsViewController()) {
            const GVKFloatingAlert alert = failureAlert(error.value<platform::Error>());
            // A failure of another kind has an alert of its own: the earlier one goes.
            removeOfflineAlert();
            m_offlineAlertIdentifier = alert.identifier();
            alerts->pushFloatingAlert(alert);
            // Above the page's content.
            if (platform::ui::View* view = alerts->view(); view && view->superview())
                view->superview()->bringSubviewToFront(view);
        }
        m_delegate.categoryTreeDidFailToLoad();
    }
    if (m_screen)
        mzr_hideActivityIndicator(*m_screen);
}

void MZRWebShopCategoryTreeLoader::backendLoadingFinished(const platform::Notification& notification)
{
    // A set-up whose bootstrap document failed never asked for the tree, so no tree notice
    // follows: its failure (the user info holds the error and no tree) is the tree's.
    const auto error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    if (error && error.domain() == kMZRBackendServiceErrorDomain && error.code() == 2 && !MZRShopCategory::rootCategory())
        categoryTreeLoadingFinished(notification);
}

void MZRWebShopCategoryTreeLoader::removeOfflineAlert()
{
    if (m_offlineAlertIdentifier.isEmpty())
        return;
    if (GVKFloatingAlertsViewController* alerts = m_delegate.categoryTreeFloatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(m_offlineAlertIdentifier);
}

GVKFloatingAlert MZRWebShopCategoryTreeLoader::failureAlert(const platform::Error& error)
{
    // With a bootstrap document it loads the tree itself: the full set-up ends at once while
    // the document is fresh. Without one the tree has no address, and the set-up loads the
    // document first; its tree notice, or its failure, ends the indicator. The action ends
    // when the load has started; the indicator the page showed for it goes when the load
    // ends, the alert when the tree's notice says it came.
    return mzr_floatingAlertForLoadError(error, [screen = m_screen](auto completion) {
        if (MZRBootstrap::applicationBootstrap()) {
            MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion([screen](bool, const platform::Error&) {
                if (screen)
                    mzr_hideActivityIndicator(*screen);
            });
        } else {
            MZRBackendService::setupBackend();
        }
        if (completion)
            completion();
    });
}
