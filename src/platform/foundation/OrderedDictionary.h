#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace platform {

// A dictionary whose keys keep the order in which they were first inserted. Copies
// keep the order; the immutable face only reads.
template <typename Key, typename Value>
class OrderedDictionary {
public:
    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<std::pair<Key, Value>> pairs)
    {
        for (const auto& [key, value] : pairs)
            assign(key, value);
    }

    qsizetype count() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const Key& key) const { return m_values.contains(key); }
    std::optional<Value> objectForKey(const Key& key) const
    {
        const auto it = m_values.constFind(key);
        if (it == m_values.cend())
            return std::nullopt;
        return *it;
    }
    // Positions outside 0..count-1 are a programming error.
    const Key& keyAtIndex(qsizetype index) const { return m_keys.at(index); }
    const Value& objectAtIndex(qsizetype index) const { return m_values.find(m_keys.at(index)).value(); }
    qsizetype indexOfKey(const Key& key) const { return m_keys.indexOf(key); }
    const QList<Key>& allKeys() const { return m_keys; }
    QList<Value> allValues() const
    {
        QList<Value> values;
        values.reserve(m_keys.size());
        for (const Key& key : m_keys)
            values.append(m_values.value(key));
        return values;
    }
    // In order; the block sets its bool to stop early.
    void enumerateKeysAndObjects(const std::function<void(const Key&, const Value&, bool& stop)>& block) const
    {
        bool stop = false;
        for (const Key& key : m_keys) {
            block(key, m_values.find(key).value(), stop);
            if (stop)
                return;
        }
    }

    // Equal when keys, order and values are equal.
    friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b)
    {
        return a.m_keys == b.m_keys && a.m_values == b.m_values;
    }

protected:
    void assign(const Key& key, const Value& value)
    {
        if (!m_values.contains(key))
            m_keys.append(key);
        m_values.insert(key, value);
    }

    QList<Key> m_keys;
    QHash<Key, Value> m_values;
};

} // namespace platform
