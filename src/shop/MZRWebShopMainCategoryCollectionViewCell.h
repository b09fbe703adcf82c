#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Label;
}

// A main category in the start page's header: its name, underlined by 2 points and in
// the highlighted colour while chosen.
class MZRWebShopMainCategoryCollectionViewCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    explicit MZRWebShopMainCategoryCollectionViewCell(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier();
    static constexpr double defaultCellHeight() { return 27; }

    platform::ui::Label* categoryNameLabel() const { return m_categoryNameLabel; }
    // The cell's selected background.
    platform::ui::View* selectedBackground() const { return m_selectedBackground; }

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_categoryNameLabel = nullptr;
    platform::ui::View* m_selectedBackground = nullptr;
};
