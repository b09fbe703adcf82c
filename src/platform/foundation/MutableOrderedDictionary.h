#pragma once

#include "foundation/OrderedDictionary.h"

#include <algorithm>

namespace platform {

// The insertion-ordered dictionary that can change: an existing key keeps its place
// when set again, a new key goes to the end.
template <typename Key, typename Value>
class MutableOrderedDictionary : public OrderedDictionary<Key, Value> {
    using Base = OrderedDictionary<Key, Value>;

public:
    using Base::Base;
    MutableOrderedDictionary() = default;
    explicit MutableOrderedDictionary(const Base& other) : Base(other) {}

    void setObject(const Value& value, const Key& key) { this->assign(key, value); }
    // Puts the key at the position (clamped to 0..count), moving it when present.
    void insertObject(const Value& value, const Key& key, qsizetype index)
    {
        this->m_keys.removeOne(key);
        index = std::clamp<qsizetype>(index, 0, this->m_keys.size());
        this->m_keys.insert(index, key);
        this->m_values.insert(key, value);
    }
    void removeObjectForKey(const Key& key)
    {
        if (this->m_values.remove(key))
            this->m_keys.removeOne(key);
    }
    void removeAllObjects()
    {
        this->m_keys.clear();
        this->m_values.clear();
    }
};

} // namespace platform
