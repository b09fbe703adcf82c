#include "MZRTestDebugSettings.h"

#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"

using platform::UserDefaults;

namespace {

// Stored keys, letter for letter: installed apps already hold values under them.
const QString kBackendEnvironmentKey = QStringLiteral("kMZRBackendEnvironmentPreverencesKey");
const QString kCustomBootstrapURLKey = QStringLiteral("kMZRBackendEnvironmentCustomBootstrapURL");
const QString kFloatingAlertDefinitionKey = QStringLiteral("kMZRFloatingAlertDefinitionPreverencesKey");
const QString kShowMockDataKey = QStringLiteral("kMZRShowMockDataPreverencesKey");

} // namespace

MZRTestDebugSettings& MZRTestDebugSettings::sharedInstance()
{
    return platform::SharedInstance<MZRTestDebugSettings>::get(&platform::makeShared<MZRTestDebugSettings>);
}

std::shared_ptr<MZRTestDebugSettings> MZRTestDebugSettings::setSharedInstance(std::shared_ptr<MZRTestDebugSettings> settings)
{
    return platform::SharedInstance<MZRTestDebugSettings>::replace(std::move(settings));
}

QString MZRTestDebugSettings::nameOfBackendEnvironment(unsigned environment)
{
    switch (environment) {
    case MZRBackendEnvironmentLive: return QStringLiteral("Live");
    case MZRBackendEnvironmentIntegration: return QStringLiteral("Integration");
    case MZRBackendEnvironmentStatic: return QStringLiteral("Static");
    case MZRBackendEnvironmentStaticLive: return QStringLiteral("Static Live");
    case MZRBackendEnvironmentCustom: return QStringLiteral("Custom");
    case MZRBackendEnvironmentLocal: return QStringLiteral("Local");
    default: return {};
    }
}

unsigned MZRTestDebugSettings::backendEnvironment()
{
#ifndef MZR_DEVELOPER_BUILD
    // Only a developer build chooses its backend, and only it can choose again: a choice a
    // developer build stored in the same settings is not this build's.
    return MZRBackendEnvironmentLive;
#else
    if (m_backendEnvironment == 0) {
        const qint64 stored = UserDefaults::standardUserDefaults().integerForKey(kBackendEnvironmentKey);
        // A value no build names (a damaged file, a newer version) would leave every start
        // without a bootstrap address: it is the live backend.
        m_backendEnvironment = stored > 0 && stored <= MZRBackendEnvironmentLocal ? unsigned(stored) : MZRBackendEnvironmentLive;
    }
    return m_backendEnvironment;
#endif
}

void MZRTestDebugSettings::setBackendEnvironment(unsigned environment)
{
    // Against the stored value: an unread cache says 0, which is also Live.
    if (environment == backendEnvironment())
        return;
    m_backendEnvironment = environment;
    UserDefaults::standardUserDefaults().setInteger(kBackendEnvironmentKey, environment);
}

QString MZRTestDebugSettings::customBootstrapURLString() const
{
    return UserDefaults::standardUserDefaults().stringForKey(kCustomBootstrapURLKey);
}

void MZRTestDebugSettings::setCustomBootstrapURLString(const QString& urlString)
{
    UserDefaults::standardUserDefaults().setObject(kCustomBootstrapURLKey,
                                                   urlString.isNull() ? QVariant() : QVariant(urlString));
}

QVariantMap MZRTestDebugSettings::floatingAlertDefinition() const
{
    return UserDefaults::standardUserDefaults().dictionaryForKey(kFloatingAlertDefinitionKey);
}

void MZRTestDebugSettings::setFloatingAlertDefinition(const QVariantMap& definition)
{
    UserDefaults::standardUserDefaults().setObject(kFloatingAlertDefinitionKey,
                                                   definition.isEmpty() ? QVariant() : QVariant(definition));
}

bool MZRTestDebugSettings::showMockMetaData() const
{
    return UserDefaults::standardUserDefaults().boolForKey(kShowMockDataKey);
}

void MZRTestDebugSettings::setShowMockMetaData(bool show)
{
    UserDefaults::standardUserDefaults().setBool(kShowMockDataKey, show);
}
