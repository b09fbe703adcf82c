#include "store/ManagedObjectContext.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include <unordered_set>

namespace platform::store {

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model, Retention retention)
    : m_model(std::move(model)), m_retention(retention)
{
    Q_ASSERT(m_model);
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Objects that outlive the context must not point at it.
    for (auto& objects : m_objects)
        for (auto& [number, entry] : objects)
            if (auto object = entry.lock())
                object->m_context = nullptr;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObjectForEntityForName(const QString& entityName)
{
    const EntityDescription* entity = m_model->entityForName(entityName);
    if (!entity || !entity->factory) {
        MZR_LOG_ERROR(QStringLiteral("No entity named %1").arg(entityName));
        return nullptr;
    }
    auto object = entity->factory();
    if (!object)
        return nullptr;
    object->m_entity = entity;
    object->m_context = this;
    object->m_slots.resize(entity->relationships.size());
    const quint64 number = m_nextNumber++;
    object->m_id = ManagedObjectID(this, entityName, number);
    Entry entry;
    if (m_retention == Retention::Strong)
        entry.strong = object;
    else
        entry.weak = object;
    auto& objects = m_objects[entityName];
    if (m_retention == Retention::Weak && objects.size() >= 64 && (objects.size() & (objects.size() - 1)) == 0)
        std::erase_if(objects, [](const auto& item) { return item.second.weak.expired(); });
    objects.emplace(number, std::move(entry));
    m_hasChanges = true;
    return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    if (!object || object->m_deleted || object->m_context != this)
        return;

    // Everything the delete rules take along, in the order found.
    std::vector<std::shared_ptr<ManagedObject>> doomed{object};
    std::unordered_set<const ManagedObject*> doomedSet{object.get()};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        const auto current = doomed[i];
        const auto& relationships = current->m_entity->relationships;
        for (std::size_t r = 0; r < relationships.size(); ++r) {
            if (relationships[r].deleteRule != DeleteRule::Cascade)
                continue;
            std::vector<std::shared_ptr<ManagedObject>> targets = current->m_slots[r].many;
            if (auto one = current->m_slots[r].one.lock())
                targets.push_back(one);
            for (auto& target : targets)
                if (!target->m_deleted && doomedSet.insert(target.get()).second)
                    doomed.push_back(target);
        }
    }

    // Cut every link to an object that stays; links among the deleted stay as they were.
    for (const auto& current : doomed) {
        const auto& relationships = current->m_entity->relationships;
        for (std::size_t r = 0; r < relationships.size(); ++r) {
            const int inverse = relationships[r].inverseIndex;
            auto& slot = current->m_slots[r];
            if (auto one = slot.one.lock(); one && !doomedSet.contains(one.get())) {
                one->unlinkPrimitive(inverse, current.get());
                slot.one.reset();
            }
            std::erase_if(slot.many, [&](const std::shared_ptr<ManagedObject>& target) {
                if (doomedSet.contains(target.get()))
                    return false;
                target->unlinkPrimitive(inverse, current.get());
                return true;
            });
        }
    }

    for (const auto& current : doomed) {
        m_objects[current->m_entity->name].erase(current->m_id.number());
        current->m_deleted = true;
        current->m_context = nullptr;
    }
    m_hasChanges = true;
}

void ManagedObjectContext::forEachObject(const QString& entityName,
                                         const std::function<bool(const std::shared_ptr<ManagedObject>&)>& visit) const
{
    const auto found = m_objects.constFind(entityName);
    if (found == m_objects.cend())
        return;
    for (const auto& [number, entry] : *found)
        if (auto object = entry.lock())
            if (!visit(object))
                return;
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObjectContext::objectsOfEntity(const QString& entityName) const
{
    std::vector<std::shared_ptr<ManagedObject>> result;
    forEachObject(entityName, [&result](const auto& object) {
        result.push_back(object);
        return true;
    });
    return result;
}

std::size_t ManagedObjectContext::countForEntityForName(const QString& entityName) const
{
    std::size_t count = 0;
    forEachObject(entityName, [&count](const auto&) {
        ++count;
        return true;
    });
    return count;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::existingObjectWithID(const ManagedObjectID& objectID) const
{
    if (objectID.context() != this)
        return nullptr;
    const auto found = m_objects.constFind(objectID.entityName());
    if (found == m_objects.cend())
        return nullptr;
    const auto entry = found->find(objectID.number());
    return entry == found->end() ? nullptr : entry->second.lock();
}

void ManagedObjectContext::save()
{
    if (!m_hasChanges)
        return;
    m_hasChanges = false;
    NotificationCenter::defaultCenter().post(ManagedObjectContextDidSaveNotification, this);
}

} // namespace platform::store
