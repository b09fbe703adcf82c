#include "MZRUtils.h"

#include "foundation/AppInfo.h"
#include "foundation/Device.h"

#include <QSysInfo>
#include <QVariantList>
#include <QVariantMap>

using platform::AppInfo;

namespace {
QString& webViewAgentSlot()
{
    static QString agent;
    return agent;
}
} // namespace

bool MZRUtils::isDeviceiPad() { return platform::Device::isPad(); }

QString MZRUtils::appName() { return AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString(); }

QString MZRUtils::appVersion()
{
    return AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
}

QString MZRUtils::appBuild()
{
    const QStringList lines = AppInfo::resourceText(QStringLiteral("githash")).split(u'\n');
    const QString first = lines.value(0).trimmed();
    const QString second = lines.value(1).trimmed();
    return QStringLiteral("%1 - %2").arg(first, second);
}

QString MZRUtils::appVersionString()
{
    return QStringLiteral("%1 Version: %2 (%3)").arg(appName(), appVersion(), appBuild());
}

QString MZRUtils::appURLScheme()
{
    const QVariantList types = AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleURLTypes")).toList();
    const QVariantList schemes = types.value(0).toMap().value(QStringLiteral("CFBundleURLSchemes")).toList();
    return schemes.value(0).toString();
}

QString MZRUtils::userAgent()
{
    const QString executable = AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable")).toString();
    return QStringLiteral("%1/%2 (%3; Qt %4; Scale/%5)")
        .arg(executable, appVersion(), QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()))
        .arg(platform::Device::scale(), 0, 'f', 2);
}

QString MZRUtils::webViewUserAgent()
{
    if (!webViewAgentSlot().isEmpty())
        return webViewAgentSlot();
    // What the bundled web engine announces; asking the engine itself would start it at launch.
    return QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "QtWebEngine/%1 Chrome/102.0.5005.177 Safari/537.36")
        .arg(QString::fromLatin1(qVersion()));
}

void MZRUtils::setWebViewUserAgent(const QString& userAgent) { webViewAgentSlot() = userAgent; }
