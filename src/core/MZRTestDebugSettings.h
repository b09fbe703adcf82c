#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// Backend environments, as the developer tab numbers and names them.
enum MZRBackendEnvironment : unsigned {
    MZRBackendEnvironmentLive = 0,
    MZRBackendEnvironmentIntegration = 1,
    MZRBackendEnvironmentStatic = 2,
    MZRBackendEnvironmentStaticLive = 3,
    MZRBackendEnvironmentCustom = 4,
    // The local backend of tools/sample-backend, for development and tests.
    MZRBackendEnvironmentLocal = 5,
};

// The developer settings: the backend environment, a custom bootstrap URL, the stored
// floating-alert demo and the developer switches. Exists before the first backend call.
class MZRTestDebugSettings {
public:
    static MZRTestDebugSettings& sharedInstance();
    // For tests: a fresh object (as after a new launch), or the one given.
    static std::shared_ptr<MZRTestDebugSettings> setSharedInstance(std::shared_ptr<MZRTestDebugSettings> settings);

    static QString nameOfBackendEnvironment(unsigned environment);

    unsigned backendEnvironment();
    void setBackendEnvironment(unsigned environment);

    QString customBootstrapURLString() const;
    void setCustomBootstrapURLString(const QString& urlString);

    QVariantMap floatingAlertDefinition() const;
    void setFloatingAlertDefinition(const QVariantMap& definition);

    bool showMockMetaData() const;
    void setShowMockMetaData(bool show);

    // Memory only: both start off at every launch.
    bool useShortLivedTokens() const { return m_useShortLivedTokens; }
    void setUseShortLivedTokens(bool use) { m_useShortLivedTokens = use; }
    bool promptNUTSURLs() const { return m_promptNUTSURLs; }
    void setPromptNUTSURLs(bool prompt) { m_promptNUTSURLs = prompt; }

    // Memory only: the port the local backend listens on (0: as configured).
    int localBackendPort() const { return m_localBackendPort; }
    void setLocalBackendPort(int port) { m_localBackendPort = port; }

private:
    unsigned m_backendEnvironment = 0;
    bool m_useShortLivedTokens = false;
    bool m_promptNUTSURLs = false;
    int m_localBackendPort = 0;
};
