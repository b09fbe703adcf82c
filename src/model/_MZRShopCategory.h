/*
 * Declares the stored side of a shop category: its ids, name and article count as members, its
 * place in the two category trees and its filters through the managed-object base. Single links
 * are read and set as pointers, and child categories are reached through ordered-set proxies.
 * Filters can be handled both ways, as a whole vector or through a proxy.
 */
#pragma once

#include "MZRJSONMapping.h"

#include "store/ManagedObjectContext.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class MZRFilter;
// Declared ahead because the ID alias and the relationships below refer to the concrete class,
// which this header does not define.
class MZRShopCategory;
using MZRShopCategoryID = platform::store::ObjectID<MZRShopCategory>;

// What the store keeps of a category: attributes and relationships of the entity
// "MZRShopCategory". Both to-many relationships and the filters cascade on deletion, so
// a replaced tree leaves nothing behind.
class _MZRShopCategory : public platform::store::ManagedObject, public MZRJSONMappable {
public:
    // Each tree has a pair of values: SubCategories with ParentCategory, and EditorialCategories
    // with ParentCategoryEditorial. A new value needs its row at the same place in
    // entityDescription().
    enum Relationship { SubCategories, ParentCategory, EditorialCategories, ParentCategoryEditorial, Filters };

    static QString entityName() { return QStringLiteral("MZRShopCategory"); }
    static platform::store::EntityDescription entityDescription();
    static std::shared_ptr<MZRShopCategory> insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_);
    static const platform::store::EntityDescription*
    entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_);
    // Typed as a category's ID, in place of the base's untyped one that it hides.
    MZRShopCategoryID objectID() const { return MZRShopCategoryID(ManagedObject::objectID()); }

    const QString& categoryId() const { return m_categoryId; }
    void setCategoryId(const QString& categoryId) { m_categoryId = categoryId; }
    const QString& filterId() const { return m_filterId; }
    void setFilterId(const QString& filterId) { m_filterId = filterId; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // A number, invalid when unknown.
    const QVariant& totalNumberOfArticles() const { return m_totalNumberOfArticles; }
    void setTotalNumberOfArticles(const QVariant& number) { m_totalNumberOfArticles = number; }
    // Narrowed to 32 bits; to learn whether the number is known at all, check
    // totalNumberOfArticles() for validity.
    qint32 totalNumberOfArticlesValue() const { return qint32(mzr_number::integerValue(m_totalNumberOfArticles)); }
    // Makes the number known, even for 0; only the variant setter can store an invalid value.
    void setTotalNumberOfArticlesValue(qint32 value) { m_totalNumberOfArticles = qint64(value); }

    std::shared_ptr<MZRShopCategory> parentCategory() const;
    void setParentCategory(const std::shared_ptr<MZRShopCategory>& category);
    std::shared_ptr<MZRShopCategory> parentCategoryEditorial() const;
    void setParentCategoryEditorial(const std::shared_ptr<MZRShopCategory>& category);
    // Not const, since the proxy is given a shared pointer to this category.
    platform::store::OrderedSetProxy<MZRShopCategory> subCategoriesSet();
    platform::store::OrderedSetProxy<MZRShopCategory> editorialCategoriesSet();
    std::vector<std::shared_ptr<MZRFilter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters);
    platform::store::OrderedSetProxy<MZRFilter> filtersSet();

private:
    QString m_categoryId;
    QString m_filterId;
    QString m_name;
    QVariant m_totalNumberOfArticles;
};
