#pragma once

#include "MZRShopArticleGridCollectionViewCell.h"

class MZRBooksellerCellView;

namespace platform::ui {
class Button;
}

// The grid cell of one bookseller review. It hosts the avatar itself, so that the part
// hanging past the cover, or past the cell's edge, still shows and takes taps first.
class MZRBooksellerCollectionViewCell : public MZRShopArticleGridCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRBooksellerCollectionViewCell(const QRectF& frame = QRectF());

    // The grid cell of books, 20 points taller on the phone.
    static QSizeF defaultCellSize();

    // Made for books whatever the article.
    MZRBooksellerCellView* booksellerView() const;
    platform::ui::Button* booksellerProfileButton() const;

    QMarginsF overhang() const override;
    QRectF overhangArea() const override;
    bool pointInside(const QPointF& point) const override;
    View* hitTest(const QPointF& point) override;

protected:
    void layoutSubviews() override;

private:
    // The article view's and the avatar's frames in a cell of the size.
    QRectF articleViewFrameForSize(const QSizeF& size) const;
    QRectF avatarFrameForSize(const QSizeF& size) const;
};
