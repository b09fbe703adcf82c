/*
 * Reads the sort options and the category mapping from the bootstrap settings and answers look-ups
 * in them. The mapping is kept as raw JSON and searched from the front on each call, so the first
 * of several matching entries wins. Parts that are missing or of the wrong type read as empty
 * arrays, objects or strings through Qt's conversions, which is why the look-ups rarely test for
 * them.
 */
#include "MZRBootstrapSettings.h"

#include "MZRSortOption.h"

#include <QJsonArray>

namespace {

// Compares ids across the two forms they come in. Two numbers are compared by value and two texts
// as they stand, so "12" and "012" differ. For a mixed pair the number is turned into text first.
bool sameCategoryId(const QJsonValue& stored, const QVariant& wanted)
{
    if (stored.isDouble() && mzr_number::isNumber(wanted))
        return stored.toDouble() == wanted.toDouble();
    if (stored.isString() && wanted.typeId() == QMetaType::QString)
        return stored.toString() == wanted.toString();
    // Categories keep their ids as text; the mapping may give them as numbers.
    if (stored.isDouble() && wanted.typeId() == QMetaType::QString)
        return mzr_descriptionOfJSONValue(stored) == wanted.toString();
    if (stored.isString() && mzr_number::isNumber(wanted))
        return stored.toString() == mzr_descriptionOfJSONValue(QJsonValue::fromVariant(wanted));
    // A missing, null or boolean stored id ends here, so an info without a usable "categoryId"
    // matches no category.
    return false;
}

} // namespace

const MZRJSONPropertyTable& MZRBootstrapSettings::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRBootstrapSettings::m_sortOptions>(QStringLiteral("sortOptions")),
        mzr_jsonProperty<&MZRBootstrapSettings::m_categoryMapping>(QStringLiteral("categoryMapping")),
    };
    return table;
}

void MZRBootstrapSettings::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                                  MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        // The name stays the same; the rule is there for the conversion from texts to options.
        c.addMappingFromAttributeKeyPath(
            QStringLiteral("sortOptions"), QStringLiteral("sortOptions"),
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
                std::vector<std::shared_ptr<MZRSortOption>> options;
                // Elements that are not texts are skipped and the others keep their order. A value
                // that is no array gives an empty list, not the JSON null marker.
                for (const QJsonValue& element : value.toArray())
                    if (element.isString())
                        options.push_back(MZRSortOption::initSortOptionWithParameterValue(element.toString()));
                return QVariant::fromValue(options);
            });
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

QJsonObject MZRBootstrapSettings::categoryInfoForCategoryId(const QVariant& categoryId) const
{
    for (const QJsonValue& info : m_categoryMapping.value(QLatin1String("categories")).toArray())
        if (sameCategoryId(info.toObject().value(QLatin1String("categoryId")), categoryId))
            return info.toObject();
    return {};
}

QJsonObject MZRBootstrapSettings::defaultCategoryInfo() const
{
    return m_categoryMapping.value(QLatin1String("defaultCategoryInfo")).toObject();
}

QJsonValue MZRBootstrapSettings::filterBlacklistForCategoryId(const QVariant& categoryId) const
{
    // An unknown category gives an empty info and so an undefined value, which differs from the
    // empty list of a category that blocks nothing.
    return categoryInfoForCategoryId(categoryId).value(QLatin1String("filterBlacklist"));
}

QJsonValue MZRBootstrapSettings::defaultFilterBlacklist() const
{
    return defaultCategoryInfo().value(QLatin1String("filterBlacklist"));
}

QString MZRBootstrapSettings::shopIdentifierForCategoryId(const QVariant& categoryId) const
{
    const QJsonValue own = categoryInfoForCategoryId(categoryId).value(QLatin1String("shopType"));
    // Any text counts as the category's own answer, even an empty one; only a missing value or
    // another type leads to the default.
    if (own.isString())
        return own.toString();
    return defaultCategoryInfo().value(QLatin1String("shopType")).toString();
}

QString MZRBootstrapSettings::layoutKeyForShopIdentifier(const QString& shopIdentifier) const
{
    for (const QJsonValue& info : m_categoryMapping.value(QLatin1String("categories")).toArray()) {
        const QJsonObject object = info.toObject();
        // An info without "shopType" reads as an empty text here, so an empty identifier would
        // match it; the second test sends that case to the default. Once an info matches, its
        // layout is final, even if empty.
        if (object.value(QLatin1String("shopType")).toString() == shopIdentifier && !shopIdentifier.isEmpty())
            return object.value(QLatin1String("layout")).toString();
    }
    return defaultCategoryInfo().value(QLatin1String("layout")).toString();
}

std::shared_ptr<MZRSortOption> MZRBootstrapSettings::sortOptionForParameterValue(const QString& parameterValue) const
{
    for (const auto& option : m_sortOptions)
        if (option && option->parameterValue() == parameterValue)
            return option;
    return nullptr;
}
