#pragma once

#include "MZRJSONMapping.h"

#include <QVariant>
#include <QVariantList>

// A work-to-work recommendation: two works (by `werkId`) and the booksellers behind the
// link. Filled by the mapping only.
class MZRWZWLink : public MZRJSONObject<MZRWZWLink> {
public:
    // Numbers; invalid when unknown.
    const QVariant& werkId1() const { return m_werkId1; }
    const QVariant& werkId2() const { return m_werkId2; }
    // Numbers; empty when the record names none.
    const QVariantList& booksellerIds() const { return m_booksellerIds; }

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QVariant m_werkId1;
    QVariant m_werkId2;
    QVariantList m_booksellerIds;
};
