#pragma once

#include "store/ManagedObject.h"
#include "store/ManagedObjectModel.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform::store {

// Posted with the context as sender after a save that had changes.
inline const QString ManagedObjectContextDidSaveNotification = QStringLiteral("ManagedObjectContextDidSaveNotification");

// Which objects of one entity a fetch returns: those the predicate accepts (all without
// one), ordered by `sortedBefore` (insertion order without one), at most `fetchLimit`
// (all for 0).
template <typename T> struct FetchRequest {
    std::function<bool(const T&)> predicate;
    std::function<bool(const T&, const T&)> sortedBefore;
    std::size_t fetchLimit = 0;
};

// An in-memory store of objects, used on the main thread. Inserted objects are found by
// fetches at once; nothing is written anywhere, and `save` only marks the changes as
// saved and tells observers.
class ManagedObjectContext {
public:
    enum class Retention {
        // The context keeps its objects alive until they are deleted.
        Strong,
        // Its objects live as long as someone else holds them; for objects that own the
        // context they live in.
        Weak,
    };

    explicit ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model, Retention retention = Retention::Strong);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    const ManagedObjectModel& model() const { return *m_model; }
    std::shared_ptr<const ManagedObjectModel> sharedModel() const { return m_model; }

    // Null for an unknown entity.
    std::shared_ptr<ManagedObject> insertNewObjectForEntityForName(const QString& entityName);
    // For callers inserting many objects of one entity (of this context's model), so the
    // entity is looked up once.
    std::shared_ptr<ManagedObject> insertNewObject(const EntityDescription& entity);
    template <typename T> std::shared_ptr<T> insertNewObject()
    {
        return std::static_pointer_cast<T>(insertNewObjectForEntityForName(T::entityName()));
    }

    // Applies the delete rules; deleting a deleted or foreign object does nothing.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    // Every living object of the entity, in insertion order.
    std::vector<std::shared_ptr<ManagedObject>> objectsOfEntity(const QString& entityName) const;
    std::size_t countForEntityForName(const QString& entityName) const;
    template <typename T> std::vector<std::shared_ptr<T>> executeFetchRequest(const FetchRequest<T>& request) const
    {
        std::vector<std::shared_ptr<T>> result;
        const bool stopEarly = request.fetchLimit > 0 && !request.sortedBefore;
        forEachObject(T::entityName(), [&](const std::shared_ptr<ManagedObject>& object) {
            auto typed = std::static_pointer_cast<T>(object);
            if (!request.predicate || request.predicate(*typed))
                result.push_back(std::move(typed));
            return !(stopEarly && result.size() >= request.fetchLimit);
        });
        if (request.sortedBefore)
            std::stable_sort(result.begin(), result.end(),
                             [&](const auto& a, const auto& b) { return request.sortedBefore(*a, *b); });
        if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
            result.resize(request.fetchLimit);
        return result;
    }
    std::shared_ptr<ManagedObject> existingObjectWithID(const ManagedObjectID& objectID) const;

    // Inserted, changed or deleted objects since the last save.
    bool hasChanges() const { return m_hasChanges; }
    // Without changes nothing happens; otherwise the changes count as saved and
    // ManagedObjectContextDidSaveNotification is posted.
    void save();

private:
    friend class ManagedObject;
    void objectDidChange() { m_hasChanges = true; }
    // `visit` returns false to stop.
    void forEachObject(const QString& entityName,
                       const std::function<bool(const std::shared_ptr<ManagedObject>&)>& visit) const;

    struct Entry {
        quint64 number = 0;
        // Both empty once the object is deleted.
        std::shared_ptr<ManagedObject> strong;
        std::weak_ptr<ManagedObject> weak;
        std::shared_ptr<ManagedObject> lock() const { return strong ? strong : weak.lock(); }
    };
    // The objects of one entity by number, which is insertion order. A deleted object's
    // entry is emptied in place and dropped in bulk later, so neither an insert nor a
    // delete moves the others. In blocks: a tree's worth of entries in one array would be
    // a large allocation, which makes the allocator sort out all small free blocks first.
    struct EntityObjects {
        const EntityDescription* entity = nullptr;
        std::deque<Entry> entries;
        std::size_t emptied = 0;
    };
    EntityObjects* objectsFor(const EntityDescription* entity);
    const EntityObjects* objectsNamed(const QString& entityName) const;
    void forget(const ManagedObject& object);

    std::shared_ptr<const ManagedObjectModel> m_model;
    Retention m_retention;
    // One per entity that ever had an object here; a model has a handful.
    std::vector<EntityObjects> m_objects;
    quint64 m_nextNumber = 1;
    bool m_hasChanges = false;
};

} // namespace platform::store
