#pragma once

#include "MZRNavigationTableViewCell.h"

// A title with its value at the right (type 5).
class MZRTitleTextNavigationTableViewCell : public MZRNavigationTableViewCell {
    Q_OBJECT

public:
    explicit MZRTitleTextNavigationTableViewCell(const QString& reuseIdentifier = QString());

    // A new cell with this class's name and the type's digits as reuse identifier.
    static MZRTitleTextNavigationTableViewCell* navigationTableViewCellWithType(quint64 type);

    // The platform cell's own text label, placed as this row's title.
    platform::ui::Label* titleLabel() const { return textLabel(); }
    platform::ui::Label* textValueLabel() const { return m_textValueLabel; }

    void prepareCellWithNavigationTableItem(const Item& item) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_textValueLabel = nullptr;
};
