/*
 * Answers whether a URL can be opened, opens it, and keeps the preferred text size category for
 * the process. URL calls drop invalid URLs and go to one shared URLOpener, which setURLOpener()
 * replaces; DesktopURLOpener hands the work to the desktop. A change of category is stored and
 * then announced through the NotificationCenter.
 */
#include "ui/Application.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"

#include <QDesktopServices>
#include <QHash>
#include <QProcess>

namespace platform::ui {

namespace {

// The desktop's handlers as the freedesktop MIME database names them.
class DesktopURLOpener : public URLOpener {
public:
    bool canOpenURL(const QUrl& url) override
    {
        const QString scheme = url.scheme().toLower();
        if (scheme.isEmpty() || scheme == QUrl(Application::openSettingsURLString()).scheme())
            return false;
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))
            return true;
        // Each other scheme costs a process start, so its answer is remembered, a negative one
        // too.
        const auto known = m_handlers.constFind(scheme);
        if (known != m_handlers.constEnd())
            return *known;
        QProcess query;
        query.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
        // Blocks the caller for up to two seconds. A timeout, a failed start, a nonzero exit code
        // or empty output each count as no handler.
        const bool hasHandler = query.waitForFinished(2000) && query.exitCode() == 0
            && !query.readAllStandardOutput().trimmed().isEmpty();
        m_handlers.insert(scheme, hasHandler);
        return hasHandler;
    }

    bool openURL(const QUrl& url) override
    {
        if (url.scheme() == QUrl(Application::openSettingsURLString()).scheme()) {
            // There is no settings page of the app on a desktop.
            MZR_LOG(QStringLiteral("No settings page to open"));
            return false;
        }
        return QDesktopServices::openUrl(url);
    }

private:
    QHash<QString, bool> m_handlers;
};

URLOpener& opener() { return SharedInstance<URLOpener>::get(&makeShared<URLOpener, DesktopURLOpener>); }

QString& contentSizeCategory()
{
    static QString category = Application::kContentSizeCategoryLarge;
    return category;
}

} // namespace

QString Application::openSettingsURLString() { return QStringLiteral("app-settings:"); }

bool Application::canOpenURL(const QUrl& url) { return url.isValid() && opener().canOpenURL(url); }

bool Application::openURL(const QUrl& url) { return url.isValid() && opener().openURL(url); }

std::shared_ptr<URLOpener> Application::setURLOpener(std::shared_ptr<URLOpener> replacement)
{
    return SharedInstance<URLOpener>::replace(std::move(replacement));
}

QString Application::preferredContentSizeCategory() { return contentSizeCategory(); }

void Application::setPreferredContentSizeCategory(const QString& category)
{
    // Setting the same category again posts nothing.
    if (category == contentSizeCategory())
        return;
    // Stored before posting, so observers that call preferredContentSizeCategory() read the new
    // value.
    contentSizeCategory() = category;
    NotificationCenter::defaultCenter().post(kContentSizeCategoryDidChangeNotification, nullptr,
                                             {{kContentSizeCategoryNewValueKey, category}});
}

} // namespace platform::ui
