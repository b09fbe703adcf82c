#include "MZRJSONKeyIndex.h"

#include <cstring>

std::uint32_t MZRJSONKeyIndex::hash(QStringView key) noexcept
{
    // FNV-1a over the UTF-16 units.
    std::uint32_t h = 2166136261u;
    for (const QChar character : key) {
        h ^= character.unicode();
        h *= 16777619u;
    }
    return h;
}

void MZRJSONKeyIndex::rehash(std::size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t position = 0; position < m_keys.size(); ++position) {
        std::size_t slot = m_hashes[position] & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::uint32_t(position + 1);
    }
}

qsizetype MZRJSONKeyIndex::add(const QString& key)
{
    const qsizetype held = indexOf(key);
    if (held >= 0)
        return held;
    m_keys.push_back(key);
    m_hashes.push_back(hash(key));
    // At most a quarter full: a miss, the common case for keys no rule names, ends at the
    // first empty slot. Keys are added once per class, so rebuilding each time is cheap.
    std::size_t slotCount = 16;
    while (slotCount < 4 * m_keys.size())
        slotCount *= 2;
    rehash(slotCount);
    return qsizetype(m_keys.size() - 1);
}

qsizetype MZRJSONKeyIndex::indexOf(QStringView key) const
{
    if (m_slots.empty())
        return -1;
    const std::uint32_t h = hash(key);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0)
            return -1;
        const std::size_t position = entry - 1;
        const QString& held = m_keys[position];
        if (m_hashes[position] == h && held.size() == key.size()
            && std::memcmp(held.constData(), key.data(), std::size_t(key.size()) * sizeof(QChar)) == 0)
            return qsizetype(position);
    }
}
