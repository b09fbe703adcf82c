#include "MZRAppDelegate.h"

#include "MZRAlertController.h"
#include "MZRAppearance.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRListToasts.h"
#include "MZRLoginTableViewController.h"
#include "MZRNavigationBarItems.h"
#include "MZRNotImplemented.h"
#include "MZRToastView.h"
#include "MZRToastViewListToasts.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewController.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/UncaughtExceptionHandler.h"
#include "foundation/UserDefaults.h"
#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

namespace {

MZRAppDelegate*& sharedDelegateSlot()
{
    static MZRAppDelegate* delegate = nullptr;
    return delegate;
}

} // namespace

MZRAppDelegate::MZRAppDelegate(QObject* parent) : QObject(parent)
{
    sharedDelegateSlot() = this;
    MZRBackendService::setPendingAppURLHandler([this]() { handlePendingAppURL(); });
}

MZRAppDelegate::~MZRAppDelegate()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (sharedDelegateSlot() == this) {
        sharedDelegateSlot() = nullptr;
        MZRBackendService::setPendingAppURLHandler({});
    }
}

MZRAppDelegate* MZRAppDelegate::sharedAppDelegate() { return sharedDelegateSlot(); }

bool MZRAppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    // The order is fixed: later steps rely on earlier ones.
    MZRUserSettings::registerDefaultSettings();
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    MZRAppearance::sharedInstance().setupAppearance();
    platform::net::NetworkAccess::installURLCache(5242880, 52428800, QStringLiteral("urlcache"));
    mzr_launchUserTrackingWithApplication(launchOptions);
    platform::setUncaughtExceptionHandler(&MZRAppDelegate::uncaughtExceptionHandler);
    MZRListToasts::setShared(std::make_shared<MZRToastViewListToasts>());
    MZRAlertController::installAsServiceAlertPresenter();
    // The authentication manager's forced login shows the login form.
    MZRLoginTableViewController::installAsLoginFormPresenter();
    // The bar items' cart and heart lead to tabs of the root tab bar, which lives up here.
    MZRViewController::installAsNavigationTarget();

    const QString launchURL = launchOptions.value(UIApplicationLaunchOptionsURLKey).toString();
    if (!launchURL.isEmpty() && schemeOfURL(launchURL) == MZRUtils::appURLScheme())
        m_urlToHandle = launchURL;
    return m_urlToHandle.isEmpty();
}

void MZRAppDelegate::applicationDidBecomeActive()
{
    tellOfLostStoredValues();
    MZRBackendService::setupBackend();
    // The set-up reads the credential after the bootstrap's answer; the secret store's
    // libraries load meanwhile on a worker, now that its first request (with the thread
    // and plugins that takes) is out.
    platform::keychain::Keychain::shared().prepare();
    mzr_startTrackingWithApplication();
    MZRUsageEventReporter::logCustomEvent(QStringLiteral("MZR Active User"));
    // Activations can follow each other without a stay in the background; one
    // registration keeps it at one toast per notification.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, MZRNotImplementedNotification);
    center.addObserver(this, MZRNotImplementedNotification,
                       [this](const platform::Notification& notification) { notImplementedNotificationCaught(notification); });
}

void MZRAppDelegate::tellOfLostStoredValues()
{
    // Once: the damaged file is set aside, so the next start does not find it again.
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (m_toldOfLostStoredValues || !defaults.storedValuesLost())
        return;
    m_toldOfLostStoredValues = true;
    // Lost values of a file whose rest was kept: the other lists are still there.
    const QString message = defaults.lostKeys().isEmpty() ? QStringLiteral("settings_lost_message")
                                                           : QStringLiteral("settings_entries_lost_message");
    const auto alert = MZRAlertController::controllerWithTitle(platform::localizedString(QStringLiteral("settings_lost_title")),
                                                               platform::localizedString(message));
    alert->addOKAction();
    alert->showOnViewController(m_window ? m_window->rootViewController() : nullptr);
}

void MZRAppDelegate::applicationDidEnterBackground() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MZRAppDelegate::applicationWillTerminate()
{
    platform::UserDefaults::standardUserDefaults().saveNow();
}

bool MZRAppDelegate::settingsSavedAtTermination()
{
    // A failure has already been logged by the settings.
    return platform::UserDefaults::standardUserDefaults().synchronize();
}

bool MZRAppDelegate::openURL(const QString& url, const QString& sourceApplication, const QVariant& annotation)
{
    if (mzr_trackingApplicationOpenURL(url, sourceApplication, annotation))
        return true;
    if (schemeOfURL(url) != MZRUtils::appURLScheme())
        return false;
    // A URL handed over while the set-up runs, or before one brought the bootstrap, waits
    // for its end as a launch URL does: shown before, the tenant's arrival would pop it.
    if (MZRBackendService::isSetupRunning() || !MZRBootstrap::applicationBootstrap()) {
        // Refused now as it would be then, and without taking a waiting URL's place.
        if (!acceptsAppURL(url))
            return false;
        m_urlToHandle = url;
        MZRBackendService::setupBackend();
        return true;
    }
    return mzr_handleAppURL(url);
}

void MZRAppDelegate::handlePendingAppURL()
{
    if (m_urlToHandle.isEmpty())
        return;
    const QString url = m_urlToHandle;
    mzr_handleAppURL(url);
    m_urlToHandle.clear();
}

void MZRAppDelegate::notImplementedNotificationCaught(const platform::Notification& notification)
{
    const QString title = notification.userInfo.value(QStringLiteral("title")).toString();
    MZRToastView::presentToastWithTitle(QStringLiteral("%1: Funktion in dieser Version noch nicht verfügbar").arg(title), 1.0);
}

void MZRAppDelegate::uncaughtExceptionHandler(const QString& description, const QStringList& callStackSymbols)
{
    MZR_LOG(QStringLiteral("CRASH: %1").arg(description));
    MZR_LOG(QStringLiteral("Stack Trace: %1").arg(callStackSymbols.join(QLatin1Char('\n'))));
}

bool MZRAppDelegate::mzr_launchUserTrackingWithApplication(const QVariantMap&) { return true; }

void MZRAppDelegate::mzr_startTrackingWithApplication() {}

bool MZRAppDelegate::mzr_trackingApplicationOpenURL(const QString&, const QString&, const QVariant&) { return false; }
