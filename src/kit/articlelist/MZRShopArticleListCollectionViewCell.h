#pragma once

#include "MZRShopArticleCollectionViewCell.h"

class MZRShopArticleListCellView;

// The cell of list mode: a list view that fills it. It shows no position.
class MZRShopArticleListCollectionViewCell : public MZRShopArticleCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRShopArticleListCollectionViewCell(const QRectF& frame = QRectF());
    // The list view is the same for every shop type; its cover size follows the article.
    explicit MZRShopArticleListCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // 320 x 155 on a phone, 384 x 160 on a tablet, whatever the shop type.
    static QSizeF defaultCellSize(MZRShopType shopType);
    static QSizeF defaultCellSize() { return defaultCellSize(cellShopType()); }

    MZRShopArticleListCellView* articleView() const { return m_articleView; }

    // Articles only; anything else changes nothing.
    void prepareWithObject(const QVariant& object) override;
    void prepareForReuse() override;

protected:
    // For cells with a list view of their own; the cell takes it over.
    MZRShopArticleListCollectionViewCell(MZRShopArticleListCellView* articleView, const QRectF& frame);
    void layoutSubviews() override;

private:
    MZRShopArticleListCellView* m_articleView = nullptr;
};
