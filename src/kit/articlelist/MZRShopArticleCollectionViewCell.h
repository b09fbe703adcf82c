#pragma once

#include "MZRCollectionViewCell.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRSeparatorCollectionViewCell.h"
#include "MZRShopType.h"

#include <QSizeF>
#include <QString>

#include <functional>

// The base of the cells of article lists (grid and list). A cell gets the shop type of
// its list when it is made, which picks its article view and its size: each list
// registers its cells with its own shop type, so lists of different shops shown at once
// never take each other's cells. The class-wide shop type (the last list shown) only
// serves cells made without one and the app-wide default grid cell size.
class MZRShopArticleCollectionViewCell : public MZRSeparatorCollectionViewCell, public MZRCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRShopArticleCollectionViewCell(const QRectF& frame = QRectF());

    // One value for this class and every subclass; 6 (toys) at start.
    static MZRShopType cellShopType();
    static void setCellShopType(MZRShopType shopType);

    // 0 x 0: the base has no article view.
    static QSizeF defaultCellSize(MZRShopType shopType);
    static QSizeF defaultCellSize() { return defaultCellSize(cellShopType()); }

    // Takes the outline mask of the article layout's attributes; other attributes leave
    // the mask alone.
    void applyLayoutAttributes(const platform::ui::CollectionViewLayoutAttributes& attributes) override;
    // The subclasses fill themselves.
    void prepareWithObject(const QVariant& object) override;
};

// What a list screen needs of an article cell class: its reuse identifier, a factory
// for its list's shop type and its default size for that shop type. Subclassed
// screens answer their own cells with `of<Cell>()`; an empty one stands for no class.
struct MZRShopArticleCellClass {
    QString reuseIdentifier;
    std::function<MZRShopArticleCollectionViewCell*(MZRShopType)> make;
    std::function<QSizeF(MZRShopType)> defaultCellSize;

    explicit operator bool() const { return bool(make); }
    bool operator==(const MZRShopArticleCellClass& other) const { return reuseIdentifier == other.reuseIdentifier; }

    // Cell needs a constructor taking the shop type and a static defaultCellSize(shopType).
    template <typename Cell>
    static MZRShopArticleCellClass of()
    {
        return {mzr_defaultReuseIdentifier<Cell>(),
                [](MZRShopType shopType) -> MZRShopArticleCollectionViewCell* { return new Cell(shopType); },
                [](MZRShopType shopType) { return Cell::defaultCellSize(shopType); }};
    }
};
