/*
 * Lays out a real collection view over a small in-memory list and checks which cells and headers
 * exist, where they sit, and what taps, drags, reloads and batch updates do to them. The fixture's
 * view asks one object for both data and delegate answers, and a flow layout subclass adds an
 * extra value that has to travel through the attributes into the cells. Tests change the list
 * first, then tell the view with a reload or an update, then call layoutIfNeeded, and check frames
 * and cells after that. Tests that put in a data source of their own take it out again before it
 * goes out of scope, because the view outlives it until TearDown.
 */
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Label.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Carries one more value per element, as the article layouts do.
class OutlineAttributes : public CollectionViewLayoutAttributes {
public:
    int outline = 0;
    // The caller holds the result through the base pointer, so the copy has to be made as this
    // class; a base object would drop outline.
    LayoutAttributesPtr copy() const override
    {
        auto attributes = std::make_shared<OutlineAttributes>();
        copyBaseValuesTo(*attributes);
        attributes->outline = outline;
        return attributes;
    }
    // The cast comes first: attributes of another class are unequal even when their base values
    // match, and outline is read after the cast has succeeded.
    bool isEqual(const CollectionViewLayoutAttributes& other) const override
    {
        const auto* outlined = dynamic_cast<const OutlineAttributes*>(&other);
        return outlined && CollectionViewLayoutAttributes::isEqual(other) && outline == outlined->outline;
    }
};

class OutlineLayout : public CollectionViewFlowLayout {
public:
    // The base layout gets its attribute objects from here. Without this override the cast in
    // layoutAttributesForElementsInRect would find no OutlineAttributes and outline would never
    // reach a cell.
    LayoutAttributesPtr makeLayoutAttributes() const override { return std::make_shared<OutlineAttributes>(); }
    // Lets the flow layout choose the elements, then writes into the shared objects it returned.
    // The value follows from the item number alone, so a test can predict it: item 461 gives 461 %
    // 4 = 1.
    QList<LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override
    {
        QList<LayoutAttributesPtr> all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        for (const LayoutAttributesPtr& attributes : all) {
            if (auto* outlined = dynamic_cast<OutlineAttributes*>(attributes.get()))
                outlined->outline = int(attributes->indexPath.item() % 4);
        }
        return all;
    }
};

// Records what the view does to it: the attributes it was handed and how often it was prepared for
// another use.
class NumberCell : public CollectionViewCell {
public:
    NumberCell()
    {
        label = new Label(QRectF(8, 0, 200, 44));
        contentView()->addSubview(label);
        setBackgroundColor(Color::whiteColor());
    }
    void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) override
    {
        // Attributes of any other class leave outline as it was.
        if (const auto* outlined = dynamic_cast<const OutlineAttributes*>(&attributes))
            outline = outlined->outline;
    }
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        ++reuses;
    }
    Label* label = nullptr;
    // Starts at -1, which item % 4 cannot give, so a cell that never got its attributes differs
    // from one that got 0.
    int outline = -1;
    int reuses = 0;
};

class HeaderView : public CollectionReusableView {
public:
    HeaderView() { setBackgroundColor(Color::lightGrayColor()); }
};

// Both data source and delegate. The view learns of a change to sections only when told, so a test
// edits the list and then calls reloadData or an update method.
struct Numbers : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
    QList<int> sections{1000};
    QList<IndexPath> selected;
    QList<IndexPath> displayed;
    std::optional<QSizeF> footerSize;
    QHash<qsizetype, double> spacing; // per section; none: the layout's

    qsizetype numberOfSectionsInCollectionView(CollectionView&) override { return sections.size(); }
    qsizetype numberOfItemsInSection(CollectionView&, qsizetype section) override { return sections.at(section); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override
    {
        // The cast relies on SetUp having registered NumberCell under this name. The text is set
        // each time because a reused cell still carries the number of its former item.
        auto* cell = static_cast<NumberCell*>(view.dequeueReusableCellWithReuseIdentifier("Number", indexPath));
        cell->label->setText(QString::number(indexPath.item()));
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView& view, const QString& kind,
                                                              const IndexPath& indexPath) override
    {
        // Headers and footers share the name "Header"; kind tells them apart, which is why SetUp
        // registers the name once for each kind.
        return view.dequeueReusableSupplementaryViewOfKind(kind, "Header", indexPath);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override { selected.append(indexPath); }
    void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath& indexPath) override
    {
        displayed.append(indexPath);
    }
    std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView&, CollectionViewLayout&, qsizetype) override
    {
        // One answer for all sections; while it is unset the delegate gives no size and the
        // layout's own applies.
        return footerSize;
    }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&,
                                                                   qsizetype section) override
    {
        // The contains check matters: value() alone would give 0 for a section without an entry,
        // which would read as a real spacing of 0 and not as "use the layout's".
        return spacing.contains(section) ? std::optional<double>(spacing.value(section)) : std::nullopt;
    }
};

