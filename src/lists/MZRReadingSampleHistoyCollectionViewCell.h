#pragma once

#include "MZRShopArticleGridCollectionViewCell.h"

class MZRReadingSampleHistoyCellView;

namespace platform::ui {
class Button;
}

// A cover of the reading-sample histories (the history page's row and the full list),
// always in the toys layout, without outline. Its reading-sample button hangs below the
// cell and takes touches there too.
class MZRReadingSampleHistoyCollectionViewCell : public MZRShopArticleGridCollectionViewCell {
    Q_OBJECT

public:
    static constexpr MZRShopType kShopType = MZRShopTypeToys;

    explicit MZRReadingSampleHistoyCollectionViewCell(const QRectF& frame = QRectF());
    // The shop type is the list's; the cell keeps the toys layout whatever it is.
    explicit MZRReadingSampleHistoyCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // The default grid cell size of the toys layout.
    static QSizeF defaultCellSize(MZRShopType shopType = kShopType);

    MZRReadingSampleHistoyCellView* readingSampleArticleView() const;
    platform::ui::Button* readingSampleButton() const;

    void applyLayoutAttributes(const platform::ui::CollectionViewLayoutAttributes& attributes) override;
    QMarginsF overhang() const override;
    QRectF overhangArea() const override;

protected:
    void layoutSubviews() override;

private:
    // The button's place in the cell's coordinates for a cell of that size.
    QRectF buttonFrameForCellSize(const QSizeF& size) const;
};
