/*
 * Builds the set of entity descriptions and ties each relationship to its inverse by index, so
 * that later code can go from one side to the other without comparing names. Creation registers
 * all entities first and resolves inverses second, and yields no model at all if one pair does not
 * match. Afterwards the descriptions are only handed out as const.
 */
#include "store/ManagedObjectModel.h"

#include "foundation/Log.h"

#include <QStringList>

namespace platform::store {

int EntityDescription::relationshipIndex(const QString& relationshipName) const
{
    for (std::size_t i = 0; i < relationships.size(); ++i)
        if (relationships[i].name == relationshipName)
            return int(i);
    return -1;
}

std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::create(std::vector<EntityDescription> entities)
{
    auto model = std::shared_ptr<ManagedObjectModel>(new ManagedObjectModel);
    // Each description gets its own allocation, so the raw pointers in `m_byName` stay valid while
    // `m_entities` grows.
    for (auto& entity : entities) {
        auto owned = std::make_unique<EntityDescription>(std::move(entity));
        model->m_byName.insert(owned->name, owned.get());
        model->m_entities.push_back(std::move(owned));
    }
    for (auto& entity : model->m_entities) {
        for (auto& relationship : entity->relationships) {
            const EntityDescription* destination = model->entityForName(relationship.destinationEntity);
            const int inverse = destination ? destination->relationshipIndex(relationship.inverseName) : -1;
            // Both ends must name each other: if A.children leads to B with inverse parent,
            // B.parent must lead to A with inverse children. A missing destination gives -1, so
            // the first test also guards the dereferences after it.
            if (inverse < 0 || destination->relationships[std::size_t(inverse)].inverseName != relationship.name
                || destination->relationships[std::size_t(inverse)].destinationEntity != entity->name) {
                MZR_LOG_ERROR(QStringLiteral("Relationship %1.%2 has no matching inverse")
                                  .arg(entity->name, relationship.name));
                return nullptr;
            }
            relationship.inverseIndex = inverse;
        }
    }
    return model;
}

const EntityDescription* ManagedObjectModel::entityForName(const QString& name) const
{
    return m_byName.value(name, nullptr);
}

QStringList ManagedObjectModel::entityNames() const
{
    QStringList names;
    for (const auto& entity : m_entities)
        names << entity->name;
    return names;
}

} // namespace platform::store
