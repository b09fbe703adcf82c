#pragma once

#include "MZRNavigationTableViewCell.h"
#include "MZRSegmentedControlNavigationTableCellItem.h"

namespace platform::ui {
class SegmentedControl;
}

// A row with a segmented control (type 9), its segments the item's titles. A choice is
// written into the item and handed to the item's block. Only the control takes touches.
class MZRSegmentedControlNavigationTableViewCell : public MZRNavigationTableViewCell {
    Q_OBJECT

public:
    explicit MZRSegmentedControlNavigationTableViewCell(const QString& reuseIdentifier = QString());

    // A new cell with this class's name and the type's digits as reuse identifier.
    static MZRSegmentedControlNavigationTableViewCell* navigationTableViewCellWithType(quint64 type);

    platform::ui::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    // The shown item when it is a segmented one, else nullptr.
    std::shared_ptr<MZRSegmentedControlNavigationTableCellItem> segmentedNavigationItem() const;

    void prepareCellWithNavigationTableItem(const Item& item) override;
    void segmentedControlValueChangedAction(platform::ui::SegmentedControl* sender);

    // The platform always hears false.
    void setHighlighted(bool highlighted) override;
    bool pointInside(const QPointF& point) const override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::SegmentedControl* m_segmentedControl = nullptr;
};
