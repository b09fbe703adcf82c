#pragma once

#include "MZRModelEnvironment.h"

#include "foundation/LocalizedStrings.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

namespace modeltest {

// A fixture of the local backend, parsed; fails the test when it cannot be read.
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

private:
    QString m_country;
    MZRModelEnvironment::CountryProvider m_previousCountry;
    MZRModelEnvironment::ColorProvider m_previousColors;
    MZRModelEnvironment::FontProvider m_previousFonts;
    MZRModelEnvironment::SortOptionsProvider m_previousSortOptions;
    std::shared_ptr<platform::LocalizedStrings> m_previousTexts;
};

} // namespace modeltest