// A 320 x 480 view over rows as wide as the view with no space between them, so row i begins at y
// = 44 i. Tests that need several columns call useGrid.
class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = std::make_shared<OutlineLayout>();
        layout->setItemSize(QSizeF(320, 44));
        layout->setMinimumLineSpacing(0);
        view = new CollectionView(QRectF(0, 0, 320, 480), layout);
        view->setBackgroundColor(Color::fromWhite(0.9f));
        // The names have to be registered before the first layout, since that is when the data
        // source dequeues by them.
        view->registerCellClass<NumberCell>("Number");
        view->registerSupplementaryViewClass<HeaderView>(CollectionView::elementKindSectionHeader, "Header");
        view->registerSupplementaryViewClass<HeaderView>(CollectionView::elementKindSectionFooter, "Header");
        view->setDataSource(&numbers);
        view->setDelegate(&numbers);
        view->layoutIfNeeded();
    }
    // Runs before the fixture's members are destroyed, so numbers is still there while the view
    // goes.
    void TearDown() override { delete view; }

    // A grid of 100 x 100 items, three to a row of 320 with 10 points between them.
    void useGrid(int items)
    {
        // 3 x 100 + 2 x 10 = 320 fills a row exactly. Item i therefore starts at x = 110 (i % 3),
        // y = 110 (i / 3), which the expected numbers in the grid tests build on.
        layout->setItemSize(QSizeF(100, 100));
        layout->setMinimumLineSpacing(10);
        layout->setMinimumInteritemSpacing(10);
        numbers.sections = {items};
        view->reloadData();
        view->layoutIfNeeded();
    }

    Numbers numbers;
    std::shared_ptr<OutlineLayout> layout;
    CollectionView* view = nullptr;
};

TEST_F(CollectionViewTest, MakesCellsOnlyForTheVisibleAreaAndReusesThemWhileScrolling)
{
    // Checks each cell three ways: it lies within the visible area plus the margin, its text is
    // that of the item the view maps it to, and its frame is that item's row. A reused cell that
    // kept its old text or place fails here.
    const auto expectOnlyVisibleAreaCells = [&] {
        const QRectF area = view->bounds().adjusted(0, -CollectionView::visibleMargin, 0, CollectionView::visibleMargin);
        for (CollectionViewCell* cell : view->visibleCells()) {
            EXPECT_TRUE(cell->frame().intersects(area)) << cell->frame().y();
            const IndexPath indexPath = view->indexPathForCell(cell);
            EXPECT_EQ(static_cast<NumberCell*>(cell)->label->text(), QString::number(indexPath.item()));
            EXPECT_EQ(cell->frame(), QRectF(0, indexPath.item() * 44.0, 320, 44));
        }
    };
    // 480 + 100 below: items 0 to 13.
    EXPECT_EQ(view->visibleCells().size(), 14);
    // 1000 rows of 44.
    EXPECT_EQ(view->contentSize(), QSizeF(320, 44000));
    expectOnlyVisibleAreaCells();

    // Steps of 97 are a little over two rows, so each one brings in new rows while most of the
    // shown ones stay.
    for (double y = 0; y <= 20000; y += 97)
        view->setContentOffset(QPointF(0, y));
    expectOnlyVisibleAreaCells();
    // A jump of a whole screen reuses every cell at once; only the shown ones stay shown.
    view->setContentOffset(QPointF(0, 20480));
    expectOnlyVisibleAreaCells();
    qsizetype shown = 0;
    // Walks the subviews and not visibleCells, so that a pooled cell left showing would be counted
    // too.
    for (View* subview : view->subviews())
        shown += qobject_cast<CollectionViewCell*>(subview) && !subview->isHidden();
    EXPECT_EQ(shown, view->visibleCells().size());
    view->setContentOffset(QPointF(0, 20000));
    // 480 + 2 x 100 shows at most 17 rows of 44; a few more stay pooled.
    EXPECT_LE(view->numberOfCreatedViews(), 18);
    // Scrolling to 20000 passes 20000 / 44 = 454 whole rows, and each is announced as it comes
    // into view.
    EXPECT_GE(numbers.displayed.size(), 450);
    EXPECT_EQ(view->cellForItemAtIndexPath(IndexPath::forItem(0, 0)), nullptr);
    // Row 460 starts at 460 x 44 = 20240, inside the screen that begins at 20000. The check stops
    // the test before the next lines use the pointer.
    ASSERT_NE(view->cellForItemAtIndexPath(IndexPath::forItem(460, 0)), nullptr);
    EXPECT_GT(static_cast<NumberCell*>(view->cellForItemAtIndexPath(IndexPath::forItem(460, 0)))->reuses, 0);
    // The layout's own attributes class reaches the cells.
    EXPECT_EQ(static_cast<NumberCell*>(view->cellForItemAtIndexPath(IndexPath::forItem(461, 0)))->outline, 1);
}

