#pragma once

#include "MZRSimpleOptionsTableViewCell.h"

// A region row: its name, then its number of stores in parentheses, with the disclosure arrow.
class MZRStoreRegionTableViewCell : public MZRSimpleOptionsTableViewCell {
    Q_OBJECT

public:
    // Always the value-1 style, whatever is asked for.
    explicit MZRStoreRegionTableViewCell(Style style = Style::Value1, const QString& reuseIdentifier = QString());

    void prepareWithObject(const QVariant& object) override;
    void prepareForReuse() override;
};
