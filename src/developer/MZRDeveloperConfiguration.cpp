/*
 * Loads the developer property list from the application's resources and hands out single values
 * by key. The account getters return the stored strings, while both URL getters go through
 * testURL(), which chooses by the backend environment in the debug settings. A missing key gives
 * an empty string or an empty URL, not an error.
 */
#include "MZRDeveloperConfiguration.h"

#include "MZRConfiguration.h"
#include "MZRTestDebugSettings.h"

#include "foundation/PropertyList.h"

const QVariantMap& MZRDeveloperConfiguration::entries()
{
    // Read on the first call and kept until the process ends, so returned references stay valid.
    static const QVariantMap entries =
        platform::PropertyList::readFile(QStringLiteral(":/MZR-DeveloperConfiguration.plist")).toMap();
    return entries;
}

QString MZRDeveloperConfiguration::testUserName() { return entries().value(QStringLiteral("OAuthTestUserName")).toString(); }

QString MZRDeveloperConfiguration::testPassword() { return entries().value(QStringLiteral("OAuthTestPassword")).toString(); }

QUrl MZRDeveloperConfiguration::testTokenExpiredURL() { return testURL(QStringLiteral("OAuthTestTokenExpiredURL")); }

QUrl MZRDeveloperConfiguration::testRequestURL() { return testURL(QStringLiteral("OAuthTestRequestURL")); }

QUrl MZRDeveloperConfiguration::testURL(const QString& key)
{
    if (MZRTestDebugSettings::sharedInstance().backendEnvironment() == MZRBackendEnvironmentLocal) {
        QUrl url = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(MZRBackendEnvironmentLocal);
        // "OAuthTestRequestURL" becomes the key "OAuthTestRequestURLPath_Local".
        const QString path = entries().value(key + QStringLiteral("Path_Local")).toString();
        if (url.isEmpty() || path.isEmpty())
            return {};
        url.setPath(path);
        url.setQuery(QString());
        return url;
    }
    return QUrl(entries().value(key).toString(), QUrl::StrictMode);
}