// Content that shrinks under a view scrolled far down (a list reloaded for another order)
// leaves it at its new end, where its cells show, not past it on an empty area.
TEST_F(CollectionViewTest, ContentThatShrinksLeavesNoOffsetPastItsEnd)
{
    // The end of 1000 rows is 44000 - 480 = 43520. Three rows are 132 high, less than the view, so
    // the only offset left is 0.
    view->setContentOffset(view->maximumContentOffset());
    view->layoutIfNeeded();
    numbers.sections = {3};
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(view->visibleCells().size(), 3);

    // Now a list that still scrolls after it shrinks: 30 rows allow offsets up to 1320 - 480 =
    // 840, so 600 is valid, while 20 rows end at 880 - 480 = 400.
    numbers.sections = {30};
    view->reloadData();
    view->layoutIfNeeded();
    view->setContentOffset(QPointF(0, 600));
    numbers.sections = {20};
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->contentOffset(), QPointF(0, 20 * 44 - 480)) << "at the new end";
    // The last row spans 836 to 880, the very bottom of the screen that starts at 400; it has to
    // have a cell without any further scrolling.
    EXPECT_NE(view->cellForItemAtIndexPath(IndexPath::forItem(19, 0)), nullptr);
}

// A reload hands the cells back still shown: those the next layout fills again are never
// hidden and shown anew with their subviews, and only the ones it leaves out are hidden.
TEST_F(CollectionViewTest, AReloadKeepsTheCellsItFillsAgainShownAndHidesTheRest)
{
    testsupport::VisibilityToggles toggles;
    const QList<CollectionViewCell*> cells = view->visibleCells();
    ASSERT_EQ(cells.size(), 14);
    for (CollectionViewCell* cell : cells)
        cell->installEventFilter(&toggles);
    // Counts among the subviews, so a cell that was given back but never hidden shows up, although
    // visibleCells would not list it.
    const auto shownCells = [&] {
        qsizetype shown = 0;
        for (View* subview : view->subviews())
            shown += qobject_cast<CollectionViewCell*>(subview) && !subview->isHidden();
        return shown;
    };

    view->reloadData();
    view->layoutIfNeeded();
    // The same 14 rows are filled again, so not one cell may be hidden and shown in between, which
    // would cost a toggle each way.
    EXPECT_EQ(toggles.count, 0);
    EXPECT_EQ(shownCells(), 14);
    for (CollectionViewCell* cell : view->visibleCells())
        EXPECT_EQ(static_cast<NumberCell*>(cell)->label->text(), QString::number(view->indexPathForCell(cell).item()));

    numbers.sections = {3};
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->visibleCells().size(), 3);
    EXPECT_EQ(shownCells(), 3) << "the cells the shorter list leaves out are hidden";
    // 14 cells less the 3 filled again: each of the other 11 is hidden once.
    EXPECT_EQ(toggles.count, 11);

    numbers.sections = {};
    view->reloadData();
    // With no layout there is no tiling pass to fill cells again, yet those handed back by the
    // reload still have to be hidden.
    view->setCollectionViewLayout(nullptr);
    view->layoutIfNeeded();
    EXPECT_EQ(shownCells(), 0) << "also without a layout to tile by";
    // toggles is local to this test, while the cells live on until TearDown deletes the view.
    for (CollectionViewCell* cell : cells)
        cell->removeEventFilter(&toggles);
}

