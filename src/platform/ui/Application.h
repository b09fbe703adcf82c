#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace platform::ui {

// Hands URLs to the programs that handle them.
class URLOpener {
public:
    virtual ~URLOpener() = default;
    // Whether some program on this machine takes URLs of this kind.
    virtual bool canOpenURL(const QUrl& url) = 0;
    // False when nothing took the URL.
    virtual bool openURL(const QUrl& url) = 0;
};

// The application's dealings with the rest of the desktop.
class Application {
public:
    Application() = delete;

    // The URL of the application's own settings page.
    static QString openSettingsURLString();

    static bool canOpenURL(const QUrl& url);
    static bool openURL(const QUrl& url);

    // Tests install their own opener so nothing leaves the process; nullptr brings
    // the desktop's back. Returns the previous one.
    static std::shared_ptr<URLOpener> setURLOpener(std::shared_ptr<URLOpener> opener);

    // --- Text size ----------------------------------------------------------------------
    // A desktop has no system text size: the category stays the platform's usual default
    // unless the app sets another one.
    static inline const QString kContentSizeCategoryLarge = QStringLiteral("UICTContentSizeCategoryL");
    static inline const QString kContentSizeCategoryDidChangeNotification =
        QStringLiteral("UIContentSizeCategoryDidChangeNotification");
    // User-info key of the notification: the new category.
    static inline const QString kContentSizeCategoryNewValueKey = QStringLiteral("UIContentSizeCategoryNewValueKey");

    static QString preferredContentSizeCategory();
    // Posts the change notification (on the default center) when the category differs.
    static void setPreferredContentSizeCategory(const QString& category);
};

} // namespace platform::ui
