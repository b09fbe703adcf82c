#pragma once

#include "MZRJSONMapping.h"

#include <QString>

#include <memory>
#include <vector>

// One way of sorting an article list: its display name, the value sent as "sortierung",
// and whether it is the active one of the list it came with. Also keeps the user's
// active choice of category lists and of search.
class MZRSortOption : public MZRJSONObject<MZRSortOption> {
public:
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& parameterValue() const { return m_parameterValue; }
    void setParameterValue(const QString& value) { m_parameterValue = value; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // A new option for a parameter value, named by the translation of
    // "search_option_<value>" (the key itself without one); not active.
    static std::shared_ptr<MZRSortOption> initSortOptionWithParameterValue(const QString& parameterValue);
    // One option per element of "verfuegbareSortieroptionen" of a list answer's sort
    // options object, in order.
    static std::vector<std::shared_ptr<MZRSortOption>> parseSortOptionsJSON(const QJsonObject& sortOptions);

    // The stored choice as a new option, else the first option of the bootstrap settings.
    static std::shared_ptr<MZRSortOption> activeSortOptionCategory();
    static std::shared_ptr<MZRSortOption> activeSortOptionSearch();
    static void setActiveSortOptionInCategoryWithIdentifier(const QString& parameterValue);
    // Keeps the first active option of a search answer as the search choice.
    static void saveActiveSortOptionFromASN(const std::vector<std::shared_ptr<MZRSortOption>>& sortOptions);
    // The bootstrap settings' options with the first one made active (on the shared object).
    static std::vector<std::shared_ptr<MZRSortOption>> preselectionSearchSortOptions();

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QString m_name;
    QString m_parameterValue;
    bool m_active = false;
};
