/*
 * Fills a filter value from one entry of a backend answer. The rules translate the backend's
 * German keys into property names, and the property table ties those names to the setters, so a
 * name has to be spelled the same in both places.
 */
#include "MZRFilterElement.h"

const MZRJSONPropertyTable& MZRFilterElement::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonSetterProperty<&MZRFilterElement::setActive>(QStringLiteral("active")),
        mzr_jsonSetterProperty<&MZRFilterElement::setHits>(QStringLiteral("hits")),
        mzr_jsonSetterProperty<&MZRFilterElement::setName>(QStringLiteral("name")),
        mzr_jsonSetterProperty<&MZRFilterElement::setParameterName>(QStringLiteral("parameterName")),
        mzr_jsonSetterProperty<&MZRFilterElement::setParameterValue>(QStringLiteral("parameterValue")),
    };
    return table;
}

void MZRFilterElement::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                              MZRJSONMappingConfiguration& configuration)
{
    // Built once and shared by all elements; each call copies the rules into the caller's
    // configuration before the base class does the mapping, because that step works from the
    // configuration it is handed.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("parameter"), QStringLiteral("parameterName"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("bezeichnung"), QStringLiteral("name"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("aktiv"), QStringLiteral("active"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("anzahlTreffer"), QStringLiteral("hits"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("parameterwert"), QStringLiteral("parameterValue"));
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
