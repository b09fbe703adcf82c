/*
 * Checks a collection cell that draws its outline with four line views picked by a bit mask, and
 * that shows a touch through a view of its own rather than through the highlighted or selected
 * state. The line tests use a lone cell: they set the mask, force a layout and then read frames
 * and hidden flags. Where the thickness of the lines matters, the screen scale is set before the
 * cell is made. The last test needs a collection view with a data source, because a tap is turned
 * into a selection there.
 */
#include "InstalledTheme.h"
#include "MZRSeparatorCollectionViewCell.h"

#include "GVKTheming.h"
#include "SyntheticTap.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewFlowLayout.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Device;
using platform::ui::CollectionView;
using platform::ui::IndexPath;
using platform::ui::View;

namespace {

using ScaleGuard = testsupport::ScaleScope;

class OutlineCells : public ::testing::Test {
protected:
    InstalledTheme theme;
};

// Filled by position, in the case table as well as in shownLines, so the order of the fields must
// stay top, bottom, left, right.
struct Lines {
    bool top, bottom, left, right;
};

Lines shownLines(MZRSeparatorCollectionViewCell& cell)
{
    return {!cell.topSeparator()->isHidden(), !cell.bottomSeparator()->isHidden(), !cell.leftSeparator()->isHidden(),
            !cell.rightSeparator()->isHidden()};
}

class OneSection : public platform::ui::CollectionViewDataSource {
public:
    qsizetype numberOfItemsInSection(CollectionView&, qsizetype) override { return 2; }
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override
    {
        // The identifier must be registered with the view before the view asks for its first cell.
        return view.dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), path);
    }
};

} // namespace

// The mask adds up bits: 1 top, 2 bottom, 4 left, 8 right, so 10 is bottom and right. A line is 1
// thick at scale 1 and 0.5 at scale 2; at scale 3 it stays 0.5 and does not shrink to a third.
// Hidden lines are laid out as well, which is why the frames are checked even for mask 0.
TEST_F(OutlineCells, TheMaskShowsItsHairlinesInsideTheCellAboveTheContent)
{
    const struct {
        const char* name;
        double scale;
        uint mask;
        Lines shown;
        double weight;
    } cases[] = {
        {"none", 2, 0, {false, false, false, false}, 0.5},
        {"frame at scale 2", 2, 15, {true, true, true, true}, 0.5},
        {"frame at scale 3", 3, 15, {true, true, true, true}, 0.5},
        {"top and bottom at scale 1", 1, 3, {true, true, false, false}, 1.0},
        {"right and bottom", 1, 10, {false, true, false, true}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleGuard scale(c.scale);
        MZRSeparatorCollectionViewCell cell(QRectF(0, 0, 100, 165));
        cell.setOutlineOption(c.mask);
        cell.layoutIfNeeded();

        const Lines shown = shownLines(cell);
        EXPECT_EQ(shown.top, c.shown.top);
        EXPECT_EQ(shown.bottom, c.shown.bottom);
        EXPECT_EQ(shown.left, c.shown.left);
        EXPECT_EQ(shown.right, c.shown.right);
        const double w = c.weight;
        EXPECT_EQ(cell.topSeparator()->frame(), QRectF(0, 0, 100, w));
        // The thickness is taken off the far edge, 165 - 0.5 = 164.5, so the line ends on the
        // cell's edge and not outside it.
        EXPECT_EQ(cell.bottomSeparator()->frame(), QRectF(0, 165 - w, 100, w));
        EXPECT_EQ(cell.leftSeparator()->frame(), QRectF(0, 0, w, 165));
        EXPECT_EQ(cell.rightSeparator()->frame(), QRectF(100 - w, 0, w, 165));

        const QList<View*> stack = cell.subviews();
        for (View* line : {cell.topSeparator(), cell.bottomSeparator(), cell.leftSeparator(), cell.rightSeparator()}) {
            EXPECT_EQ(line->superview(), &cell);
            // Later subviews lie on top, so a higher index than the content view keeps the content
            // from covering the line.
            EXPECT_GT(stack.indexOf(line), stack.indexOf(cell.contentView()));
            EXPECT_EQ(line->backgroundColor(), gvk_colorWithName(QStringLiteral("CL2")));
        }
    }
}

TEST_F(OutlineCells, AResizeMovesTheBottomAndRightLinesAndTheSameMaskChangesNothing)
{
    ScaleGuard scale(2);
    MZRSeparatorCollectionViewCell cell(QRectF(0, 0, 100, 165));
    EXPECT_EQ(cell.outlineOption(), 0u);
    cell.setOutlineOption(15);
    cell.layoutIfNeeded();

    cell.setFrame(QRectF(0, 0, 160, 200));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView()->frame(), QRectF(0, 0, 160, 200));
    EXPECT_EQ(cell.bottomSeparator()->frame(), QRectF(0, 199.5, 160, 0.5));
    EXPECT_EQ(cell.rightSeparator()->frame(), QRectF(159.5, 0, 0.5, 200));
    EXPECT_EQ(cell.topSeparator()->frame(), QRectF(0, 0, 160, 0.5));

    // The same mask again does not touch the lines; another one does.
    cell.setOutlineOption(2);
    // Mask 2 had hidden this line. Showing it behind the cell's back reveals whether the setter
    // does any work: if it did, the line would be hidden again.
    cell.topSeparator()->setHidden(false);
    cell.setOutlineOption(2);
    EXPECT_FALSE(cell.topSeparator()->isHidden());
    // Going through 3 makes the following 2 a real change, which sets all lines afresh and hides
    // the top one.
    cell.setOutlineOption(3);
    cell.setOutlineOption(2);
    EXPECT_TRUE(cell.topSeparator()->isHidden());
}

