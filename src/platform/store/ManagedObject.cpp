/*
 * Keeps the two sides of a relationship between objects in step. The setters check a change with
 * canRelate, cut the links it replaces, write both sides and then tell the context, if there is
 * one. The primitives touch one side only and neither check targets nor report, so their caller
 * has to handle the other side. To-many lists share ownership of their objects, while a to-one
 * link is weak and reads as null once its target is gone.
 */
#include "store/ManagedObject.h"

#include "store/ManagedObjectContext.h"

#include "foundation/Log.h"

#include <algorithm>

namespace platform::store {

namespace {

const std::vector<std::shared_ptr<ManagedObject>>& emptyList()
{
    // toMany returns a reference, so a bad index needs a list that outlives the call.
    static const std::vector<std::shared_ptr<ManagedObject>> empty;
    return empty;
}

} // namespace

const RelationshipDescription& ManagedObject::relationshipAt(int relationship) const
{
    return m_entity->relationships[std::size_t(relationship)];
}

bool ManagedObject::canRelate(int relationship, const ManagedObject* target) const
{
    if (!m_entity || relationship < 0 || relationship >= m_slots.size()) {
        MZR_LOG_ERROR(QStringLiteral("No relationship %1 on this object").arg(relationship));
        return false;
    }
    // Null passes before the tests on deletion, so a deleted object can still drop its links;
    // setToMany and removeFromToMany pass null to check the index alone.
    if (!target)
        return true;
    const auto& description = relationshipAt(relationship);
    if (!target->m_entity || target->m_entity->name != description.destinationEntity) {
        MZR_LOG_ERROR(QStringLiteral("%1.%2 cannot hold that object").arg(m_entity->name, description.name));
        return false;
    }
    // Like the platform's contexts: no links across contexts, none to deleted objects.
    if (target->m_context != m_context || m_deleted || target->m_deleted) {
        MZR_LOG_ERROR(QStringLiteral("%1.%2: objects of different contexts").arg(m_entity->name, description.name));
        return false;
    }
    return true;
}

void ManagedObject::linkPrimitive(int relationship, std::shared_ptr<ManagedObject> target, bool knownAbsent)
{
    Slot& slot = m_slots[std::size_t(relationship)];
    if (!relationshipAt(relationship).toMany) {
        slot.one = target;
        return;
    }
    // The list holds an object once at most; knownAbsent spares the linear search where the caller
    // has ruled a repeat out.
    if (knownAbsent || std::find(slot.many.cbegin(), slot.many.cend(), target) == slot.many.cend())
        slot.many.push_back(std::move(target));
}

void ManagedObject::unlinkPrimitive(int relationship, const ManagedObject* target)
{
    Slot& slot = m_slots[std::size_t(relationship)];
    if (!relationshipAt(relationship).toMany) {
        if (slot.one.lock().get() == target)
            slot.one.reset();
        return;
    }
    auto found = std::find_if(slot.many.begin(), slot.many.end(), [target](const auto& o) { return o.get() == target; });
    if (found != slot.many.end())
        slot.many.erase(found);
}

std::shared_ptr<ManagedObject> ManagedObject::toOne(int relationship) const
{
    if (relationship < 0 || qsizetype(relationship) >= m_slots.size())
        return nullptr;
    return m_slots[std::size_t(relationship)].one.lock();
}

const std::vector<std::shared_ptr<ManagedObject>>& ManagedObject::toMany(int relationship) const
{
    if (relationship < 0 || qsizetype(relationship) >= m_slots.size())
        return emptyList();
    // The caller gets the live list and not a copy, so changing the relationship while looping
    // over it can invalidate the iterators.
    return m_slots[std::size_t(relationship)].many;
}

void ManagedObject::setToOne(int relationship, const std::shared_ptr<ManagedObject>& target)
{
    if (!canRelate(relationship, target.get()))
        return;
    const auto& description = relationshipAt(relationship);
    Q_ASSERT(!description.toMany);
    const auto previous = m_slots[std::size_t(relationship)].one.lock();
    if (previous == target)
        return;
    if (previous)
        previous->unlinkPrimitive(description.inverseIndex, this);
    // If A pairs with X and B now takes X, A's link is reset here; otherwise A would still name X
    // while X names B.
    if (target && !target->relationshipAt(description.inverseIndex).toMany) {
        // One-to-one: the target leaves its previous partner.
        if (auto partner = target->toOne(description.inverseIndex))
            partner->unlinkPrimitive(relationship, target.get());
    }
    m_slots[std::size_t(relationship)].one = target;
    // Both sides are kept in step, so an object whose to-one did not name the target is
    // not in the target's to-many.
    if (target)
        target->linkPrimitive(description.inverseIndex, shared_from_this(), true);
    if (m_context)
        m_context->objectDidChange();
}

void ManagedObject::insertIntoToMany(int relationship, const std::shared_ptr<ManagedObject>& target, qsizetype index)
{
    if (!target || !canRelate(relationship, target.get()))
        return;
    const auto& description = relationshipAt(relationship);
    Q_ASSERT(description.toMany);
    auto& list = m_slots[std::size_t(relationship)].many;
    // An object already listed keeps its place: inserting it again at another index moves nothing
    // and reports nothing.
    if (std::find(list.cbegin(), list.cend(), target) != list.cend())
        return;
    const auto& inverse = target->relationshipAt(description.inverseIndex);
    if (!inverse.toMany) {
        // A to-one inverse allows one owner, so the target leaves the old owner's list before its
        // back link is overwritten.
        if (auto previousOwner = target->toOne(description.inverseIndex))
            previousOwner->unlinkPrimitive(relationship, target.get());
    }
    // With three entries, an index of 9 appends at 3 and -1 inserts at 0.
    index = std::clamp<qsizetype>(index, 0, qsizetype(list.size()));
    list.insert(list.begin() + index, target);
    target->linkPrimitive(description.inverseIndex, shared_from_this());
    if (m_context)
        m_context->objectDidChange();
}

void ManagedObject::removeFromToMany(int relationship, const ManagedObject* target)
{
    if (!target || !canRelate(relationship, nullptr))
        return;
    const auto& description = relationshipAt(relationship);
    auto& list = m_slots[std::size_t(relationship)].many;
    auto found = std::find_if(list.begin(), list.end(), [target](const auto& o) { return o.get() == target; });
    if (found == list.end())
        return;
    const auto keep = *found; // alive until both sides are cut
    list.erase(found);
    keep->unlinkPrimitive(description.inverseIndex, this);
    if (m_context)
        m_context->objectDidChange();
}

// Going from A, B, C to C, A, D removes B, unlinks A and C, then inserts all three in the new
// order; the context hears of five changes: one removal, three insertions and the closing call.
// insertIntoToMany skips nulls and repeats in the targets, so the first occurrence sets the place.
void ManagedObject::setToMany(int relationship, const std::vector<std::shared_ptr<ManagedObject>>& targets)
{
    if (!canRelate(relationship, nullptr))
        return;
    const auto& description = relationshipAt(relationship);
    // A copy, since removeFromToMany edits the list while the loop runs.
    const auto previous = m_slots[std::size_t(relationship)].many;
    for (const auto& object : previous)
        if (std::find(targets.cbegin(), targets.cend(), object) == targets.cend())
            removeFromToMany(relationship, object.get());
    // What stays is taken out and put back in the new order.
    m_slots[std::size_t(relationship)].many.clear();
    // The back links go too, so an object that insertIntoToMany then refuses, a deleted one for
    // instance, is linked on neither side.
    for (const auto& object : previous)
        if (std::find(targets.cbegin(), targets.cend(), object) != targets.cend())
            object->unlinkPrimitive(description.inverseIndex, this);
    for (const auto& object : targets)
        insertIntoToMany(relationship, object, qsizetype(m_slots[std::size_t(relationship)].many.size()));
    if (m_context)
        m_context->objectDidChange();
}

} // namespace platform::store
