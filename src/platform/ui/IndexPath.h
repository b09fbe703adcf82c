#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <initializer_list>

namespace platform::ui {

// A path of indices into nested lists: (section, item) for collections,
// (section, row) for tables, any length elsewhere. Paths order index by index, a
// path before every longer path that starts with it.
class IndexPath {
public:
    IndexPath() = default;
    IndexPath(std::initializer_list<qsizetype> indexes) : m_indexes(indexes) {}
    explicit IndexPath(QList<qsizetype> indexes) : m_indexes(std::move(indexes)) {}

    static IndexPath forItem(qsizetype item, qsizetype section) { return IndexPath{section, item}; }
    static IndexPath forRow(qsizetype row, qsizetype section) { return IndexPath{section, row}; }

    qsizetype length() const { return m_indexes.size(); }
    bool isEmpty() const { return m_indexes.isEmpty(); }
    // The index at a position; -1 past the end.
    qsizetype indexAtPosition(qsizetype position) const { return m_indexes.value(position, -1); }
    const QList<qsizetype>& indexes() const { return m_indexes; }

    qsizetype section() const { return indexAtPosition(0); }
    qsizetype item() const { return indexAtPosition(1); }
    qsizetype row() const { return indexAtPosition(1); }

    IndexPath byAddingIndex(qsizetype index) const;
    IndexPath byRemovingLastIndex() const;
    // In place, for a walk that grows and shrinks one path rather than making one per step.
    void appendIndex(qsizetype index) { m_indexes.append(index); }
    void removeLastIndex() { m_indexes.removeLast(); }

    bool operator==(const IndexPath& other) const { return m_indexes == other.m_indexes; }
    std::strong_ordering operator<=>(const IndexPath& other) const;

    QString debugDescription() const;

private:
    QList<qsizetype> m_indexes;
};

size_t qHash(const IndexPath& path, size_t seed = 0);

} // namespace platform::ui
