/*
 * Keeps a flat list of observers and calls the matching handlers from inside post, so they have
 * run by the time it returns. Adding appends an entry under a fresh id; removal goes by that id,
 * by owner, or by owner and name. The list and the id counter have no lock, so calls on one center
 * must not overlap between threads.
 */
#include "foundation/NotificationCenter.h"

#include "foundation/SharedInstance.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    return SharedInstance<NotificationCenter>::get(&makeShared<NotificationCenter>);
}

std::shared_ptr<NotificationCenter> NotificationCenter::setDefaultCenter(std::shared_ptr<NotificationCenter> center)
{
    return SharedInstance<NotificationCenter>::replace(std::move(center));
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* owner, const QString& name, Handler handler,
                                                               const void* sender)
{
    const ObserverId id = m_nextId++;
    // Shared, so that the copy post takes keeps a handler alive while it runs, even when it
    // removes its own observer.
    m_observers.push_back({id, owner, name, sender, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::erase_if(m_observers, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::erase_if(m_observers, [owner](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const QString& name)
{
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner && o.name == name; });
}

bool NotificationCenter::hasObserver(const void* owner, const QString& name) const
{
    // An empty name asks for any observer of the owner, whereas removal by owner and name compares
    // the name exactly.
    return std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer& o) {
        return o.owner == owner && (name.isEmpty() || o.name == name);
    });
}

void NotificationCenter::post(const Notification& notification)
{
    // Observers may change the list while being called: deliver to a snapshot, and skip
    // anyone removed in the meantime.
    std::vector<std::pair<ObserverId, std::shared_ptr<Handler>>> targets;
    for (const Observer& o : m_observers) {
        if ((o.name.isEmpty() || o.name == notification.name) && (!o.sender || o.sender == notification.sender))
            targets.emplace_back(o.id, o.handler);
    }
    for (const auto& [id, handler] : targets) {
        // Ids are not reused, so an owner that was removed and added again during this post does
        // not pass for its old entry; the new one first hears the next post.
        const bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                            [id = id](const Observer& o) { return o.id == id; });
        if (stillThere)
            (*handler)(notification);
    }
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    post(Notification{name, sender, {}, userInfo});
}

} // namespace platform
