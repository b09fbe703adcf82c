#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
}

// The button that leads to all favourites of one kind.
class MZRAllFavoritesButtonCollectionViewCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    explicit MZRAllFavoritesButtonCollectionViewCell(const QRectF& frame = QRectF());
    platform::ui::Button* actionButton() const { return m_actionButton; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_actionButton = nullptr;
};
