#pragma once

#include "MZRSimpleOptionsTableViewCell.h"

// A region row: its name followed by its number of stores in parentheses, and the theme's
// tinted disclosure arrow of a row that opens a list.
class MZRStoreRegionTableViewCell : public MZRSimpleOptionsTableViewCell {
    Q_OBJECT

public:
    // Always the value-1 style, whatever is asked for.
    explicit MZRStoreRegionTableViewCell(Style style = Style::Value1, const QString& reuseIdentifier = QString());

    // A region shows its name and "(count)"; anything else goes to the base cell.
    void prepareWithObject(const QVariant& object) override;
    void prepareForReuse() override;
};
