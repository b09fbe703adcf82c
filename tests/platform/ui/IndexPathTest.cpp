/*
 * Checks how index paths read their parts, grow and shrink, compare, and serve as set keys.
 */
#include "ui/IndexPath.h"

#include <QSet>

#include <gtest/gtest.h>

using platform::ui::IndexPath;

TEST(IndexPath, NamesItsIndexesAndOrdersIndexByIndex)
{
    const IndexPath path = IndexPath::forItem(4, 2);
    EXPECT_EQ(path.section(), 2);
    EXPECT_EQ(path.item(), 4);
    EXPECT_EQ(path.row(), 4);
    // A path with only a section has no item, which reads as -1.
    EXPECT_EQ(IndexPath({3}).item(), -1);

    const IndexPath deep = path.byAddingIndex(7);
    EXPECT_EQ(deep.length(), 3);
    EXPECT_EQ(deep.indexAtPosition(2), 7);
    EXPECT_EQ(deep.byRemovingLastIndex(), path);

    EXPECT_LT(IndexPath({0, 9}), IndexPath({1, 0}));
    EXPECT_LT(IndexPath({1, 2}), IndexPath({1, 3}));
    // A prefix sorts before the longer path.
    EXPECT_LT(IndexPath({1}), IndexPath({1, 0}));
    EXPECT_LT(IndexPath(), IndexPath({0}));
}

TEST(IndexPath, EqualPathsHashAlikeWhateverTheirLength)
{
    // The repeated path counts once, so four entries make three.
    QSet<IndexPath> set{IndexPath{1, 2}, IndexPath{1, 2}, IndexPath{1, 2, 0}, IndexPath{2, 1}};
    EXPECT_EQ(set.size(), 3);
    EXPECT_TRUE(set.contains(IndexPath::forRow(2, 1)));
}
