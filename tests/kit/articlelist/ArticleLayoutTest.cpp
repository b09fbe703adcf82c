/*
 * Runs the article grid layout inside a real collection view and checks its columns, item sizes,
 * outline masks and behaviour without contents. ArticleGrid wires layout, data source and view
 * together and does a first layout pass; a test then changes the layout or the data, lets the view
 * lay out again and reads the results. Outline masks start in the layout, travel in its attributes
 * objects and reach a cell through applyLayoutAttributes. Changes made after construction
 * therefore show only after another layoutIfNeeded().
 */
#include "InstalledTheme.h"
#include "MZROutlineCollectionViewCellLayoutAttributes.h"
#include "MZRSeparatorCollectionViewCell.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/CollectionReusableView.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::CollectionView;
using platform::ui::CollectionViewLayoutAttributes;
using platform::ui::IndexPath;
using platform::ui::LayoutAttributesPtr;

namespace {

// Both counts are public so that a test can change them and call reloadData(). The reuse
// identifiers asked for here must be the ones ArticleGrid registers.
class Items : public platform::ui::CollectionViewDataSource {
public:
    qsizetype count = 0;
    qsizetype sections = 1;

    qsizetype numberOfSectionsInCollectionView(CollectionView&) override { return sections; }
    qsizetype numberOfItemsInSection(CollectionView&, qsizetype) override { return count; }
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override
    {
        return view.dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), path);
    }
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView& view, const QString& kind,
                                                                            const IndexPath& path) override
    {
        return view.dequeueReusableSupplementaryViewOfKind(kind, QStringLiteral("footer"), path);
    }
};

// Takes the mask from the layout, as the article cells do.
class OutlinedCell : public MZRSeparatorCollectionViewCell {
public:
    OutlinedCell()
    {
        label = new platform::ui::Label(QRectF(8, 8, 80, 20));
        contentView()->addSubview(label);
        setBackgroundColor(platform::ui::Color::whiteColor());
    }
    void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) override
    {
        MZRSeparatorCollectionViewCell::applyLayoutAttributes(attributes);
        // The cast fails for plain attributes, and the cell then keeps the mask it had instead of
        // going back to 0.
        if (const auto* outline = dynamic_cast<const MZROutlineCollectionViewCellLayoutAttributes*>(&attributes))
            setOutlineOption(outline->outlineOptions());
        label->setText(QString::number(attributes.indexPath.item()));
        setNeedsLayout();
    }
    platform::ui::Label* label;
};

// A collection view of `count` items over the article layout.
struct ArticleGrid {
    // The bound, the footer size, the registrations and the data source must be in place before
    // layoutIfNeeded() at the end, because that first pass already asks for cells and the footer.
    ArticleGrid(const QSizeF& minimumItemSize, quint64 bound, qsizetype count, const QRectF& frame = {0, 0, 320, 480})
        : layout(std::make_shared<MZRWebShopCategoryCollectionViewLayout>(minimumItemSize))
        , view(frame, layout)
    {
        layout->setMaxNumberOfItemsPerRow(bound);
        layout->setFooterReferenceSize(QSizeF(0, 60));
        items.count = count;
        view.registerCellClass<OutlinedCell>(QStringLiteral("cell"));
        view.registerSupplementaryViewClass<platform::ui::CollectionReusableView>(
            CollectionView::elementKindSectionFooter, QStringLiteral("footer"));
        view.setDataSource(&items);
        view.layoutIfNeeded();
    }

    // Returns the masks in the order in which the layout lists its cells, which the tests compare
    // with item order. The rectangle is far higher than the view, so rows below the visible part
    // count too. The static cast relies on the layout handing out outline attributes.
    QList<uint> cellMasks() const
    {
        QList<uint> masks;
        for (const LayoutAttributesPtr& attributes : layout->layoutAttributesForElementsInRect(QRectF(0, 0, 320, 10000))) {
            if (attributes->representedElementCategory == CollectionViewLayoutAttributes::ElementCategory::Cell)
                masks.append(static_cast<MZROutlineCollectionViewCellLayoutAttributes&>(*attributes).outlineOptions());
        }
        return masks;
    }

    // The order matters: the view is built from the layout, and as the last member it is destroyed
    // first, while the data source it points to still exists.
    std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> layout;
    Items items;
    CollectionView view;
};

// The theme member is constructed before a test body runs and outlives the grids created in it.
class ArticleLayout : public ::testing::Test {
protected:
    InstalledTheme theme;
};

} // namespace

