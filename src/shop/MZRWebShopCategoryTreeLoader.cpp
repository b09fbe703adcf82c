#include "MZRWebShopCategoryTreeLoader.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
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
        // The outcome arrives as the tree notification.
        MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion({});
    } else {
        removeOfflineAlert();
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
    m_activation = connect(&platform::ui::ApplicationLifecycle::shared(), &platform::ui::ApplicationLifecycle::didBecomeActive,
                           this, [this] { m_delegate.loadUnloadedData(); });
}

void MZRWebShopCategoryTreeLoader::stopObserving()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRCategoryTreeLoadingFinishedNotification);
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
    } else if (error.isValid()) {
        if (GVKFloatingAlertsViewController* alerts = m_delegate.categoryTreeFloatingAlertsViewController()) {
            const GVKFloatingAlert alert = failureAlert(error.value<platform::Error>());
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

void MZRWebShopCategoryTreeLoader::removeOfflineAlert()
{
    if (m_offlineAlertIdentifier.isEmpty())
        return;
    if (GVKFloatingAlertsViewController* alerts = m_delegate.categoryTreeFloatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(m_offlineAlertIdentifier);
}

GVKFloatingAlert MZRWebShopCategoryTreeLoader::failureAlert(const platform::Error& error)
{
    // Loads the tree itself: the full set-up ends at once while its bootstrap document is
    // fresh. The action ends when the load has started; the indicator the page showed for
    // it goes when the load ends, the alert when the tree's notice says it came.
    return mzr_floatingAlertForLoadError(error, [screen = m_screen](auto completion) {
        MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion([screen](bool, const platform::Error&) {
            if (screen)
                mzr_hideActivityIndicator(*screen);
        });
        if (completion)
            completion();
    });
}
