/*
 * Fills a store region from a backend answer by pairing a property table with a fixed set of key
 * rules. The table names the members that can be written, the rules say which backend key feeds
 * each of them, and the base class mapping joins the two.
 */
#include "MZRStoreRegionInfo.h"

const MZRJSONPropertyTable& MZRStoreRegionInfo::jsonPropertyTable()
{
    // Every property has its explicit key; a "regionId" in an answer is not the region's id.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRStoreRegionInfo::m_regionId>(QStringLiteral("regionId"), false),
        mzr_jsonProperty<&MZRStoreRegionInfo::m_countryIdentifier>(QStringLiteral("countryIdentifier"), false),
        mzr_jsonProperty<&MZRStoreRegionInfo::m_name>(QStringLiteral("name"), false),
        mzr_jsonProperty<&MZRStoreRegionInfo::m_numberOfStores>(QStringLiteral("numberOfStores"), false),
    };
    return table;
}

void MZRStoreRegionInfo::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                                MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("regioId"), QStringLiteral("regionId"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("laenderIso"), QStringLiteral("countryIdentifier"));
        // The rule looks redundant but is needed: the table turns off the property's own key, so
        // without it the name would stay unset.
        c.addMappingFromAttributeKeyPath(QStringLiteral("name"), QStringLiteral("name"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("anzahlFilialen"), QStringLiteral("numberOfStores"));
        return c;
    }();
    // Must come before the base class call, which reads the rules from this configuration.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