TEST_F(CollectionViewTest, ContentInsideTheTopInsetShowsAboveTheFirstItem)
{
    auto* strip = new View(QRectF(0, -60, 320, 60));
    view->addSubview(strip);
    // The inset extends the scroll range up to -60, and the view, which was resting at its top,
    // moves there with it.
    view->setContentInset(QMarginsF(0, 60, 0, 0));
    view->layoutIfNeeded();

    EXPECT_EQ(view->contentOffset(), QPointF(0, -60));
    // The point is in content coordinates, where the strip covers y from -60 to 0.
    EXPECT_EQ(view->hitTest(QPointF(10, -50)), strip);
    CollectionViewCell* first = view->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    ASSERT_NE(first, nullptr);
    // On screen, 60 points below the top of the view.
    EXPECT_EQ(first->frame().topLeft() - view->bounds().topLeft(), QPointF(0, 60));
    // The strip stays in front of the cells.
    EXPECT_GT(view->subviews().indexOf(strip), view->subviews().indexOf(first));
}

TEST_F(CollectionViewTest, ScrollsAnItemToTheRequestedPosition)
{
    useGrid(90); // 30 rows, content 30 x 110 - 10 = 3290 high
    // Leaves a clear area from 64 to 431 on screen, 367 high; the positions refer to it and not to
    // the whole view.
    view->setContentInset(QMarginsF(0, 64, 0, 49));
    struct Case {
        int item;
        CollectionView::ScrollPosition position;
        double expectedY;
    };
    // Item 30 opens row 10, at y 1100 to 1200. Top gives 1100 - 64 = 1036, bottom 1200 - 431 = 769
    // and centre 1150 - 247.5 = 902.5. Centring item 0 would ask for 50 - 247.5 = -197.5 and is
    // held at -64; item 89 to the top would ask for 3190 - 64 = 3126 and is held at 2859.
    const Case cases[] = {
        {30, CollectionView::ScrollPositionTop, 10 * 110 - 64},
        {30, CollectionView::ScrollPositionBottom, 10 * 110 + 100 - (480 - 49)},
        // centre of the row at 1150, centre of the inset area 64 + (480 - 113) / 2
        {30, CollectionView::ScrollPositionCenteredVertically, 1150 - 183.5 - 64},
        {31, CollectionView::ScrollPositionCenteredVertically | CollectionView::ScrollPositionCenteredHorizontally,
         1150 - 183.5 - 64},
        // Near either end the offset stays inside the scrollable range.
        {0, CollectionView::ScrollPositionCenteredVertically, -64},
        {89, CollectionView::ScrollPositionTop, 3290 + 49 - 480},
        {30, CollectionView::ScrollPositionNone, 500},
    };
    for (const Case& c : cases) {
        // Each case starts from the same place, so no result depends on the one before; for
        // ScrollPositionNone it is also the expected answer, although item 30 is out of view
        // there.
        view->setContentOffset(QPointF(0, 500));
        view->scrollToItemAtIndexPath(IndexPath::forItem(c.item, 0), c.position);
        EXPECT_EQ(view->contentOffset(), QPointF(0, c.expectedY)) << c.item << " " << int(c.position);
    }
}

TEST_F(CollectionViewTest, FindsTheItemAtAPointAndSelectsItOnATap)
{
    useGrid(7);
    struct Case {
        QPointF point;
        IndexPath expected;
    };
    // Seven items make rows 0 to 5 in two full rows and item 6 alone in a third, at y 220 to 320.
    const Case cases[] = {
        {{50, 50}, IndexPath::forItem(0, 0)},
        {{150, 150}, IndexPath::forItem(4, 0)},
        {{105, 50}, IndexPath()},  // in the spacing between items
        {{110, 110}, IndexPath::forItem(4, 0)}, // top-left corner belongs to the item
        {{150, 250}, IndexPath()}, // row 2 ends after item 6 in column 0
        {{50, 250}, IndexPath::forItem(6, 0)},
        {{50, -5}, IndexPath()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->indexPathForItemAtPoint(c.point), c.expected) << c.point.x() << "," << c.point.y();

    testsupport::tap(view, QPointF(150, 150));
    EXPECT_EQ(numbers.selected, QList<IndexPath>{IndexPath::forItem(4, 0)});
    EXPECT_EQ(view->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::forItem(4, 0)});
    EXPECT_TRUE(view->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->isSelected());
    // The highlight lasts while the finger is down; the selection stays after it.
    EXPECT_FALSE(view->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->isHighlighted());

    // A finger that slides off the item selects nothing.
    testsupport::pressAndRelease(view, QPointF(50, 50), QPointF(50, 400));
    // Still the one entry from the tap above.
    EXPECT_EQ(numbers.selected.size(), 1);
}

