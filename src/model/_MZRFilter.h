/*
 * Declares the stored side of a filter group. Its texts are plain members, while its relationships
 * are reached through the managed-object base by enum value. Objects of the entity are created as
 * MZRFilter, not as this class.
 */
#pragma once

#include "MZRJSONMapping.h"

#include "store/ManagedObjectContext.h"

#include <QString>

#include <memory>
#include <vector>

// Named only in pointers and template arguments here, so the headers need not include one another;
// the .cpp file brings in the full types.
class MZRFilter;
class MZRFilterElement;
class MZRShopCategory;
using MZRFilterID = platform::store::ObjectID<MZRFilter>;

// What the entity "MZRFilter" stores of a filter group; its values go with it.
class _MZRFilter : public platform::store::ManagedObject, public MZRJSONMappable {
public:
    // Passed to the base's typed accessors; same order as the rows in entityDescription().
    enum Relationship { Category, Elements };

    static QString entityName() { return QStringLiteral("MZRFilter"); }
    static platform::store::EntityDescription entityDescription();
    static std::shared_ptr<MZRFilter> insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_);
    static const platform::store::EntityDescription*
    entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_);
    // Hides the base's objectID() and wraps its result in an ID type tied to MZRFilter.
    MZRFilterID objectID() const { return MZRFilterID(ManagedObject::objectID()); }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& parameterName() const { return m_parameterName; }
    void setParameterName(const QString& parameterName) { m_parameterName = parameterName; }

    std::shared_ptr<MZRShopCategory> category() const;
    void setCategory(const std::shared_ptr<MZRShopCategory>& category);
    std::vector<std::shared_ptr<MZRFilterElement>> elements() const;
    platform::store::OrderedSetProxy<MZRFilterElement> elementsSet();

private:
    QString m_name;
    QString m_parameterName;
};
