#pragma once

#include "MZRBaseTableViewCell.h"

// A row of a category, a filter value or a menu entry: the name from the left inset
// (20 points on the tablet, 10 on the phone), a filter value's hit count in parentheses
// 4 points after it, and the drawn disclosure arrow. The name wraps; it takes the width
// it needs, and a count that would run past the row is hidden rather than overlapping.
class MZRWebShopSubcategoryTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    // Always the title-and-detail style, whatever style is asked for.
    explicit MZRWebShopSubcategoryTableViewCell(Style style = Style::Value1, const QString& reuseIdentifier = QString());

    // Understands a category and a filter element; anything else leaves the texts as
    // they are.
    void prepareWithObject(const QVariant& object) override;

protected:
    void layoutSubviews() override;
};
