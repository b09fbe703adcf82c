/*
 * Keeps objects in memory in one list per entity, finds them by walking or searching those lists,
 * and applies the delete rules across their relationships. An insert takes the next number from a
 * counter shared by all entities and appends an entry, so a list stays sorted by number and can be
 * searched by halving. A deletion first collects the doomed objects, then cuts their links to the
 * survivors, then empties their entries, which a later sweep drops. Inserts and deletions set the
 * change flag that save clears before it notifies observers.
 */
#include "store/ManagedObjectContext.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <unordered_set>

namespace platform::store {

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model, Retention retention)
    : m_model(std::move(model)), m_retention(retention)
{
    Q_ASSERT(m_model);
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Objects that outlive the context must not point at it. The strong entries hold
    // every object of a strong context, so nothing needs locking here.
    for (auto& objects : m_objects)
        for (auto& entry : objects.entries) {
            if (entry.strong)
                entry.strong->m_context = nullptr;
            else if (auto object = entry.weak.lock())
                object->m_context = nullptr;
        }
}

ManagedObjectContext::EntityObjects* ManagedObjectContext::objectsFor(const EntityDescription* entity)
{
    for (auto& objects : m_objects)
        if (objects.entity == entity)
            return &objects;
    return nullptr;
}

// Null means either an unknown entity or one that never had an object inserted here; the callers
// treat both as having no objects.
const ManagedObjectContext::EntityObjects* ManagedObjectContext::objectsNamed(const QString& entityName) const
{
    for (const auto& objects : m_objects)
        if (objects.entity->name == entityName)
            return &objects;
    return nullptr;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObjectForEntityForName(const QString& entityName)
{
    const EntityDescription* entity = m_model->entityForName(entityName);
    if (!entity || !entity->factory) {
        MZR_LOG_ERROR(QStringLiteral("No entity named %1").arg(entityName));
        return nullptr;
    }
    return insertNewObject(*entity);
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(const EntityDescription& entity)
{
    // The address matters as well as the name: objectsFor compares description pointers, so a copy
    // of the description would get a second list, which objectsNamed would not reach.
    Q_ASSERT(m_model->entityForName(entity.name) == &entity);
    auto object = entity.factory ? entity.factory() : nullptr;
    if (!object)
        return nullptr;
    object->m_entity = &entity;
    object->m_context = this;
    // One slot per relationship, so a relationship's index in the description is also its slot
    // index; deleteObject walks both with the same counter.
    object->m_slots.resize(qsizetype(entity.relationships.size()));
    const quint64 number = m_nextNumber++;
    object->m_id = ManagedObjectID(this, entity.name, number);

    EntityObjects* objects = objectsFor(&entity);
    if (!objects)
        objects = &m_objects.emplace_back(EntityObjects{&entity, {}, 0});
    auto& entries = objects->entries;
    // In a weak context objects die without telling it, so their entries are swept here, at sizes
    // that are powers of two: 64 & 63 is 0 and sweeps, 65 & 64 is 64 and does not. A list whose
    // objects all stay alive is thus scanned at 64, 128, 256 and so on, not on each insert.
    if (m_retention == Retention::Weak && entries.size() >= 64 && (entries.size() & (entries.size() - 1)) == 0) {
        std::erase_if(entries, [](const Entry& entry) { return entry.weak.expired(); });
        objects->emptied = 0;
    }
    Entry& entry = entries.emplace_back();
    entry.number = number;
    if (m_retention == Retention::Strong)
        entry.strong = object;
    else
        entry.weak = object;
    m_hasChanges = true;
    return object;
}

void ManagedObjectContext::forget(const ManagedObject& object)
{
    EntityObjects* objects = objectsFor(object.m_entity);
    if (!objects)
        return;
    auto& entries = objects->entries;
    const quint64 number = object.m_id.number();
    const auto found = std::lower_bound(entries.begin(), entries.end(), number,
                                        [](const Entry& entry, quint64 n) { return entry.number < n; });
    // An entry that is already empty must not be counted in `emptied` again.
    if (found == entries.end() || found->number != number || (!found->strong && found->weak.expired()))
        return;
    found->strong.reset();
    found->weak.reset();
    // Dropped once they are most of the entries, so a whole tree's deletion stays linear.
    if (++objects->emptied > 32 && objects->emptied * 2 > entries.size()) {
        // With no earlier sweep, 40 entries get here at the 33rd deletion (66 > 40) and 1000
        // entries at the 501st (1002 > 1000).
        std::erase_if(entries, [](const Entry& entry) { return !entry.strong && entry.weak.expired(); });
        objects->emptied = 0;
    }
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    if (!object || object->m_deleted || object->m_context != this)
        return;

    // Everything the delete rules take along, in the order found.
    std::vector<std::shared_ptr<ManagedObject>> doomed{object};
    std::unordered_set<const ManagedObject*> doomedSet{object.get()};
    // The list grows while it is walked, so cascades of any depth are followed without recursion.
    // The set admits an object once, which ends cycles. `current` is a copy because push_back may
    // move the elements.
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
            // The survivor's side is cut through the inverse index, then this side is cleared. The
            // survivor is never `current`, which is itself doomed, so unlinking does not touch the
            // list being filtered below.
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

    // `doomed` still holds a reference to each object, so emptying a strong entry cannot destroy
    // one before its fields are set.
    for (const auto& current : doomed) {
        forget(*current);
        current->m_deleted = true;
        current->m_context = nullptr;
    }
    m_hasChanges = true;
}

// `visit` must not insert or delete objects: appending or sweeping entries can invalidate the
// iteration. The locked pointer keeps each object alive during its call.
void ManagedObjectContext::forEachObject(const QString& entityName,
                                         const std::function<bool(const std::shared_ptr<ManagedObject>&)>& visit) const
{
    const EntityObjects* objects = objectsNamed(entityName);
    if (!objects)
        return;
    for (const Entry& entry : objects->entries)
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

// Counts by walking, since the list's size would include emptied and expired entries.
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
    // Numbers are unique only within one context, as each starts at 1, so an id from another
    // context could otherwise match the wrong object.
    if (objectID.context() != this)
        return nullptr;
    const EntityObjects* objects = objectsNamed(objectID.entityName());
    if (!objects)
        return nullptr;
    const auto found = std::lower_bound(objects->entries.cbegin(), objects->entries.cend(), objectID.number(),
                                        [](const Entry& entry, quint64 n) { return entry.number < n; });
    return found == objects->entries.cend() || found->number != objectID.number() ? nullptr : found->lock();
}

void ManagedObjectContext::save()
{
    if (!m_hasChanges)
        return;
    // Cleared before posting, so a change made by an observer during the post counts towards the
    // next save.
    m_hasChanges = false;
    NotificationCenter::defaultCenter().post(ManagedObjectContextDidSaveNotification, this);
}

} // namespace platform::store
