#pragma once

#include "ui/CollectionViewCell.h"

// A cell whose only touch feedback is a plain view behind its content, shown while a
// finger rests on it. The platform's own highlighted and selected looks never show:
// the cell always reports itself neither highlighted nor selected.
class MZRHighlightCollectionViewCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    explicit MZRHighlightCollectionViewCell(const QRectF& frame = QRectF());

    // Clear unless a subclass colours it.
    platform::ui::View* highlightedView();

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* m_highlightedView = nullptr;
};
