#pragma once

#include "MZRManagedObjectLifeCycle.h"
#include "_MZRFilter.h"

#include <QJsonValue>

// "parameter" of the category filter group.
extern const QString MZRCategoryFilterParameterName; // "KATEGORIEN"
// Prefix of the parameters of category filter groups.
extern const QString kMZRCategoryFilterPrefix; // "filterKATEGORIEN_"
// A filter option meaning that a group restricts nothing.
extern const QString MZRFilterOptionAny; // "any"

// One filter group of an article-list answer ("asn"): its values applied to the answer
// first, then the others, each in the backend's order.
class MZRFilter : public _MZRFilter, public MZRManagedObjectLifeCycle<MZRFilter> {
public:
    // New filters in the context for the accepted groups of "gruppen", in order. Groups
    // on the bootstrap settings' default blacklist (by their raw "parameter") are skipped,
    // and category groups too unless `includeCategories`. Empty without "gruppen".
    static std::vector<std::shared_ptr<MZRFilter>> parseFiltersJSON(const QJsonValue& filtersJSON,
                                                                   platform::store::ManagedObjectContext& context,
                                                                   bool includeCategories);

    std::vector<std::shared_ptr<MZRFilterElement>> activeElements() const;

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return jsonPropertyTable(); }
};
