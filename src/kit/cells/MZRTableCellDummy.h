#pragma once

#include "MZRBaseTableViewCell.h"

#include <QMarginsF>

// A table row shown inside a collection cell so that the item looks like a row. It
// never takes a touch, so taps reach the collection cell underneath, and it places
// its title and accessory against its own insets.
class MZRTableCellDummy : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    static constexpr double kAccessoryWidth = 12;

    using MZRBaseTableViewCell::MZRBaseTableViewCell;

    // Left: where the title starts; right: room right of the accessory.
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF& insets);

    bool pointInside(const QPointF&) const override { return false; }

protected:
    void layoutSubviews() override;

private:
    QMarginsF m_insets;
};
