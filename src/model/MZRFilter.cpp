/*
 * Turns the filter groups of a JSON answer into MZRFilter objects in a managed object context.
 * parseFiltersJSON picks the groups to keep; mzr_updatePropertiesWithJSONDictionary maps a group's
 * own fields and creates an MZRFilterElement for the entries of its element lists, tying each to
 * the filter with setFilter. activeElements then selects by the active value held on the elements.
 */
#include "MZRFilter.h"

#include "MZRBootstrapSettings.h"
#include "MZRFilterElement.h"
#include "MZRModelEnvironment.h"

#include <QJsonArray>

const QString MZRCategoryFilterParameterName = QStringLiteral("KATEGORIEN");
const QString kMZRCategoryFilterPrefix = QStringLiteral("filterKATEGORIEN_");
const QString MZRFilterOptionAny = QStringLiteral("any");

namespace {

const QString kParameterKey = QStringLiteral("parameter");

// A value that is not an array counts as an empty list, and entries that are not text are passed
// over.
bool listContains(const QJsonValue& list, const QString& name)
{
    for (const QJsonValue& entry : list.toArray())
        if (entry.isString() && entry.toString() == name)
            return true;
    return false;
}

} // namespace

std::vector<std::shared_ptr<MZRFilter>> MZRFilter::parseFiltersJSON(const QJsonValue& filtersJSON,
                                                                     platform::store::ManagedObjectContext& context,
                                                                     bool includeCategories)
{
    const auto settings = MZRModelEnvironment::applicationSettings();
    // Without settings the blacklist is a null value, in which listContains finds nothing, so no
    // group is dropped for it.
    const QJsonValue blacklist = settings ? settings->defaultFilterBlacklist() : QJsonValue();
    std::vector<std::shared_ptr<MZRFilter>> filters;
    for (const QJsonValue& group : filtersJSON.toObject().value(QLatin1String("gruppen")).toArray()) {
        if (!group.isObject())
            continue;
        const QString parameter = group.toObject().value(kParameterKey).toString();
        // The category test looks at the start of the name: "filterKATEGORIEN_7" is dropped unless
        // categories are wanted, while plain "KATEGORIEN" does not match the prefix and stays.
        if (listContains(blacklist, parameter) || (!includeCategories && parameter.startsWith(kMZRCategoryFilterPrefix)))
            continue;
        if (auto filter = mzr_objectWithJSONDictionaryInManagedObjectContext(group.toObject(), context))
            filters.push_back(std::move(filter));
    }
    return filters;
}

std::vector<std::shared_ptr<MZRFilterElement>> MZRFilter::activeElements() const
{
    std::vector<std::shared_ptr<MZRFilterElement>> result;
    for (auto& element : elements())
        if (element->activeValue())
            result.push_back(std::move(element));
    // Holds shared pointers to the elements themselves, in the order elements() gave them, so a
    // change made through this list changes the filter's elements.
    return result;
}

const MZRJSONPropertyTable& MZRFilter::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonSetterProperty<&MZRFilter::setName>(QStringLiteral("name")),
        mzr_jsonSetterProperty<&MZRFilter::setParameterName>(QStringLiteral("parameterName")),
    };
    return table;
}

void MZRFilter::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                       MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        // Only the price group is renamed, from "PREIS" to "P2". For other parameters the block
        // returns an empty variant and so supplies no name of its own.
        c.addMappingFromAttributeKeyPath(
            kParameterKey, QStringLiteral("parameterName"),
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
                if (value.isString() && value.toString() == QLatin1String("PREIS"))
                    return QStringLiteral("P2");
                return {};
            });
        c.addMappingFromAttributeKeyPath(QStringLiteral("bezeichnung"), QStringLiteral("name"));
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);

    // Elements are created in the filter's own context, so a filter without one gets its
    // attributes mapped but no elements.
    if (auto* context = managedObjectContext()) {
        const auto self = std::static_pointer_cast<MZRFilter>(shared_from_this());
        auto addElements = [&](const QString& key, bool forceActive) {
            for (const QJsonValue& value : dictionary.value(key).toArray()) {
                if (!value.isObject())
                    continue;
                auto element = MZRFilterElement::mzr_objectWithJSONDictionaryInManagedObjectContext(value.toObject(),
                                                                                                    *context);
                // Set after the element has read its JSON, so membership in the active list wins.
                // Elements of the inactive list keep the value they came with.
                if (forceActive)
                    element->setActiveValue(true);
                element->setFilter(self);
            }
        };
        // The category filter takes only its inactive list. The test reads the raw "parameter"
        // from the dictionary, because the filter's own fields are mapped only by the base call at
        // the end.
        if (dictionary.value(kParameterKey).toString() != MZRCategoryFilterParameterName)
            addElements(QStringLiteral("aktiveElemente"), true);
        addElements(QStringLiteral("inaktiveElemente"), false);
    }
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
