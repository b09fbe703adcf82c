#pragma once

#include "MZRBaseTableViewCell.h"

inline const QString MZRCheckmarkCellIdentifier = QStringLiteral("MZRCheckmarkCell");

// A row of a simple option list: the detail text (a hit count, say) follows the title
// instead of standing at the right edge.
class MZRSimpleOptionsTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    static constexpr double kDetailGap = 8;

    explicit MZRSimpleOptionsTableViewCell(Style style = Style::Value1,
                                           const QString& reuseIdentifier = MZRCheckmarkCellIdentifier);

    void layoutSubviews() override;
};
