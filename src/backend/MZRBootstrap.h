#pragma once

#include "MZRJSONMapping.h"

#include "foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class MZRBootstrapSettings;
class MZRMandant;

inline const QString kMZRAllMandantURLKey = QStringLiteral("####");
inline const QString kMZRBootstrapLastFetchDatePreverencesKey = QStringLiteral("bootstrapLastFetchDate");
// Where the cached document came from: a cache of another backend (a local backend on
// another port, say) names services that are not there.
inline const QString kMZRBootstrapSourceURLPreferencesKey = QStringLiteral("bootstrapSourceURL");
inline const QString kMZRErrorDomain = QStringLiteral("kMZRErrorDomain");

// The bootstrap document: the URL of every REST service (for all tenants and per
// tenant), the tenants, and the application settings. One is current per process; its
// raw document is cached in a file and refetched once a day.
class MZRBootstrap : public MZRJSONObject<MZRBootstrap> {
public:
    // How a load ended: 0 the document in memory is fresh, 1 read from the cache file,
    // 2 fetched (or its fetch failed). A cache file that cannot be read is deleted and the
    // document fetched in the same load, so a damaged file never outlives one start.
    using LoadCompletion = std::function<void(int state, const platform::Error& error)>;

    static std::shared_ptr<MZRBootstrap> applicationBootstrap();
    static void setApplicationBootstrap(std::shared_ptr<MZRBootstrap> bootstrap);
    static void loadApplicationBootstrapCompletion(LoadCompletion completion);

    static QDateTime lastBootstrapUpdate();
    static void setLastBootstrapUpdate(const QDateTime& date);
    static void resetBootstrap();
    // No fetch date, one a day or more away either way, no cache file, or a cache fetched
    // from another bootstrap URL than the current environment's.
    static bool shouldReinitialize();
    static QString bootstrapFilePath();
    static bool hasFilesystemBootstrap();
    static std::shared_ptr<MZRBootstrap> loadBootstrapFromFileSystemWithError(platform::Error* error);
    // Deletes the cache files of every version, then writes this one.
    static void storeRawBootstrapToFileSystem(const QJsonObject& document);

    // Wires the configuration's and the model's questions about the loaded document
    // (sort options, service URLs, settings, the tenant's country) to the current one.
    static void installLookups();

    // The tenant-independent link first, then the current tenant's; empty when none.
    QUrl URLForService(const QString& serviceKey) const;
    // The same with the given tenant's links in place of the current tenant's.
    QUrl URLForService(const QString& serviceKey, const std::shared_ptr<MZRMandant>& mandant) const;
    bool isServiceURLAvailable(const QString& serviceKey) const;

    const std::vector<std::shared_ptr<MZRMandant>>& availableMandants() const { return m_availableMandants; }
    std::shared_ptr<MZRBootstrapSettings> applicationSettings() const { return m_applicationSettings; }
    // Set by the inspiration load after the bootstrap; not part of the document. The daily
    // fetch hands them on to the new document.
    const QVariantList& inspirationConfigurations() const { return m_inspirationConfigurations; }
    void setInspirationConfigurations(const QVariantList& configurations) { m_inspirationConfigurations = configurations; }
    const QHash<QString, QList<QPair<QString, QString>>>& serviceUrls() const { return m_serviceUrls; }

    static QList<QPair<QString, QString>> convertServiceLinks(const QJsonArray& links);

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    std::vector<std::shared_ptr<MZRMandant>> m_availableMandants;
    std::shared_ptr<MZRBootstrapSettings> m_applicationSettings;
    QVariantList m_inspirationConfigurations;
    QHash<QString, QList<QPair<QString, QString>>> m_serviceUrls;
};