TEST_F(CollectionViewTest, PlacesHeadersFootersAndSectionInsets)
{
    // The width of 0 has no effect: the frames below are 320 wide, so just the height of a header
    // or footer size counts here.
    layout->setHeaderReferenceSize(QSizeF(0, 30));
    layout->setSectionInset(QMarginsF(10, 5, 10, 15));
    layout->setItemSize(QSizeF(300, 44));
    numbers.sections = {2, 1};
    numbers.footerSize = QSizeF(0, 60);
    view->reloadData();
    view->layoutIfNeeded();

    // A missing element gives an empty rectangle, so the comparison fails with a message and the
    // test does not crash on a null pointer.
    const auto frameOf = [&](View* element) { return element ? element->frame() : QRectF(); };
    EXPECT_EQ(frameOf(view->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {0, 0})),
              QRectF(0, 0, 320, 30));
    // The margins are left, top, right, bottom: x is 10 from the left one, and y is the header's
    // 30, the top inset of 5 and one row of 44.
    EXPECT_EQ(frameOf(view->cellForItemAtIndexPath({0, 1})), QRectF(10, 30 + 5 + 44, 300, 44));
    EXPECT_EQ(frameOf(view->supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, {0, 0})),
              QRectF(0, 30 + 5 + 88 + 15, 320, 60));
    // The first section ends where its footer does: 30 + 5 + 88 + 15 = 138, plus 60 is 198. The
    // second starts there, with no gap.
    EXPECT_EQ(frameOf(view->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {1, 0})),
              QRectF(0, 198, 320, 30));
    EXPECT_EQ(view->contentSize().height(), 198 + 30 + 5 + 44 + 15 + 60);
}

