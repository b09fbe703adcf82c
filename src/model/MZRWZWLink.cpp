/*
 * Fills a work-to-work link from a JSON record. The property table ties property names to members;
 * the update method first adds a rule that turns `bhIds` into the bookseller list, then lets the
 * base mapping do the work with the extended configuration.
 */
#include "MZRWZWLink.h"

namespace {
const QString kBooksellerIdsKey = QStringLiteral("booksellerIds");
}

const MZRJSONPropertyTable& MZRWZWLink::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRWZWLink::m_werkId1>(QStringLiteral("werkId1")),
        mzr_jsonProperty<&MZRWZWLink::m_werkId2>(QStringLiteral("werkId2")),
        mzr_jsonProperty<&MZRWZWLink::m_booksellerIds>(kBooksellerIdsKey),
    };
    return table;
}

void MZRWZWLink::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                        MZRJSONMappingConfiguration& configuration)
{
    // Built on the first call and reused after that, so the rule must not depend on a particular
    // object.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        // Only numbers are bookseller ids; other elements are left out.
        c.addMappingFromAttributeKeyPath(
            QStringLiteral("bhIds"), kBooksellerIdsKey,
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
                if (!value.isArray())
                    return mzr_JSONNull();
                QVariantList ids;
                for (const QJsonValue& id : value.toArray()) {
                    if (id.isDouble())
                        ids.append(mzr_number::fromJSON(id));
                }
                // An array holding "7", 12 and 15 gives 12 and 15; one without numbers gives JSON
                // null, just as a non-array does.
                return ids.isEmpty() ? mzr_JSONNull() : QVariant(ids);
            });
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