// Rows lay out at every scroll step: a shown line stays shown through it, never hidden
// and shown again.
TEST_F(OutlineCells, ALayoutPassLeavesShownLinesAsTheyAre)
{
    testsupport::VisibilityToggles toggles;
    MZRSeparatorCollectionViewCell cell(QRectF(0, 0, 100, 165));
    cell.setOutlineOption(MZRSeparatorCollectionViewCell::OutlineBottom);
    cell.layoutIfNeeded();
    // Installed only after the first layout, so that the changes made while setting up are not
    // counted.
    cell.bottomSeparator()->installEventFilter(&toggles);

    // Without this the next call would have nothing to lay out, and a count of 0 would prove
    // nothing.
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    EXPECT_EQ(toggles.count, 0);
    EXPECT_FALSE(cell.bottomSeparator()->isHidden());
    EXPECT_TRUE(cell.topSeparator()->isHidden());
}

// setHighlighted(true) only shows the highlight view; isHighlighted() stays false. After a tap the
// selection is known to the collection view alone: its list holds item 0 while the cell answers
// that it is not selected.
TEST_F(OutlineCells, TheCellIsNeverHighlightedOrSelectedButItsHighlightViewShowsWhileTouched)
{
    CollectionView view(QRectF(0, 0, 320, 200), std::make_shared<platform::ui::CollectionViewFlowLayout>());
    OneSection source;
    view.registerCellClass<MZRSeparatorCollectionViewCell>(QStringLiteral("cell"));
    view.setDataSource(&source);
    view.layoutIfNeeded();
    auto* cell = dynamic_cast<MZRSeparatorCollectionViewCell*>(view.cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    // Null either when the view has no cell for the item or when the cell is of another class.
    ASSERT_NE(cell, nullptr);

    View* highlight = cell->highlightedView();
    EXPECT_TRUE(highlight->isHidden());
    EXPECT_EQ(highlight->backgroundColor(), platform::ui::Color::clearColor());
    // A lower index places the highlight behind the content, so it never covers what the cell
    // shows.
    EXPECT_LT(cell->subviews().indexOf(highlight), cell->subviews().indexOf(cell->contentView()));
    for (View* line : {cell->topSeparator(), cell->bottomSeparator(), cell->leftSeparator(), cell->rightSeparator()})
        EXPECT_TRUE(line->isHidden());

    cell->setHighlighted(true);
    EXPECT_FALSE(highlight->isHidden());
    EXPECT_EQ(highlight->frame(), cell->bounds());
    EXPECT_FALSE(cell->isHighlighted());

    // A real tap: the collection view selects the item, the cell shows nothing of it.
    cell->setHighlighted(false);
    testsupport::tap(&view, cell->frame().center());
    EXPECT_EQ(view.indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::forItem(0, 0)});
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(highlight->isHidden());
}