// Each element is found by its own path and kind only; a path or kind the layout does not
// hold finds nothing.
TEST_F(CollectionViewTest, TheLayoutFindsEachElementByItsPathAndKindAndNothingElse)
{
    layout->setHeaderReferenceSize(QSizeF(0, 30));
    layout->setItemSize(QSizeF(300, 44));
    // The middle section is empty but keeps its header. From the top: header 0 to 30, items to
    // 118, header to 148, header to 178, then the last item.
    numbers.sections = {2, 0, 1};
    view->reloadData();
    view->layoutIfNeeded();

    const QString& header = CollectionView::elementKindSectionHeader;
    const QString& footer = CollectionView::elementKindSectionFooter;
    struct Case {
        const char* what;
        LayoutAttributesPtr found;
        // No value means that the lookup has to return null.
        std::optional<QRectF> frame;
    };
    const Case cases[] = {
        {"the second item", layout->layoutAttributesForItemAtIndexPath({0, 1}), QRectF(0, 74, 300, 44)},
        {"the item of the third section", layout->layoutAttributesForItemAtIndexPath({2, 0}), QRectF(0, 178, 300, 44)},
        {"an item past its section's end", layout->layoutAttributesForItemAtIndexPath({0, 2}), std::nullopt},
        {"an item of an empty section", layout->layoutAttributesForItemAtIndexPath({1, 0}), std::nullopt},
        {"an item of no section", layout->layoutAttributesForItemAtIndexPath({3, 0}), std::nullopt},
        {"a path of one index", layout->layoutAttributesForItemAtIndexPath(IndexPath{0}), std::nullopt},
        {"a path of three indexes", layout->layoutAttributesForItemAtIndexPath({0, 1, 0}), std::nullopt},
        {"the empty section's header", layout->layoutAttributesForSupplementaryViewOfKind(header, {1, 0}),
         QRectF(0, 118, 320, 30)},
        {"a header at an item's path", layout->layoutAttributesForSupplementaryViewOfKind(header, {0, 1}), std::nullopt},
        {"a footer no section has", layout->layoutAttributesForSupplementaryViewOfKind(footer, {0, 0}), std::nullopt},
        {"a kind the layout does not make", layout->layoutAttributesForSupplementaryViewOfKind("Badge", {0, 0}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Stops when one side is present and the other is not, so the frame is read below with
        // both at hand.
        ASSERT_EQ(c.found != nullptr, c.frame.has_value()) << c.what;
        if (c.found) {
            EXPECT_EQ(c.found->frame, *c.frame) << c.what;
        }
    }
    const auto headerAttributes = layout->layoutAttributesForSupplementaryViewOfKind(header, {2, 0});
    ASSERT_TRUE(headerAttributes);
    EXPECT_EQ(headerAttributes->representedElementCategory, CollectionViewLayoutAttributes::ElementCategory::SupplementaryView);
    EXPECT_EQ(headerAttributes->representedElementKind, header);
    // forItem takes the item first and the section second, so forItem(0, 2) is the path {2, 0}.
    EXPECT_EQ(headerAttributes->indexPath, IndexPath::forItem(0, 2));
    const auto item = layout->layoutAttributesForItemAtIndexPath({2, 0});
    EXPECT_EQ(item->representedElementCategory, CollectionViewLayoutAttributes::ElementCategory::Cell);
    EXPECT_TRUE(item->representedElementKind.isEmpty());
}

// A tall item reaches into rectangles that begin below the rest of its row.
TEST_F(CollectionViewTest, ARectangleMeetsEveryItemThatReachesIntoItHoweverHighItsRowBegins)
{
    // The first row is 300 high because of item 0, while items 1 and 2 end at 50; the second row
    // starts at 300 + 10 = 310. These sizes take precedence over the layout's item size of 320 x
    // 44.
    struct TallFirst : Numbers {
        std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&,
                                                     const IndexPath& indexPath) override
        {
            return QSizeF(100, indexPath.item() == 0 ? 300 : 50);
        }
    } tallFirst;
    tallFirst.sections = {6};
    layout->setMinimumLineSpacing(10);
    layout->setMinimumInteritemSpacing(10);
    view->setDataSource(&tallFirst);
    view->setDelegate(&tallFirst);
    view->reloadData();
    view->layoutIfNeeded();

    // The lists are compared in order, so the layout also has to return the items by ascending
    // number.
    const auto itemsIn = [&](const QRectF& rect) {
        QList<qsizetype> items;
        for (const LayoutAttributesPtr& attributes : layout->layoutAttributesForElementsInRect(rect))
            items.append(attributes->indexPath.item());
        return items;
    };
    EXPECT_EQ(itemsIn(QRectF(0, 0, 320, 1)), (QList<qsizetype>{0, 1, 2}));
    EXPECT_EQ(itemsIn(QRectF(0, 200, 320, 50)), (QList<qsizetype>{0}));
    // 299 to 319 catches the last point of item 0 and the first nine of row 2. One point lower,
    // item 0 only touches the rectangle's edge, and that does not count.
    EXPECT_EQ(itemsIn(QRectF(0, 299, 320, 20)), (QList<qsizetype>{0, 3, 4, 5}));
    EXPECT_EQ(itemsIn(QRectF(0, 300, 320, 20)), (QList<qsizetype>{3, 4, 5}));
    // tallFirst goes out of scope before TearDown deletes the view, so the view must not keep
    // pointing at it.
    view->setDataSource(nullptr);
    view->setDelegate(nullptr);
}

TEST_F(CollectionViewTest, ADragThatStartsOnAnItemScrollsWithoutSelectingIt)
{
    View root(QRectF(0, 0, 320, 480));
    root.addSubview(view);
    root.show();
    QScroller* scroller = QScroller::scroller(view);
    const QVariant heldBack = scroller->scrollerProperties().scrollMetric(QScrollerProperties::MousePressEventDelay);
    // A quick drag, whose press the scroller holds back, and a slow one, whose press
    // reached the item (and highlighted it) before the finger moved.
    for (const QVariant& pressDelay : {heldBack, QVariant(0.0)}) {
        // scrollerProperties returns a copy; the changed delay takes effect once it is set back on
        // the scroller.
        QScrollerProperties properties = scroller->scrollerProperties();
        properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, pressDelay);
        scroller->setScrollerProperties(properties);
        view->setContentOffset(QPointF(0, 0));
        // Looked up again in each round, since scrolling may have handed the earlier cell to
        // another item.
        CollectionViewCell* cell = view->cellForItemAtIndexPath(IndexPath::forItem(5, 0));
        ASSERT_NE(cell, nullptr);

        QPoint point = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, point);
        // Moves 10 x 15 = 150 up in small steps, as a finger does, so that the scroller takes it
        // for a drag.
        for (int step = 0; step < 10; ++step) {
            point.ry() -= 15;
            QTest::mouseMove(cell, point);
        }
        // The scroller moves the content over later turns of the event loop, so the offset has to
        // be waited for.
        EXPECT_TRUE(testsupport::runUntil([&] { return view->contentOffset().y() > 0; }));
        // The content followed the finger: it is lifted over the item it went down on.
        QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->rect().center());
        // Ends any motion left after the release, so the next round starts from rest.
        scroller->stop();

        EXPECT_TRUE(numbers.selected.isEmpty()) << pressDelay.toDouble();
        EXPECT_FALSE(cell->isHighlighted()) << pressDelay.toDouble();
    }
    // root is destroyed at the end of this test and would take its children along, but TearDown
    // deletes view, so view has to leave it first.
    view->removeFromSuperview();
}

