#pragma once

#include "foundation/NotificationCenter.h"
#include "ui/Window.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class MZRNavigationController;

// App URLs: the type (host), the query key and its one action.
inline const QString MZRURLResourceTypeArticle = QStringLiteral("article");
inline const QString MZRURLResourceTypeCategory = QStringLiteral("category");
inline const QString MZRURLResourceTypeBookseller = QStringLiteral("bookseller");
inline const QString MZRURLParameterKeyAction = QStringLiteral("action");
inline const QString MZRURLActionTypeShow = QStringLiteral("show");

// Launch options: the URL that started the app.
inline const QString UIApplicationLaunchOptionsURLKey = QStringLiteral("UIApplicationLaunchOptionsURLKey");

// The application delegate: installs the foundation at launch in its fixed order,
// starts the backend set-up on every activation, and takes app URLs, holding a launch
// URL back until a set-up has loaded the bootstrap document.
class MZRAppDelegate : public QObject {
    Q_OBJECT

public:
    // The new delegate becomes the shared one.
    explicit MZRAppDelegate(QObject* parent = nullptr);
    ~MZRAppDelegate() override;

    static MZRAppDelegate* sharedAppDelegate();

    platform::ui::Window* window() const { return m_window.data(); }
    void setWindow(platform::ui::Window* window) { m_window = window; }

    // A launch URL of the own scheme, waiting for the end of a backend set-up. URLs are
    // kept as text: scheme and type compare case-sensitively, which a parsed URL would
    // not allow.
    QString urlToHandle() const { return m_urlToHandle; }
    void setUrlToHandle(const QString& url) { m_urlToHandle = url; }

    // False when a launch URL was kept for later.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillResignActive() {}
    void applicationWillEnterForeground() {}
    // Hands the settings to the save queue while Qt still lives (after main returns, dates
    // would be written empty); the disk's time passes while the process tears down.
    void applicationWillTerminate();
    // Waits for the settings handed over at termination, and for any later change; false
    // when they could not be saved, and the process then ends with a failure status.
    bool settingsSavedAtTermination();
    // Whether the URL was handled.
    bool openURL(const QString& url, const QString& sourceApplication = {}, const QVariant& annotation = {});

    void notImplementedNotificationCaught(const platform::Notification& notification);
    static void uncaughtExceptionHandler(const QString& description, const QStringList& callStackSymbols);

    // Tracking hooks; no tracking service stands behind them.
    bool mzr_launchUserTrackingWithApplication(const QVariantMap& launchOptions);
    void mzr_startTrackingWithApplication();
    bool mzr_trackingApplicationOpenURL(const QString& url, const QString& sourceApplication, const QVariant& annotation);

    // --- App URLs: <scheme>://<article|category|bookseller>/<id>?action=show --------
    // True when the URL named a known type, an id and the action "show", and its
    // target was opened on the inspiration tab.
    bool mzr_handleAppURL(const QString& url);
    // Category links always open in the display of this shop type.
    static constexpr int kCategoryURLShopType = 6;
    bool mzr_handleArticleURL(const QString& url);
    bool mzr_handleCategoryURL(const QString& url);
    bool mzr_handleBooksellerURL(const QString& url);
    // The second path component; empty when there is none.
    QString mzr_resourceIdFromURL(const QString& url) const;
    // The scheme and the host as written.
    static QString schemeOfURL(const QString& url);
    static QString hostOfURL(const QString& url);
    MZRNavigationController* mzr_inspirationNavigationController();
    void mzr_showArticleWithId(const QString& articleId);
    void mzr_showCategoryWithId(const QString& categoryId);
    void mzr_showBooksellerWithId(const QString& booksellerId);

    // What mzr_handleAppURL() would answer, without opening anything.
    bool acceptsAppURL(const QString& url);

private:
    // An id that is no plain decimal number counts as missing where `needsPlainNumber`.
    bool handleResourceURL(const QString& url, void (MZRAppDelegate::*show)(const QString&), bool needsPlainNumber);
    void handlePendingAppURL();
    // An alert at the first activation when the stored lists could not be read.
    void tellOfLostStoredValues();

    QPointer<platform::ui::Window> m_window;
    QString m_urlToHandle;
    bool m_toldOfLostStoredValues = false;
    bool m_onlyCheckingAppURL = false;
};
