#pragma once

#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {
class MadeAhead;
}

// What the configuration needs of a loaded bootstrap document. The backend layer
// installs the provider; without one (or without a document) nothing is loaded.
class MZRBootstrapLookup {
public:
    virtual ~MZRBootstrapLookup() = default;
    // The parameter values of the document's sort options, in their order.
    virtual QStringList sortOptionParameterValues() const = 0;
    // The URL of a service key, empty when the document has none.
    virtual QUrl URLForService(const QString& serviceKey) const = 0;
};

// Read-only view of the bundled configuration file "MZR-Configuration".
class MZRConfiguration {
public:
    // The file's root dictionary, read from the bundle once per process (empty when it is
    // missing).
    static QVariantMap readBundleFile();
    // Its reading, to be started beside the launch (platform::MadeAhead::startInTurn).
    static std::shared_ptr<platform::MadeAhead> readBundleFileAhead();

    // Reads the bundled file.
    MZRConfiguration();
    explicit MZRConfiguration(QVariantMap config) : m_config(std::move(config)) {}

    static MZRConfiguration& defaultConfiguration();
    static std::shared_ptr<MZRConfiguration> setDefaultConfiguration(std::shared_ptr<MZRConfiguration> configuration);

    using BootstrapProvider = std::function<const MZRBootstrapLookup*()>;
    static void setBootstrapProvider(BootstrapProvider provider);

    const QVariantMap& config() const { return m_config; }

    // A dot descends into a nested dictionary; an invalid QVariant when absent.
    QVariant objectForKeyPath(const QString& keyPath) const;

    QUrl bootstrapURLForEnvironment(unsigned environment) const;

    // --- trusted service hosts
    // "TrustedServiceHosts": the retailer's domains, each with its subdomains.
    QStringList trustedServiceHosts() const;
    // Whether the URL may be sent the user's password or tokens (and the bootstrap
    // document, which names every service): https to a trusted host. Developer builds
    // also trust http and https to this machine (127.0.0.0/8, ::1, "localhost").
    bool isTrustedServiceURL(const QUrl& url) const;
    // Test programs only: this machine is trusted as in developer builds, so the tests reach
    // the local backend in every build type. The app never sets it.
    static void setLoopbackTrustedForTesting(bool trusted);
    // Whether a shop web page may be sent the app's headers and credentials: https to a
    // trusted host or a subdomain of one. Developer builds (and tests) also admit the
    // local backend at 127.0.0.1 over http, but not the name "localhost": a page that
    // server serves under that name stands for a foreign host.
    bool isShopWebPageURL(const QUrl& url) const;
    // Developer builds and tests: the local backend's own address, which speaks plain http.
    static bool isLocalBackendAddress(const QUrl& url);

    QStringList supportedCountryCodes() const;
    qint64 sortimentArticleBatchSize() const;
    qint64 maxArticleHistoryItems() const;
    qint64 maxReadingSampleHistoryItems() const;
    QStringList defaultTabOrder() const;
    QStringList sortOptions() const;
    bool useFallbackBootstrap() const;
    QUrl vuviTemplateURLForIdentifier(const QString& identifier) const;
    double defaultTimeout() const;

    // Page tracking of a tenant country ("DE", "AT", "CH"): its tracking server, in the
    // local environment the local backend's route; empty for any other country.
    QUrl pageTrackingServerURLForEnvironment(const QString& countryCode, unsigned environment) const;
    // The tracking account of a tenant country; empty for any other country.
    QString pageTrackingAccountIdForCountry(const QString& countryCode) const;
    // The account that takes the traffic of every environment but the live one.
    QString pageTrackingTestAccountId() const;
    // Where usage events go; in the local environment the local backend's route.
    QUrl usageEventURLForEnvironment(unsigned environment) const;

private:
    qint64 integerForKey(const QString& key) const;
    // `path` on the local backend's address, as the local bootstrap URL names it.
    QUrl localBackendURLWithPath(const QString& path) const;

    QVariantMap m_config;
};
