#pragma once

#include "MZRNavigationTableViewCell.h"

namespace platform::ui {
class ImageView;
}

// A tenant row: the tenant's image and title. Type 6 is ticked while selected (the tick
// is the item's `selected`), type 7 leads on with the arrow, type 8 takes no tick.
class MZRMandantNavigationTableViewCell : public MZRNavigationTableViewCell {
    Q_OBJECT

public:
    explicit MZRMandantNavigationTableViewCell(const QString& reuseIdentifier = QString());

    // A new cell with this class's name and the type's digits as reuse identifier.
    static MZRMandantNavigationTableViewCell* navigationTableViewCellWithType(quint64 type);

    // The platform cell's own text label, placed as this row's title.
    platform::ui::Label* titleLabel() const { return textLabel(); }
    platform::ui::ImageView* mandantImageView() const { return m_mandantImageView; }
    bool selectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

    void prepareCellWithNavigationTableItem(const Item& item) override;
    void setSelected(bool selected) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::ImageView* m_mandantImageView = nullptr;
    bool m_selectable = true;
};
