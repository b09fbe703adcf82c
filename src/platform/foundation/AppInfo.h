#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The application's information table (":/Info.plist", made at build time) and the
// "githash" resource: display name, version, build number, URL types.
class AppInfo {
public:
    static const QVariantMap& infoDictionary();
    static QVariant objectForInfoDictionaryKey(const QString& key);
    // The text of the bundled resource `name` (":/<name>"), empty when absent.
    static QString resourceText(const QString& name);
};

} // namespace platform
