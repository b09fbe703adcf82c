#pragma once

#include "MZRCoreDataController.h"
#include "MZRModelEnvironment.h"

#include "foundation/LocalizedStrings.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

namespace modeltest {

// The address the fixtures' "{{base}}" stands for here, as the local backend fills in its own.
inline constexpr const char* kFixtureBaseURL = "http://127.0.0.1:8642";

// A fixture of the local backend, parsed with kFixtureBaseURL in place of "{{base}}"; fails
// the test when it cannot be read.
QJsonValue fixture(const QString& fileName);
QJsonObject fixtureObject(const QString& fileName);
QJsonArray fixtureArray(const QString& fileName);
// The record of `fileName` (an array of article records) with that "artikelId".
QJsonObject articleRecord(const QString& fileName, qint64 artikelId);

// The model's providers and texts for one test; the previous ones come back after.
class ModelEnvironment {
public:
    explicit ModelEnvironment(const QString& country = {}, QHash<QString, QString> texts = {});
    ~ModelEnvironment();
    ModelEnvironment(const ModelEnvironment&) = delete;
    ModelEnvironment& operator=(const ModelEnvironment&) = delete;

    void setCountry(const QString& country) { m_country = country; }
    // The bootstrap "settings" the model sees; none by default.
    void setApplicationSettings(std::shared_ptr<MZRBootstrapSettings> settings) { m_settings = std::move(settings); }

private:
    QString m_country;
    std::shared_ptr<MZRBootstrapSettings> m_settings;
    MZRModelEnvironment::ApplicationSettingsProvider m_previousSettings;
    MZRModelEnvironment::CountryProvider m_previousCountry;
    MZRModelEnvironment::ColorProvider m_previousColors;
    MZRModelEnvironment::FontProvider m_previousFonts;
    MZRModelEnvironment::SortOptionsProvider m_previousSortOptions;
    std::shared_ptr<platform::LocalizedStrings> m_previousTexts;
};

// Bootstrap "settings" from a JSON text.
std::shared_ptr<MZRBootstrapSettings> bootstrapSettings(const QByteArray& json);

// A fresh, set-up object store for one test; the previous one comes back after.
class ObjectStore {
public:
    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    platform::store::ManagedObjectContext& context() const;

private:
    std::shared_ptr<MZRCoreDataController> m_previous;
};

} // namespace modeltest
