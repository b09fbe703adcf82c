#pragma once

#include "MZRShopArticleGridCellView.h"

namespace platform::ui {
class Button;
}

// A cover of the reading-sample history with the button that opens the sample again,
// at the cover's lower right corner and hanging below it. No price row: the cover fills
// the view.
class MZRReadingSampleHistoyCellView : public MZRBookShopArticleView {
    Q_OBJECT

public:
    explicit MZRReadingSampleHistoyCellView(const QRectF& frame = QRectF());

    // Sized to the grid content of the shop type's layout. The caller owns the view.
    static MZRReadingSampleHistoyCellView* shopArticleViewForShopType(MZRShopType shopType);

    // Made on first use with the image "history_leseprobe", at the image's size.
    platform::ui::Button* readingSampleButton();
    // Where the button goes, in the view's coordinates: its bottom edge moved -b points
    // below the cover area (b = floor(w x -0.4), 8 points more on a phone) and its right
    // edge r points inside it (r = floor(w x 0.1), 0 on a phone), w the button's width.
    QRectF readingSampleButtonFrame();

    QSizeF metadataViewSize() const override;
    void updateSubviews() override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_readingSampleButton = nullptr;
};
