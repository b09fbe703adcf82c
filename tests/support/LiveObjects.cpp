#include "LiveObjects.h"

#include <QMetaObject>

#include <mutex>

// Qt's table of hooks for object tools (stable since Qt 5.4): slot 3 is called as every
// QObject is made, slot 4 as it goes.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace testsupport {

namespace {
constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;
// Held by the hooks while they use the current record, and by its end: another thread's
// object made just as the record ends must not write into a record already gone.
std::mutex s_lock;
LiveObjects* s_current = nullptr;
using ObjectHook = void (*)(QObject*);
} // namespace

LiveObjects::LiveObjects()
{
    std::lock_guard lock(s_lock);
    Q_ASSERT(!s_current);
    s_current = this;
    m_previousAdd = qtHookData[kAddObjectHook];
    m_previousRemove = qtHookData[kRemoveObjectHook];
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&LiveObjects::added);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&LiveObjects::removed);
}

LiveObjects::~LiveObjects()
{
    std::lock_guard lock(s_lock);
    qtHookData[kAddObjectHook] = m_previousAdd;
    qtHookData[kRemoveObjectHook] = m_previousRemove;
    s_current = nullptr;
}

void LiveObjects::added(QObject* object)
{
    quintptr previous = 0;
    {
        std::lock_guard lock(s_lock);
        if (!s_current)
            return;
        s_current->m_objects.emplace(object, std::this_thread::get_id());
        previous = s_current->m_previousAdd;
    }
    if (previous)
        reinterpret_cast<ObjectHook>(previous)(object);
}

void LiveObjects::removed(QObject* object)
{
    quintptr previous = 0;
    {
        std::lock_guard lock(s_lock);
        if (!s_current)
            return;
        s_current->m_objects.erase(object);
        previous = s_current->m_previousRemove;
    }
    if (previous)
        reinterpret_cast<ObjectHook>(previous)(object);
}

namespace {
// The browser engine makes objects in a library built without type information, whose
// tables the sanitizer's type check takes for broken; the call is sound on them. Walked
// here rather than through QObject::inherits, whose inline body would be checked.
#if defined(__clang__)
__attribute__((no_sanitize("vptr")))
#endif
bool isOfClass(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    return false;
}
} // namespace

int LiveObjects::count(const char* className)
{
    std::lock_guard lock(s_lock);
    int found = 0;
    const std::thread::id here = std::this_thread::get_id();
    for (const auto& [object, maker] : m_objects) {
        // Another thread's object may still be under construction: its class is not yet known.
        if (maker == here && isOfClass(object, className))
            ++found;
    }
    return found;
}

} // namespace testsupport
