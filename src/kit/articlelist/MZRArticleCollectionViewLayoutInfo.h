#pragma once

#include "MZRShopType.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>

// The layout keys of the bootstrap settings' category mapping: the cover shape of a shop.
inline const QString MZRLayoutKeyBooks = QStringLiteral("layout_book");
inline const QString MZRLayoutKeyAudio = QStringLiteral("layout_audio");
inline const QString MZRLayoutKeyGames = QStringLiteral("layout_games");
inline const QString MZRLayoutKeyMovies = QStringLiteral("layout_movies");

// The sizes, in points, of everything an article cell or page shows for one cover shape
// on one device class (tablet or phone): tall covers for books and movies, square ones
// for audio, in between for games.
class MZRArticleCollectionViewLayoutInfo {
public:
    using Shared = std::shared_ptr<const MZRArticleCollectionViewLayoutInfo>;

    // The info of a layout key on the current device class. Each (layout, device class)
    // has one shared info that nobody changes, as it is asked per appearance, per cell
    // size and per list-cell layout; copy it to change it. A key outside the four, or
    // none, gives the book layout: articles of an unmapped shop, or shown before the
    // bootstrap document has loaded, still get covers and cells of a size.
    static Shared layoutInfoForLayoutKey(const QString& key);
    // The key that the loaded bootstrap settings map the shop's identifier to.
    static Shared categorylayoutforShopType(MZRShopType shopType);
    // Anything that answers shopType(), such as a category; none is shop type 0.
    template <typename Category>
    static Shared categorylayoutforCategory(const Category* category)
    {
        return categorylayoutforShopType(category ? MZRShopType(category->shopType()) : MZRShopTypeNone);
    }

    QSizeF detailPageImageSize() const { return m_detailPageImageSize; }
    void setDetailPageImageSize(const QSizeF& size) { m_detailPageImageSize = size; }
    bool hasCollectionViewCellOutlines() const { return m_hasCollectionViewCellOutlines; }
    void setHasCollectionViewCellOutlines(bool outlines) { m_hasCollectionViewCellOutlines = outlines; }
    QMarginsF collectionViewInsets() const { return m_collectionViewInsets; }
    void setCollectionViewInsets(const QMarginsF& insets) { m_collectionViewInsets = insets; }
    // The area of the grid cell's article view.
    QSizeF gridCellContentSize() const { return m_gridCellContentSize; }
    void setGridCellContentSize(const QSizeF& size) { m_gridCellContentSize = size; }
    QSizeF defaultGridCellSize() const { return m_defaultGridCellSize; }
    void setDefaultGridCellSize(const QSizeF& size) { m_defaultGridCellSize = size; }
    QSizeF listCellCoverImageSize() const { return m_listCellCoverImageSize; }
    void setListCellCoverImageSize(const QSizeF& size) { m_listCellCoverImageSize = size; }
    QSizeF defaultListCellSize() const { return m_defaultListCellSize; }
    void setDefaultListCellSize(const QSizeF& size) { m_defaultListCellSize = size; }

    bool operator==(const MZRArticleCollectionViewLayoutInfo&) const = default;

private:
    QSizeF m_detailPageImageSize{0, 0};
    bool m_hasCollectionViewCellOutlines = false;
    QMarginsF m_collectionViewInsets;
    QSizeF m_gridCellContentSize{0, 0};
    QSizeF m_defaultGridCellSize{0, 0};
    QSizeF m_listCellCoverImageSize{0, 0};
    QSizeF m_defaultListCellSize{0, 0};
};
