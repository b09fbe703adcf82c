/*
 * Picks cell and cover sizes from a fixed table by cover shape and device class. A shop type
 * becomes an identifier, the bootstrap settings map that to a layout key, and the key selects a
 * table row. The infos are built together on the first request and then handed out as shared
 * pointers.
 */
#include "MZRArticleCollectionViewLayoutInfo.h"

#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRUtils.h"

#include <array>

namespace {

// The values index both kSizes and the built infos, so their order must match the table's rows and
// RowCount must stay last.
enum Row { BookRow, AudioRow, GamesRow, RowCount };

// kSizes fills these by position: reordering them would silently swap sizes.
struct Sizes {
    QSizeF detailPageImage, gridCellContent, defaultGridCell, listCellCoverImage;
};

// Per row the phone's sizes, then the tablet's.
constexpr Sizes kSizes[RowCount][2]{
    {{{90, 140}, {90, 158}, {100, 165}, {65, 100}}, {{140, 220}, {140, 240}, {160, 265}, {75, 115}}},
    {{{90, 90}, {90, 108}, {100, 120}, {65, 65}}, {{140, 140}, {140, 160}, {160, 185}, {65, 65}}},
    {{{90, 110}, {90, 138}, {100, 155}, {65, 88}}, {{140, 190}, {140, 210}, {160, 255}, {65, 88}}},
};

MZRArticleCollectionViewLayoutInfo::Shared makeInfo(Row row, bool tablet)
{
    const Sizes& sizes = kSizes[row][tablet ? 1 : 0];
    auto info = std::make_shared<MZRArticleCollectionViewLayoutInfo>();
    info->setDetailPageImageSize(sizes.detailPageImage);
    info->setGridCellContentSize(sizes.gridCellContent);
    info->setDefaultGridCellSize(sizes.defaultGridCell);
    info->setListCellCoverImageSize(sizes.listCellCoverImage);
    // Depends on the device class alone, not on the row.
    info->setDefaultListCellSize(tablet ? QSizeF(384, 168) : QSizeF(320, 150));
    info->setHasCollectionViewCellOutlines(row == GamesRow);
    return info;
}

Row rowForLayoutKey(const QString& key)
{
    if (key == MZRLayoutKeyAudio)
        return AudioRow;
    if (key == MZRLayoutKeyGames)
        return GamesRow;
    // Books, movies and every key not known here.
    return BookRow;
}

} // namespace

MZRArticleCollectionViewLayoutInfo::Shared MZRArticleCollectionViewLayoutInfo::layoutInfoForLayoutKey(const QString& key)
{
    static const std::array<std::array<Shared, 2>, RowCount> infos = [] {
        std::array<std::array<Shared, 2>, RowCount> made;
        for (int row = 0; row < RowCount; ++row)
            made[row] = {makeInfo(Row(row), false), makeInfo(Row(row), true)};
        return made;
    }();
    // The audio key on a tablet reads infos[1][1], whose default grid cell is 160 by 185.
    return infos[rowForLayoutKey(key)][MZRUtils::isDeviceiPad() ? 1 : 0];
}

MZRArticleCollectionViewLayoutInfo::Shared MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(MZRShopType shopType)
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    // Without settings the key stays null and falls through to the book row.
    const auto settings = bootstrap ? bootstrap->applicationSettings() : nullptr;
    return layoutInfoForLayoutKey(settings ? settings->layoutKeyForShopIdentifier(NSStringFromMZRShopType(shopType)) : QString());
}
