#pragma once

#include "MZRManagedObjectLifeCycle.h"
#include "_MZRFilterElement.h"

// One value of a filter group with its hit count, and whether the answer that delivered
// it had it applied.
class MZRFilterElement : public _MZRFilterElement, public MZRManagedObjectLifeCycle<MZRFilterElement> {
public:
    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return jsonPropertyTable(); }
};
