#pragma once

#include "MZRJSONMapping.h"

#include <QString>
#include <QVariant>

// A region of the store locator and the number of stores in it. Not archived.
class MZRStoreRegionInfo : public MZRJSONObject<MZRStoreRegionInfo> {
public:
    // Numbers; invalid when unknown.
    const QVariant& regionId() const { return m_regionId; }
    void setRegionId(const QVariant& regionId) { m_regionId = regionId; }
    // The number as the services take it; empty (refused by them) when there is none.
    QString regionIdText() const { return mzr_number::integerText(m_regionId); }
    const QString& countryIdentifier() const { return m_countryIdentifier; }
    void setCountryIdentifier(const QString& country) { m_countryIdentifier = country; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QVariant& numberOfStores() const { return m_numberOfStores; }
    void setNumberOfStores(const QVariant& number) { m_numberOfStores = number; }

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QVariant m_regionId;
    QString m_countryIdentifier;
    QString m_name;
    QVariant m_numberOfStores;
};
