/*
 * Supplies what the model tests share: records from sample files, settings from a text, and two
 * guards that replace global model state for the length of a scope. Each guard keeps what the
 * setters hand back and restores it in its destructor, so nested guards must end in reverse order.
 * Problems with a file or text are reported as non-fatal failures, and a value is still returned.
 */
#include "ModelTestSupport.h"

#include "MZRBootstrapSettings.h"
#include "MZRJSONReader.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace modeltest {

QJsonValue fixture(const QString& fileName)
{
    // The path is joined by literal concatenation, so the macro must be defined as a string
    // literal.
    QFile file(QStringLiteral(MZR_SAMPLE_DATA_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read fixture " << fileName.toStdString();
        return {};
    }
    // Read as the app reads backend answers.
    QJsonParseError error;
    // The placeholder is replaced in the raw bytes before parsing, so it works at any depth of the
    // document.
    const QJsonValue value = MZRJSONReader::valueWithData(file.readAll().replace("{{base}}", kFixtureBaseURL), &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << "fixture " << fileName.toStdString() << ": " << error.errorString().toStdString();
    return value;
}

QJsonObject fixtureObject(const QString& fileName) { return fixture(fileName).toObject(); }

QJsonArray fixtureArray(const QString& fileName) { return fixture(fileName).toArray(); }

QJsonObject articleRecord(const QString& fileName, qint64 artikelId)
{
    // The first match wins. A record without a numeric "artikelId" reads as 0, so 0 is no useful
    // id to ask for.
    for (const QJsonValue& record : fixtureArray(fileName))
        if (record.toObject().value(QLatin1String("artikelId")).toInteger() == artikelId)
            return record.toObject();
    ADD_FAILURE() << "no article " << artikelId << " in " << fileName.toStdString();
    return {};
}

ModelEnvironment::ModelEnvironment(const QString& country, QHash<QString, QString> texts) : m_country(country)
{
    // The lambda reads the member at each call, so a later setCountry takes effect. It holds this,
    // so the object must stay where it is until the destructor has restored the old provider.
    m_previousCountry = MZRModelEnvironment::setCurrentMandantCountryProvider([this] { return m_country; });
    m_previousColors = MZRModelEnvironment::setColorProvider(nullptr);
    m_previousFonts = MZRModelEnvironment::setFontProvider(nullptr);
    m_previousSortOptions = MZRModelEnvironment::setBootstrapSortOptionsProvider(nullptr);
    m_previousSettings = MZRModelEnvironment::setApplicationSettingsProvider([this] { return m_settings; });
    m_previousTexts
        = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(std::move(texts)));
}

ModelEnvironment::~ModelEnvironment()
{
    MZRModelEnvironment::setCurrentMandantCountryProvider(m_previousCountry);
    MZRModelEnvironment::setColorProvider(m_previousColors);
    MZRModelEnvironment::setFontProvider(m_previousFonts);
    MZRModelEnvironment::setBootstrapSortOptionsProvider(m_previousSortOptions);
    MZRModelEnvironment::setApplicationSettingsProvider(m_previousSettings);
    platform::LocalizedStrings::setMainBundle(m_previousTexts);
}

std::shared_ptr<MZRBootstrapSettings> bootstrapSettings(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << "settings: " << error.errorString().toStdString();
    return MZRBootstrapSettings::mzr_objectWithJSONDictionary(document.object());
}

ObjectStore::ObjectStore()
{
    m_previous = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
    // Runs after the swap, so that the new controller is set up and not the previous one.
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
}

ObjectStore::~ObjectStore() { MZRCoreDataController::setDefaultController(m_previous); }

platform::store::ManagedObjectContext& ObjectStore::context() const
{
    // Looks up the current default controller, so while a second store is alive both give that
    // one's context.
    return *MZRCoreDataController::defaultController().defaultManagedObjectContext();
}

} // namespace modeltest
