#pragma once

#include "MZRShopArticleGridCollectionViewCell.h"

class MZRRecommendationCellView;

namespace platform::ui {
class Button;
}

// A cell of the recommendation grids: a recommendation view of the recommendation cell
// size at its corner. The bookseller avatar reaches past the cell's edge and takes
// touches there too.
class MZRRecommendationCollectionViewCell : public MZRShopArticleGridCollectionViewCell {
    Q_OBJECT

public:
    static constexpr double kMetaDataHeight = 25;
    static constexpr double kMetadataSpacing = 4;

    explicit MZRRecommendationCollectionViewCell(const QRectF& frame = QRectF());
    explicit MZRRecommendationCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // The recommendation cell size, whatever the shop type.
    static QSizeF defaultCellSize(MZRShopType shopType);

    MZRRecommendationCellView* recommendationView() const;
    platform::ui::Button* booksellerProfileButton() const;

    void prepareForReuse() override;
    QMarginsF overhang() const override;
    QRectF overhangArea() const override;

protected:
    // For cells whose recommendation view has a size of their own; the cell takes it over.
    MZRRecommendationCollectionViewCell(MZRShopType shopType, MZRRecommendationCellView* view, const QRectF& frame);
    void layoutSubviews() override;
};
