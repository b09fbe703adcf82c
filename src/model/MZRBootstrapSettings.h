#pragma once

#include "MZRJSONMapping.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class MZRSortOption;

// The "settings" of the bootstrap document: the sort options of article lists and the
// display mapping per category ("categoryMapping": "categories" and
// "defaultCategoryInfo", each info with "categoryId", "shopType", "layout" and
// "filterBlacklist").
class MZRBootstrapSettings : public MZRJSONObject<MZRBootstrapSettings> {
public:
    const std::vector<std::shared_ptr<MZRSortOption>>& sortOptions() const { return m_sortOptions; }
    void setSortOptions(std::vector<std::shared_ptr<MZRSortOption>> sortOptions) { m_sortOptions = std::move(sortOptions); }
    const QJsonObject& categoryMapping() const { return m_categoryMapping; }
    void setCategoryMapping(const QJsonObject& mapping) { m_categoryMapping = mapping; }

    // The first info of "categories" whose "categoryId" equals the id (numbers by value);
    // empty when none.
    QJsonObject categoryInfoForCategoryId(const QVariant& categoryId) const;
    // That info's "filterBlacklist" (no fall-back to the default); undefined when none.
    QJsonValue filterBlacklistForCategoryId(const QVariant& categoryId) const;
    QJsonValue defaultFilterBlacklist() const;
    // The category's "shopType", else the default info's.
    QString shopIdentifierForCategoryId(const QVariant& categoryId) const;
    // "layout" of the first info with that "shopType", else the default info's.
    QString layoutKeyForShopIdentifier(const QString& shopIdentifier) const;
    std::shared_ptr<MZRSortOption> sortOptionForParameterValue(const QString& parameterValue) const;

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QJsonObject defaultCategoryInfo() const;

    std::vector<std::shared_ptr<MZRSortOption>> m_sortOptions;
    QJsonObject m_categoryMapping;
};
