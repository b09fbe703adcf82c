#pragma once

#include "MZRTableItemCollectionViewCell.h"

#include "ui/IndexPath.h"

class MZRTableCellHeaderCollectionViewCell;

class MZRTableCellHeaderCollectionViewCellDelegate {
public:
    virtual ~MZRTableCellHeaderCollectionViewCellDelegate() = default;

    virtual void tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(
        MZRTableCellHeaderCollectionViewCell& cell, MZRTableCellHeaderCollectionViewCell& headerCell) = 0;
    // An empty (null) title leaves the header's text as it is.
    virtual QString tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(
        MZRTableCellHeaderCollectionViewCell& cell, const platform::ui::IndexPath& indexPath) = 0;
};

// A row-look section header that answers a tap itself, as headers are not items of
// the collection view. The tap counts only when the finger is lifted on the header.
class MZRTableCellHeaderCollectionViewCell : public MZRTableItemCollectionViewCell {
    Q_OBJECT

public:
    using MZRTableItemCollectionViewCell::MZRTableItemCollectionViewCell;

    // Not owned; the owner clears it before it goes.
    MZRTableCellHeaderCollectionViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRTableCellHeaderCollectionViewCellDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MZRTableCellHeaderCollectionViewCellDelegate* m_delegate = nullptr;
    bool m_tracking = false;
};
