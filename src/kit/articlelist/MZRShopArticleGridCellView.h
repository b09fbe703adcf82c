#pragma once

#include "MZRArticleCoverImageViewDelegate.h"
#include "MZRShopArticleAbstractCellView.h"
#include "MZRShopType.h"

#include "ui/Color.h"
#include "ui/Font.h"

class MZRArticleCoverImageView;
class MZRRatingBar;

// One article in a grid cell: the cover on top and under it one row with the selling
// price on the left and the star rating on the right. It is its cover view's delegate
// (until an owner takes that over) to place the stars again once a cover has come.
class MZRShopArticleGridCellView : public MZRShopArticleAbstractCellView, public MZRArticleCoverImageViewDelegate {
    Q_OBJECT

public:
    static inline const QString kFullStarImageName = QStringLiteral("stern_customer_cell_active");
    static inline const QString kEmptyStarImageName = QStringLiteral("stern_customer_cell_inactive");
    static constexpr double kStarSpacing = 1.0;
    // The height of the price row below its spacing.
    static constexpr double kMetadataRowHeight = 20.0;
    static constexpr double kMetadataSpacingPhone = 8.0;
    static constexpr double kMetadataSpacingPad = 18.0;
    // The least room between the price and the stars. The phone's price fonts leave it
    // beside a price below 100 euros; a price that still runs into the stars (on a phone
    // 100 euros and more, or a franc price) keeps its room and the stars give way.
    static constexpr double kRatingBarGap = 2.0;

    explicit MZRShopArticleGridCellView(const QRectF& frame = QRectF());

    // The view for articles of the shop type, sized to its layout's grid content: books
    // (and unknown types) stand on the bottom edge, games show their medium in the
    // placeholder, audio and music are centred. The caller owns the view.
    static MZRShopArticleGridCellView* shopArticleViewForShopType(MZRShopType shopType);

    platform::ui::View* coverViewContainer() const { return m_coverViewContainer; }
    platform::ui::View* metaDataViewContainer() const { return m_metaDataViewContainer; }
    MZRArticleCoverImageView* coverImageView() const { return m_coverImageView; }
    platform::ui::Label* currentPriceLabel() const { return m_currentPriceLabel; }
    MZRRatingBar* ratingBar() const { return m_ratingBar; }

    // The gap between the cover area and the price row.
    double metadataSpacing() const { return m_metadataSpacing; }
    void setMetadataSpacing(double spacing);
    // (width, metadataSpacing + 20): the price row with its gap.
    virtual QSizeF metadataViewSize() const;

    // Always clear.
    virtual platform::ui::Color priceLabelBackgroundColor() const;
    // A slot for subclasses; the grid view does not apply it.
    platform::ui::Font priceLabelFont() const { return m_priceLabelFont; }
    void setPriceLabelFont(const platform::ui::Font& font) { m_priceLabelFont = font; }

    void updateSubviews() override;
    // The special-price font class for a discount, else the regular one; applied only
    // when it differs from the label's.
    void updatePriceFontClass();

    void coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView, bool didFinishLoading) override;

protected:
    // For the variants: the cover view to show, taken over by this view.
    MZRShopArticleGridCellView(const QRectF& frame, MZRArticleCoverImageView* coverImageView);
    void layoutSubviews() override;

private:
    platform::ui::View* m_coverViewContainer = nullptr;
    platform::ui::View* m_metaDataViewContainer = nullptr;
    MZRArticleCoverImageView* m_coverImageView = nullptr;
    platform::ui::Label* m_currentPriceLabel = nullptr;
    MZRRatingBar* m_ratingBar = nullptr;
    double m_metadataSpacing = 0;
    platform::ui::Font m_priceLabelFont;
};

// Book covers fitted tightly, standing flush left on the bottom edge.
class MZRBookShopArticleView : public MZRShopArticleGridCellView {
    Q_OBJECT

public:
    explicit MZRBookShopArticleView(const QRectF& frame = QRectF());

protected:
    MZRBookShopArticleView(const QRectF& frame, MZRArticleCoverImageView* coverImageView);
};

// Covers centred, with the medium (the console) in the placeholder where books show
// their authors.
class MZRGamesShopArticleView : public MZRShopArticleGridCellView {
    Q_OBJECT

public:
    explicit MZRGamesShopArticleView(const QRectF& frame = QRectF());

protected:
    MZRGamesShopArticleView(const QRectF& frame, MZRArticleCoverImageView* coverImageView);
};
