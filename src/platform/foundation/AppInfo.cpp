/*
 * Gives access to data bundled as Qt resources: the information table is read once, other texts
 * anew on each call.
 */
#include "foundation/AppInfo.h"

#include "foundation/PropertyList.h"

#include <QFile>

namespace platform {

const QVariantMap& AppInfo::infoDictionary()
{
    // If the value read is not a map, toMap() gives an empty one and lookups return invalid
    // variants.
    static const QVariantMap info = PropertyList::readFile(QStringLiteral(":/Info.plist")).toMap();
    return info;
}

QVariant AppInfo::objectForInfoDictionaryKey(const QString& key) { return infoDictionary().value(key); }

QString AppInfo::resourceText(const QString& name)
{
    QFile file(QStringLiteral(":/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace platform