TEST_F(ArticleLayout, AsManyEqualColumnsAsFitUpToTheBoundWithoutSpacing)
{
    // Columns are the whole number of minimum widths that fit, at least 1 and at most the bound.
    // The width is then shared out and rounded down: 320 / 100 gives 3 columns, and 320 / 3 gives
    // 106. With 10 points of inset on the left and right, 300 remain for a single column. A
    // minimum width of 0 sets no limit, so the bound of 4 decides and gives 80.
    const struct {
        const char* name;
        QSizeF minimum;
        quint64 bound;
        QMarginsF inset;
        quint64 columns;
        double width;
    } cases[] = {
        {"three of 106", {100, 165}, 6, {}, 3, 106},
        {"bound of 2", {100, 165}, 2, {}, 2, 160},
        {"wider than the view", {400, 165}, 6, {}, 1, 320},
        {"wider than the view less its insets", {400, 165}, 6, {10, 0, 10, 0}, 1, 300},
        {"bound of 0 as 1", {100, 165}, 0, {}, 1, 320},
        {"a large bound", {100, 165}, 1000, {}, 3, 106},
        {"no minimum width", {0, 50}, 4, {}, 4, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleGrid grid(c.minimum, c.bound, 7);
        // The constructor has already laid the grid out without insets, so the layout is
        // invalidated and run once more.
        grid.view.setContentInset(c.inset);
        grid.layout->invalidateLayout();
        grid.view.layoutIfNeeded();

        EXPECT_EQ(grid.layout->numberOfColumns(), c.columns);
        EXPECT_EQ(grid.layout->calculatedNumberOfColumns(), c.columns);
        // Only the width stretches; the height stays the minimum that was passed in.
        EXPECT_EQ(grid.layout->itemSize(), QSizeF(c.width, c.minimum.height()));
        // Items touch: the second row starts right under the first.
        const LayoutAttributesPtr second = grid.view.layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 0));
        const LayoutAttributesPtr nextRow =
            grid.view.layoutAttributesForItemAtIndexPath(IndexPath::forItem(qsizetype(c.columns), 0));
        // With 3 columns item 1 sits at (106, 0) and item 3 at (0, 165). The 2 points left over
        // from 3 x 106 do not open a gap between the first two items. With one column, item 1 is
        // itself the start of the next row.
        EXPECT_EQ(second->frame.topLeft(), c.columns > 1 ? QPointF(c.width, 0) : QPointF(0, c.minimum.height()));
        EXPECT_EQ(nextRow->frame.topLeft(), QPointF(0, c.minimum.height()));
    }
}

TEST_F(ArticleLayout, SpacingStaysZeroAndOnlyANewBoundInvalidates)
{
    ArticleGrid grid({100, 165}, 6, 7);
    grid.layout->setMinimumLineSpacing(10);
    grid.layout->setMinimumInteritemSpacing(10);
    EXPECT_EQ(grid.layout->minimumLineSpacing(), 0);
    EXPECT_EQ(grid.layout->minimumInteritemSpacing(), 0);

    // The grid was built with a bound of 6, so setting 6 again keeps the prepared layout. The
    // change to 2 discards it until the next layout pass.
    grid.layout->setMaxNumberOfItemsPerRow(6);
    EXPECT_TRUE(grid.layout->isPrepared());
    grid.layout->setMaxNumberOfItemsPerRow(2);
    EXPECT_FALSE(grid.layout->isPrepared());
    grid.view.layoutIfNeeded();
    EXPECT_EQ(grid.layout->calculatedNumberOfColumns(), 2u);
}

TEST_F(ArticleLayout, OutlinesDrawOneLineBetweenNeighboursAndReachTheCells)
{
    ArticleGrid grid({100, 165}, 6, 7);
    EXPECT_EQ(grid.cellMasks(), QList<uint>(7, 0));

    grid.layout->setShowsCellOutlines(true);
    grid.layout->invalidateLayout();
    grid.view.layoutIfNeeded();
    // Seven items in 3 columns make rows of 3, 3 and 1. The value 2 is in every mask, 1 is added
    // in the first row, and 8 is added outside the last column: item 0 has 1 + 2 + 8 = 11, item 2
    // has 1 + 2 = 3, and item 5 has just 2. Item 6 has 10 although nothing stands to its right, so
    // the column decides and not the presence of a neighbour.
    EXPECT_EQ(grid.cellMasks(), (QList<uint>{11, 11, 3, 10, 10, 2, 10}));
    // The footer gets no mask.
    for (const LayoutAttributesPtr& attributes : grid.layout->layoutAttributesForElementsInRect(QRectF(0, 0, 320, 1000))) {
        if (attributes->representedElementCategory != CollectionViewLayoutAttributes::ElementCategory::Cell) {
            EXPECT_EQ(static_cast<MZROutlineCollectionViewCellLayoutAttributes&>(*attributes).outlineOptions(), 0u);
        }
    }

    // The collection view hands the masks to the cells.
    for (qsizetype item : {0, 2, 5}) {
        auto* cell = dynamic_cast<OutlinedCell*>(grid.view.cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->outlineOption(), (QList<uint>{11, 11, 3, 10, 10, 2, 10}).at(item));
    }

    // Attributes of a plain flow layout leave a cell's mask alone.
    grid.view.setCollectionViewLayout(std::make_shared<platform::ui::CollectionViewFlowLayout>());
    grid.view.layoutIfNeeded();
    auto* cell = dynamic_cast<OutlinedCell*>(grid.view.cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->outlineOption(), 11u);

}