TEST(CollectionViewLayoutAttributes, CopiesKeepTheirSubclassValuesAndCompareThem)
{
    OutlineAttributes attributes;
    attributes.indexPath = IndexPath::forItem(3, 0);
    attributes.frame = QRectF(0, 0, 10, 10);
    attributes.outline = 11;
    const LayoutAttributesPtr copy = attributes.copy();
    EXPECT_EQ(dynamic_cast<OutlineAttributes*>(copy.get())->outline, 11);
    EXPECT_TRUE(copy->isEqual(attributes));
    // Equal attributes have to give equal hashes, or a lookup by hash would miss them.
    EXPECT_EQ(copy->hash(), attributes.hash());
    // Path and frame still match, so the subclass's own value alone makes the two differ. It also
    // shows that the copy shares nothing with its source: it keeps 11.
    attributes.outline = 3;
    EXPECT_FALSE(copy->isEqual(attributes));
}

} // namespace

namespace {

// Insertions, deletions and moves of one batch show together once the data source holds
// the new list; the completion comes on a later turn.
TEST_F(CollectionViewTest, BatchUpdatesShowTheNewItemsAndFinishLater)
{
    useGrid(3);
    bool finished = false;
    view->performBatchUpdates(
        [&] {
            // The list has to hold the final state by the end of the batch: 3 items, 2 inserted
            // and 1 deleted make 4, and the move leaves the count alone.
            numbers.sections = {4};
            view->insertItemsAtIndexPaths({IndexPath::forItem(0, 0), IndexPath::forItem(1, 0)});
            view->deleteItemsAtIndexPaths({IndexPath::forItem(2, 0)});
            view->moveItemAtIndexPath(IndexPath::forItem(1, 0), IndexPath::forItem(0, 0));
        },
        [&](bool done) { finished = done; });
    EXPECT_FALSE(finished);
    view->layoutIfNeeded();
    EXPECT_EQ(view->numberOfItemsInSection(0), 4);
    EXPECT_EQ(view->visibleCells().size(), 4);
    EXPECT_TRUE(testsupport::runUntil([&] { return finished; }));

    // Outside a batch a change shows at once.
    numbers.sections = {2};
    // The list was cut to 2 first, which matches 4 shown less 2 deleted.
    view->deleteItemsAtIndexPaths({IndexPath::forItem(0, 0), IndexPath::forItem(1, 0)});
    view->layoutIfNeeded();
    EXPECT_EQ(view->visibleCells().size(), 2);
}

} // namespace

