/*
 * Carries what a segmented row needs beyond a plain item: the segment titles, the chosen index and
 * a block to run on a change. The cell reads the titles and index when it is prepared, and writes
 * the index back when the user chooses.
 */
#pragma once

#include "MZRNavigationTableCellItem.h"

#include <QStringList>

#include <functional>

// The item of a segmented-control row (type 9).
class MZRSegmentedControlNavigationTableCellItem : public MZRNavigationTableCellItem {
public:
    using SegmentedChangedBlock = std::function<void(qint64 selectedIndex)>;

    static std::shared_ptr<MZRSegmentedControlNavigationTableCellItem>
    navigationitemWithTitle(const QString& title, quint64 type, const platform::ui::IndexPath& indexPath);

    const QStringList& segmentTitles() const { return m_segmentTitles; }
    void setSegmentTitles(const QStringList& titles) { m_segmentTitles = titles; }
    qint64 selectedSegementIndex() const { return m_selectedSegementIndex; }
    // Only stores the index: the block does not run, and it is not checked against the titles.
    void setSelectedSegementIndex(qint64 index) { m_selectedSegementIndex = index; }
    const SegmentedChangedBlock& segmentedChangedBlock() const { return m_segmentedChangedBlock; }
    void setSegmentedChangedBlock(SegmentedChangedBlock block) { m_segmentedChangedBlock = std::move(block); }

private:
    QStringList m_segmentTitles;
    qint64 m_selectedSegementIndex = 0;
    // May stay empty; the cell tests it before calling.
    SegmentedChangedBlock m_segmentedChangedBlock;
};