TEST_F(ArticleLayout, AnEmptyCollectionViewKeepsItsItemSizeAndShowsNothing)
{
    ArticleGrid grid({100, 165}, 6, 7);
    ASSERT_EQ(grid.layout->itemSize(), QSizeF(106, 165));

    // With no sections left, the view also becomes narrower. At 200 points a fresh calculation
    // would give 2 columns of 100, so the old 3 columns of 106 show that none took place.
    grid.items.sections = 0;
    grid.view.reloadData();
    grid.view.setFrame(QRectF(0, 0, 200, 480));
    grid.view.layoutIfNeeded();
    EXPECT_EQ(grid.layout->itemSize(), QSizeF(106, 165));
    EXPECT_EQ(grid.layout->calculatedNumberOfColumns(), 3u);
    // Nothing of the former contents stays: no cell, no footer, no height.
    EXPECT_TRUE(grid.view.visibleCells().isEmpty());
    EXPECT_EQ(grid.view.supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, IndexPath::forItem(0, 0)),
              nullptr);
    EXPECT_EQ(grid.view.contentSize().height(), 0);
}

TEST_F(ArticleLayout, AttributesKeepTheirMaskInCopiesAndCompareByIt)
{
    MZROutlineCollectionViewCellLayoutAttributes attributes;
    attributes.indexPath = IndexPath::forItem(4, 0);
    attributes.frame = QRectF(106, 165, 106, 165);
    attributes.setOutlineOptions(10);

    const LayoutAttributesPtr copy = attributes.copy();
    // copy() returns a pointer to the base class, so the cast proves that the copy kept the
    // derived type along with its mask.
    const auto* outline = dynamic_cast<const MZROutlineCollectionViewCellLayoutAttributes*>(copy.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->outlineOptions(), 10u);
    EXPECT_EQ(copy->frame, attributes.frame);
    EXPECT_TRUE(attributes.isEqual(*copy));
    EXPECT_EQ(copy->hash(), attributes.hash());

    auto other = std::static_pointer_cast<MZROutlineCollectionViewCellLayoutAttributes>(attributes.copy());
    other->setOutlineOptions(2);
    EXPECT_FALSE(attributes.isEqual(*other));
    EXPECT_FALSE(other->isEqual(attributes));
    // The mask takes part in equality but not in the hash. That is allowed, since equal objects
    // must share a hash while unequal ones may.
    EXPECT_EQ(other->hash(), attributes.hash());

    // Plain attributes with the same values are another class: unequal from both sides.
    const LayoutAttributesPtr plain = CollectionViewLayoutAttributes::forCell(attributes.indexPath);
    plain->frame = attributes.frame;
    // Both directions are asked because each call runs the isEqual() of a different class, and the
    // two answers have to agree.
    EXPECT_FALSE(attributes.isEqual(*plain));
    EXPECT_FALSE(plain->isEqual(attributes));
}

TEST_F(ArticleLayout, AGridOfOutlinedCellsForALook)
{
    const testsupport::ScaleScope scale(2);
    {
        // Three rows of 165 and the footer of 60 take 555 points, so a height of 560 gets the
        // whole grid into the picture.
        ArticleGrid grid({100, 165}, 6, 7, QRectF(0, 0, 320, 560));
        grid.layout->setShowsCellOutlines(true);
        grid.layout->invalidateLayout();
        // The cells are white, so the grey shows where none lies: beside the single item of the
        // last row and in the 2 points right of the third column.
        grid.view.setBackgroundColor(platform::ui::Color::lightGrayColor());
        grid.view.layoutIfNeeded();
        ASSERT_EQ(grid.view.visibleCells().size(), 7);
        EXPECT_TRUE(testsupport::screenshot(&grid.view, testsupport::screenshotPath(QStringLiteral("article-layout-outlines.png"))));
    }
}
