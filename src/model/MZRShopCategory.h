#pragma once

#include "MZRManagedObjectLifeCycle.h"
#include "MZRShopType.h"
#include "_MZRShopCategory.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZRSortOption;

// User-defaults keys of the two roots' ids (the values are spelled "Peverences").
extern const QString kMZRRootCategoryPreferencesKey; // "kMZRRootCategoryPeverencesKey"
extern const QString kMZRBestsellerRootCategoryPreferencesKey; // "kMZRBestsellerRootCategoryPeverencesKey"

// A category of the shop's tree, built from the backend's navigation documents. Its
// subcategories are the nodes marked "kategorie"; the other nodes below it are its
// editorial categories. The tree and a second tree of bestseller categories live in the
// main context of the object store.
class MZRShopCategory : public _MZRShopCategory, public MZRManagedObjectLifeCycle<MZRShopCategory> {
public:
    // Replaces the whole tree and both roots from a navigation document.
    static void createShopCategoriesWithDictionary(const QJsonValue& document);
    // Deletes the tree and both roots.
    static void deleteTree();
    // Replaces the category's subcategories from its node: with `useCategoriesNode` one
    // level from the node's categories node (which also gives `filterId`), else every
    // "kategorie" descendant.
    static void createSubCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category, const QJsonValue& node,
                                               bool useCategoriesNode);
    // Replaces the category's editorial categories, to the full depth of the node.
    static void createEditorialCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                     const QJsonValue& node);

    static std::shared_ptr<MZRShopCategory> rootCategory();
    static std::shared_ptr<MZRShopCategory> bestsellerRootCategory();
    static std::shared_ptr<MZRShopCategory> categoryForPreferenceKey(const QString& key);
    static std::shared_ptr<MZRShopCategory> findCategoryWithID(const QString& categoryId);
    // A category known by id and name only (inspiration modules). It lives outside the
    // tree, so lookups by id keep finding the tree's record, and it is gone together
    // with its filters once nobody holds it.
    static std::shared_ptr<MZRShopCategory> categoryWithIdAndName(const QVariant& categoryId, const QString& name);

    // Empty when there are none.
    std::vector<std::shared_ptr<MZRShopCategory>> subCategories() const;
    std::vector<std::shared_ptr<MZRShopCategory>> editorialCategories() const;
    // By name, localized and case-insensitive.
    std::vector<std::shared_ptr<MZRShopCategory>> sortedSubCategories() const;

    // The ancestor-or-self right below the root; none for the roots and the bestseller tree.
    std::shared_ptr<MZRShopCategory> mainCategory() const;
    // The topmost ancestor below the root (by id), or the category itself without a parent.
    static std::shared_ptr<MZRShopCategory> rootParentCategory(const std::shared_ptr<MZRShopCategory>& category);
    // The forced type, else the bootstrap mapping of the main category, else toys.
    MZRShopType shopType() const;
    bool isEqualToCategory(const MZRShopCategory* other) const;

    // Replaces the filters with those of an article-list answer ("asn"; an answer without
    // filters gives none). std::nullopt stands for a failed request, which leaves none
    // either. Replaced filters are deleted.
    void updateWithFiltersJSON(const std::optional<QJsonObject>& filtersJSON);

    bool subCategoriesCached() const { return m_subCategoriesCached; }
    void setSubCategoriesCached(bool cached) { m_subCategoriesCached = cached; }
    bool editorialCategoriesCached() const { return m_editorialCategoriesCached; }
    void setEditorialCategoriesCached(bool cached) { m_editorialCategoriesCached = cached; }
    bool isCachingSubcategories() const { return m_isCachingSubcategories; }
    void setIsCachingSubcategories(bool caching) { m_isCachingSubcategories = caching; }
    MZRShopType forcedShopType() const { return m_forcedShopType; }
    void setForcedShopType(MZRShopType shopType) { m_forcedShopType = shopType; }
    const std::vector<std::shared_ptr<MZRSortOption>>& sortOptions() const { return m_sortOptions; }
    void setSortOptions(std::vector<std::shared_ptr<MZRSortOption>> options);
    // Tell the category's observers, like every write of these three.
    void setTotalNumberOfArticles(const QVariant& number);
    void setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters);

    // Change observation of the values an article-list answer writes. Observers hear
    // every write, also of an equal value, and a failed answer's emptied filters too, so a
    // menu greyed by a filter choice always hears that its page ended. An observation
    // ends with its context object or with removeChangeObservers().
    enum class ObservedKey { Filters, SortOptions, TotalNumberOfArticles };
    void addChangeObserver(QObject* context, std::function<void(ObservedKey)> observer);
    void removeChangeObservers(const QObject* context);

    // A category known only by its id, outside any context.
    virtual bool isDummy() const { return false; }

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return jsonPropertyTable(); }

private:
    void notifyChange(ObservedKey key);
    // The mapping with this class's own rules and nothing else, as the general mapping
    // would do it, without working the rules out again for every node of a tree.
    void mapWithOwnRules(const QJsonObject& dictionary);

    struct ChangeObserver {
        QPointer<QObject> context;
        std::function<void(ObservedKey)> observer;
    };
    std::vector<ChangeObserver> m_changeObservers;
    bool m_subCategoriesCached = false;
    bool m_editorialCategoriesCached = false;
    bool m_isCachingSubcategories = false;
    MZRShopType m_forcedShopType = MZRShopTypeNone;
    std::vector<std::shared_ptr<MZRSortOption>> m_sortOptions;
    // Only for categories made by id and name: the context they live in.
    std::shared_ptr<platform::store::ManagedObjectContext> m_ownContext;
};

// Stands for a category known only by its id; the article-list request stores nothing on it.
class MZRShopCategoryDummy : public MZRShopCategory {
public:
    static std::shared_ptr<MZRShopCategoryDummy> initWithId(const QString& categoryId);
    bool isDummy() const override { return true; }
};
