/*
 * Derives longer and shorter index paths from existing ones and gives paths their ordering, hash
 * and printed form.
 */
#include "ui/IndexPath.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>

namespace platform::ui {

IndexPath IndexPath::byAddingIndex(qsizetype index) const
{
    IndexPath path = *this;
    path.m_indexes.append(index);
    return path;
}

IndexPath IndexPath::byRemovingLastIndex() const
{
    IndexPath path = *this;
    // An empty path stays empty here, whereas removeLastIndex() needs at least one index.
    if (!path.m_indexes.isEmpty())
        path.m_indexes.removeLast();
    return path;
}

std::strong_ordering IndexPath::operator<=>(const IndexPath& other) const
{
    // The first differing index decides: {0, 5} comes before {1}, and {1} before {1, 0}.
    return std::lexicographical_compare_three_way(m_indexes.cbegin(), m_indexes.cend(), other.m_indexes.cbegin(),
                                                  other.m_indexes.cend());
}

QString IndexPath::debugDescription() const
{
    QStringList parts;
    for (qsizetype index : m_indexes)
        parts.append(QString::number(index));
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

size_t qHash(const IndexPath& path, size_t seed)
{
    // Hashes the same indexes that operator== compares, so equal paths hash alike.
    return qHashRange(path.indexes().cbegin(), path.indexes().cend(), seed);
}

} // namespace platform::ui
