#pragma once

#include "MZRCollectionViewCellPosition.h"
#include "MZRShopArticleCollectionViewCell.h"

class MZRShopArticleGridCellView;

namespace platform::ui {
class Label;
}

// The cell of grid mode: the grid view for its list's shop type, centred at its own
// size, and the article's 1-based position in the bottom-left corner of the cover area
// when the list shows positions.
class MZRShopArticleGridCollectionViewCell : public MZRShopArticleCollectionViewCell,
                                             public MZRCollectionViewCellPosition {
    Q_OBJECT

public:
    // With the class-wide shop type.
    explicit MZRShopArticleGridCollectionViewCell(const QRectF& frame = QRectF());
    explicit MZRShopArticleGridCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // The grid cell size of the shop type's layout (the book layout's when the shop has
    // none).
    static QSizeF defaultCellSize(MZRShopType shopType);
    static QSizeF defaultCellSize() { return defaultCellSize(cellShopType()); }
    // Makes MZRUtils::defaultArticleGridCellSize() answer defaultCellSize(), for the
    // class-wide shop type of the moment.
    static void installDefaultArticleGridCellSizeProvider();

    MZRShopType shopType() const { return m_shopType; }
    // Made with the cell; its variant never changes.
    MZRShopArticleGridCellView* articleView() const { return m_articleView; }
    // 23 points square on a phone, 28 on a tablet; hidden at position 0.
    platform::ui::Label* positionLabel() const { return m_positionLabel; }

    // Off hides the price row; until it is set nothing is hidden.
    bool showsArticleMetaData() const { return m_showsArticleMetaData; }
    void setShowsArticleMetaData(bool shows);

    // Articles only; anything else changes nothing.
    void prepareWithObject(const QVariant& object) override;
    quint64 collectionViewPosition() const override { return m_position; }
    void setCollectionViewPosition(quint64 position) override;
    void prepareForReuse() override;

protected:
    // For cells with an article view of their own; the cell takes it over.
    MZRShopArticleGridCollectionViewCell(MZRShopType shopType, MZRShopArticleGridCellView* articleView,
                                         const QRectF& frame);
    void layoutSubviews() override;

private:
    MZRShopType m_shopType;
    MZRShopArticleGridCellView* m_articleView = nullptr;
    platform::ui::Label* m_positionLabel = nullptr;
    bool m_showsArticleMetaData = false;
    quint64 m_position = 0;
};
