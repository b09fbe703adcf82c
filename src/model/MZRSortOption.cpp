/*
 * Builds sort options from backend answers or from a bare parameter value, and reads and writes
 * the user's choice for category lists and for search. Only the parameter value is stored, so
 * reading a choice builds a fresh option from it, and without a stored value the first bootstrap
 * option stands in. Category and search use separate settings but share this fallback. JSON
 * objects are filled by the general mapping after this class has added its German key names.
 */
#include "MZRSortOption.h"

#include "MZRModelEnvironment.h"
#include "MZRUserSettings.h"

#include "foundation/LocalizedStrings.h"

namespace {

// The stored value is not compared with the bootstrap options, so a value they don't contain still
// yields an option. The result is null only when nothing is stored and the bootstrap list is empty
// or starts with null.
std::shared_ptr<MZRSortOption> storedOrFirstBootstrapOption(const QString& parameterValue)
{
    if (!parameterValue.isEmpty())
        return MZRSortOption::initSortOptionWithParameterValue(parameterValue);
    const auto options = MZRModelEnvironment::bootstrapSortOptions();
    return options.empty() ? nullptr : options.front();
}

} // namespace

std::shared_ptr<MZRSortOption> MZRSortOption::initSortOptionWithParameterValue(const QString& parameterValue)
{
    auto option = std::make_shared<MZRSortOption>();
    option->m_parameterValue = parameterValue;
    // For the value "abc" the lookup key is "search_option_abc".
    option->m_name = platform::localizedString(QStringLiteral("search_option_%1").arg(parameterValue), QString());
    return option;
}

std::vector<std::shared_ptr<MZRSortOption>> MZRSortOption::parseSortOptionsJSON(const QJsonObject& sortOptions)
{
    // A missing key or a value that is not an array becomes an empty array here, so it needs no
    // check of its own.
    return mzr_arrayOfObjectsWithJSONArray(sortOptions.value(QLatin1String("verfuegbareSortieroptionen")).toArray());
}

std::shared_ptr<MZRSortOption> MZRSortOption::activeSortOptionCategory()
{
    return storedOrFirstBootstrapOption(MZRUserSettings().activeSortOptionIdentifierCategory());
}

std::shared_ptr<MZRSortOption> MZRSortOption::activeSortOptionSearch()
{
    return storedOrFirstBootstrapOption(MZRUserSettings().activeSortOptionIdentifierSearch());
}

void MZRSortOption::setActiveSortOptionInCategoryWithIdentifier(const QString& parameterValue)
{
    MZRUserSettings().setActiveSortOptionIdentifierCategory(parameterValue);
}

void MZRSortOption::saveActiveSortOptionFromASN(const std::vector<std::shared_ptr<MZRSortOption>>& sortOptions)
{
    // Null entries are skipped and the search ends at the first active option. When none is
    // active, the earlier stored choice stays as it is.
    for (const auto& option : sortOptions) {
        if (option && option->active()) {
            MZRUserSettings().setActiveSortOptionIdentifierSearch(option->parameterValue());
            return;
        }
    }
}

std::vector<std::shared_ptr<MZRSortOption>> MZRSortOption::preselectionSearchSortOptions()
{
    auto options = MZRModelEnvironment::bootstrapSortOptions();
    // Only the first option is touched; the active flags of the others are left as they were. The
    // vector is a local one, but its pointers lead to shared options, so other holders see the
    // change too.
    if (!options.empty() && options.front())
        options.front()->setActive(true);
    return options;
}

const MZRJSONPropertyTable& MZRSortOption::jsonPropertyTable()
{
    // The names given here are the targets that the mapping rules below refer to, so both must be
    // changed together.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRSortOption::m_name>(QStringLiteral("name")),
        mzr_jsonProperty<&MZRSortOption::m_parameterValue>(QStringLiteral("parameterValue")),
        mzr_jsonProperty<&MZRSortOption::m_active>(QStringLiteral("active")),
    };
    return table;
}

void MZRSortOption::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                           MZRJSONMappingConfiguration& configuration)
{
    // Built once on the first call and reused for every option, since the rules don't depend on
    // the dictionary.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("bezeichnung"), QStringLiteral("name"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("aktiv"), QStringLiteral("active"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("parameterwert"), QStringLiteral("parameterValue"));
        return c;
    }();
    // The rules have to be in the configuration before the base class runs, because it maps with
    // what it is handed. The caller's object is extended, not a copy.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