// A data source that shows the header it returns (one hides an empty list's header and
// shows a full one's): the show event lays the window out, and the collection, which has
// not yet taken the header in, must not make it again from inside its own tiling.
TEST_F(CollectionViewTest, AViewTheDataSourceShowsIsMadeOnce)
{
    // Counts the requests and, by showing the header inside the callback, provokes a layout while
    // the view is still waiting for the return value.
    struct ShowingHeaders : Numbers {
        int asked = 0;
        CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView& view, const QString& kind,
                                                                  const IndexPath& indexPath) override
        {
            // Beyond any sane count the test stops a runaway itself.
            if (++asked > 20)
                return nullptr;
            CollectionReusableView* header = view.dequeueReusableSupplementaryViewOfKind(kind, "Header", indexPath);
            header->setHidden(false);
            return header;
        }
    } showing;
    showing.sections = {3, 3};
    layout->setHeaderReferenceSize(QSizeF(320, 30));
    view->setDataSource(&showing);
    // A child of a hidden window gets no show event, so without this the case would not arise.
    view->QWidget::show();
    view->layoutIfNeeded();
    // Lets layout work still in the queue run, so that a late second request would be counted as
    // well.
    testsupport::drainEvents();
    // Both sections fit on screen, 2 x (30 + 3 x 44) = 324 of 480, so both headers are needed.
    EXPECT_EQ(showing.asked, 2) << "once per section's header";
    int shown = 0;
    for (View* subview : view->subviews())
        shown += dynamic_cast<HeaderView*>(subview) && !subview->isHidden();
    EXPECT_EQ(shown, 2);
    view->setDataSource(&numbers);
}

// A data source that keeps the one header it dequeued and returns it again: a reload hands
// it to the pool, and taking it back must take it out of the pool, or it ends hidden (and
// could be dequeued a second time).
TEST_F(CollectionViewTest, AHeaderTheDataSourceKeepsStaysShownThroughReloads)
{
    struct KeptHeader : Numbers {
        CollectionReusableView* header = nullptr;
        CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView& view, const QString& kind,
                                                                  const IndexPath& indexPath) override
        {
            // Dequeues on the first request only; later ones return the same object without going
            // through the pool's dequeue.
            if (!header)
                header = view.dequeueReusableSupplementaryViewOfKind(kind, "Header", indexPath);
            return header;
        }
    } kept;
    kept.sections = {3};
    layout->setHeaderReferenceSize(QSizeF(320, 30));
    view->setDataSource(&kept);
    view->layoutIfNeeded();
    ASSERT_TRUE(kept.header);
    EXPECT_FALSE(kept.header->isHidden());
    // Twice, since the second reload starts from the state in which the first one left the pool.
    for (int reload = 0; reload < 2; ++reload) {
        view->reloadData();
        view->layoutIfNeeded();
        EXPECT_FALSE(kept.header->isHidden()) << "reload " << reload;
    }
    // A header still listed as free would be returned here, although it is on screen.
    EXPECT_NE(view->dequeueReusableSupplementaryViewOfKind(CollectionView::elementKindSectionHeader, "Header", IndexPath::forItem(0, 0)), kept.header)
        << "the shown header is not free";
    view->setDataSource(&numbers);
}

TEST_F(CollectionViewTest, ASectionReloadAsksForItsCountAndCellsAndLeavesTheOthers)
{
    useGrid(2);
    numbers.sections = {2, 1};
    // The second section gets a spacing of its own, and the first falls back to the 10 set by
    // useGrid.
    numbers.spacing = {{1, 20}};
    view->reloadData();
    view->layoutIfNeeded();
    CollectionViewCell* untouched = view->cellForItemAtIndexPath({0, 0});
    ASSERT_TRUE(untouched);
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 1})->frame().left(), 110) << "the layout's spacing";

    numbers.sections = {2, 3};
    // No layoutIfNeeded follows: the new count and cells are expected as soon as the call returns.
    view->reloadSections({1});
    EXPECT_EQ(view->numberOfItemsInSection(1), 3);
    // The same object, not just an equal cell: the reload of section 1 must not send section 0's
    // cells through the pool.
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 0}), untouched) << "another section keeps its cells";
    ASSERT_TRUE(view->cellForItemAtIndexPath({1, 2}));
    EXPECT_EQ(view->cellForItemAtIndexPath({1, 1})->frame().left(), 120) << "the section's own spacing";
    // With 20 between them three items need 3 x 100 + 2 x 20 = 340, more than the 320 of the row,
    // so the third wraps to the left edge.
    EXPECT_EQ(view->cellForItemAtIndexPath({1, 2})->frame().left(), 0) << "a third no longer fits the row";
}
