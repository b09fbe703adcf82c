#pragma once

#include "MZRWebShopSubcategoryTableViewCell.h"

// A main category's row: the name alone, underlined by 2 points as wide as the name and
// in the highlighted colour while the row is selected.
class MZRWebShopMainCategoryTableViewCell : public MZRWebShopSubcategoryTableViewCell {
    Q_OBJECT

public:
    explicit MZRWebShopMainCategoryTableViewCell(Style style = Style::Value1, const QString& reuseIdentifier = QString());

    // The cell's selected background.
    platform::ui::View* underlineView() const { return m_underlineView; }

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

protected:
    void layoutSubviews() override;

private:
    void updateTitleHighlight();

    platform::ui::View* m_underlineView = nullptr;
};
