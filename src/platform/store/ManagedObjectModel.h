#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::store {

class ManagedObject;

// What happens to the objects at the other end when an object is deleted.
enum class DeleteRule {
    Nullify, // they only lose their link to it
    Cascade, // they are deleted as well
};

// A to-one or ordered to-many relationship and the name of its inverse in the
// destination entity. Every relationship has an inverse; the store keeps both sides.
struct RelationshipDescription {
    QString name;
    QString destinationEntity;
    QString inverseName;
    bool toMany = false;
    DeleteRule deleteRule = DeleteRule::Nullify;
    // Filled in by the model.
    int inverseIndex = -1;
};

// One entity: its name (the class name), how to make an object of it, and its
// relationships. Attributes are plain members of the entity's class.
struct EntityDescription {
    QString name;
    std::function<std::shared_ptr<ManagedObject>()> factory;
    std::vector<RelationshipDescription> relationships;

    int relationshipIndex(const QString& relationshipName) const;
};

// The entities a context works with. Built once; inverses are resolved and checked here.
class ManagedObjectModel {
public:
    // Null when an inverse is missing or does not point back (logged).
    static std::shared_ptr<const ManagedObjectModel> create(std::vector<EntityDescription> entities);

    const EntityDescription* entityForName(const QString& name) const;
    QStringList entityNames() const;

private:
    std::vector<std::unique_ptr<EntityDescription>> m_entities;
    QHash<QString, const EntityDescription*> m_byName;
};

} // namespace platform::store
