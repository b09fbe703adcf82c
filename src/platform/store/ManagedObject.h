#pragma once

#include "store/ManagedObjectModel.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace platform::store {

class ManagedObjectContext;

// Identifies an object for the life of its context: entity, context and a number.
class ManagedObjectID {
public:
    ManagedObjectID() = default;
    ManagedObjectID(const ManagedObjectContext* context, QString entityName, quint64 number)
        : m_context(context), m_entityName(std::move(entityName)), m_number(number)
    {
    }
    bool isNull() const { return m_number == 0; }
    const QString& entityName() const { return m_entityName; }
    quint64 number() const { return m_number; }
    const ManagedObjectContext* context() const { return m_context; }
    friend bool operator==(const ManagedObjectID&, const ManagedObjectID&) = default;

private:
    const ManagedObjectContext* m_context = nullptr;
    QString m_entityName;
    quint64 m_number = 0;
};

// The id of an object of entity class T; keeps ids of different entities apart in code.
template <typename T> class ObjectID : public ManagedObjectID {
public:
    ObjectID() = default;
    explicit ObjectID(const ManagedObjectID& id) : ManagedObjectID(id) {}
};

// An object of an entity. Its attributes are members of its class; its relationships
// live here, and every change of one side changes the inverse side too: setting a
// to-one appends the object to the other's ordered to-many, adding to a to-many sets
// the added object's to-one (taking it from its previous owner).
//
// A to-many holds its objects strongly, a to-one weakly, so a tree is owned from its
// root. After deletion an object is cut from every object still alive, keeps its links
// among the objects deleted with it, and lives on while someone holds it.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    virtual ~ManagedObject() = default;

    // Null for an object made outside a context.
    const EntityDescription* entity() const { return m_entity; }
    // Null when the object was never inserted, after deletion, or once its context is gone.
    ManagedObjectContext* managedObjectContext() const { return m_context; }
    ManagedObjectID objectID() const { return m_id; }
    bool isDeleted() const { return m_deleted; }

    // Relationships by their index in the entity description.
    std::shared_ptr<ManagedObject> toOne(int relationship) const;
    void setToOne(int relationship, const std::shared_ptr<ManagedObject>& target);
    const std::vector<std::shared_ptr<ManagedObject>>& toMany(int relationship) const;
    // Replaces the content, in the given order; repeated objects count once.
    void setToMany(int relationship, const std::vector<std::shared_ptr<ManagedObject>>& targets);
    // An object already in the relationship stays where it is.
    void insertIntoToMany(int relationship, const std::shared_ptr<ManagedObject>& target, qsizetype index);
    void removeFromToMany(int relationship, const ManagedObject* target);

    template <typename T> std::vector<std::shared_ptr<T>> typedToMany(int relationship) const
    {
        const auto& objects = toMany(relationship);
        std::vector<std::shared_ptr<T>> result;
        result.reserve(objects.size());
        for (const auto& object : objects)
            result.push_back(std::static_pointer_cast<T>(object));
        return result;
    }
    template <typename T> std::shared_ptr<T> typedToOne(int relationship) const
    {
        return std::static_pointer_cast<T>(toOne(relationship));
    }

private:
    friend class ManagedObjectContext;

    struct Slot {
        std::weak_ptr<ManagedObject> one;
        std::vector<std::shared_ptr<ManagedObject>> many;
    };

    bool canRelate(int relationship, const ManagedObject* target) const;
    // One side only; the callers keep the inverse in step. `knownAbsent`: the caller knows
    // the target is not in the to-many yet, so it is appended without a search.
    void linkPrimitive(int relationship, std::shared_ptr<ManagedObject> target, bool knownAbsent = false);
    void unlinkPrimitive(int relationship, const ManagedObject* target);
    const RelationshipDescription& relationshipAt(int relationship) const;

    const EntityDescription* m_entity = nullptr;
    ManagedObjectContext* m_context = nullptr;
    ManagedObjectID m_id;
    // Inline room for the relationships of the app's entities: one allocation less per
    // object to make and to free.
    QVarLengthArray<Slot, 5> m_slots;
    bool m_deleted = false;
};

// A typed, live view of one ordered to-many relationship of an object, with the
// relationship's mutations (each keeps the inverse in step).
template <typename T> class OrderedSetProxy {
public:
    OrderedSetProxy(std::shared_ptr<ManagedObject> owner, int relationship)
        : m_owner(std::move(owner)), m_relationship(relationship)
    {
    }

    qsizetype count() const { return qsizetype(objects().size()); }
    bool isEmpty() const { return objects().empty(); }
    std::shared_ptr<T> at(qsizetype index) const { return std::static_pointer_cast<T>(objects().at(std::size_t(index))); }
    qsizetype indexOf(const T* object) const
    {
        const auto& list = objects();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == object)
                return qsizetype(i);
        return -1;
    }
    bool contains(const T* object) const { return indexOf(object) >= 0; }
    std::vector<std::shared_ptr<T>> toVector() const { return m_owner->template typedToMany<T>(m_relationship); }

    void addObject(const std::shared_ptr<T>& object) { m_owner->insertIntoToMany(m_relationship, object, count()); }
    void removeObject(const T* object) { m_owner->removeFromToMany(m_relationship, object); }
    void insertObjectAtIndex(const std::shared_ptr<T>& object, qsizetype index)
    {
        m_owner->insertIntoToMany(m_relationship, object, index);
    }
    void removeObjectAtIndex(qsizetype index) { m_owner->removeFromToMany(m_relationship, at(index).get()); }
    void replaceObjectAtIndex(qsizetype index, const std::shared_ptr<T>& object)
    {
        removeObjectAtIndex(index);
        insertObjectAtIndex(object, index);
    }
    void setObjects(const std::vector<std::shared_ptr<T>>& objects)
    {
        m_owner->setToMany(m_relationship, {objects.begin(), objects.end()});
    }

private:
    const std::vector<std::shared_ptr<ManagedObject>>& objects() const { return m_owner->toMany(m_relationship); }

    std::shared_ptr<ManagedObject> m_owner;
    int m_relationship;
};

} // namespace platform::store
