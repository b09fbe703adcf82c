#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// A fixed set of keys (a class's property names and the first components of its rules),
// found by position. The mapping looks up every key of every dictionary here; Qt's seeded
// string hash costs more than the look-up itself for keys this short, so the index hashes
// the characters with a few multiplications and compares the one key that hash leads to.
class MZRJSONKeyIndex {
public:
    // Keys are added in order and keep their position; adding a key held already returns
    // its first position.
    qsizetype add(const QString& key);
    // The position of `key`, or -1.
    qsizetype indexOf(QStringView key) const;
    qsizetype size() const { return qsizetype(m_keys.size()); }
    const QString& keyAt(qsizetype position) const { return m_keys[std::size_t(position)]; }

private:
    static std::uint32_t hash(QStringView key) noexcept;
    void rehash(std::size_t slotCount);

    std::vector<QString> m_keys;
    std::vector<std::uint32_t> m_hashes;
    // Open addressing with linear probing; a slot holds position + 1, 0 when empty.
    std::vector<std::uint32_t> m_slots;
};
