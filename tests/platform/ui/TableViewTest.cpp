/*
 * Checks how table views and their cells lay out, reuse and hand over views, down to exact frames
 * in points. One object serves as data source and delegate: a test sets its fields, make() builds
 * a 320 x 480 table from them and lays it out, and later changes need a reload before they show.
 * The same object records what the table tells it, such as the rows selected or displayed and how
 * often there was no cell to reuse.
 */
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewHeaderFooterView.h"

#include "SyntheticTap.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;

namespace {

struct Rows : TableViewDataSource, TableViewDelegate {
    QList<int> sections{3};
    QStringList headerTitles;
    QString identifier = "Row";
    // Read by make() when the table is built and again for each cell asked for, so it has to be
    // set before make().
    bool registered = false;
    int madeCells = 0;
    // Counts the dequeues that gave nothing, which is also the number of cells the data source had
    // to make itself.
    int nilDequeues = 0;
    QList<IndexPath> selected;
    QList<IndexPath> displayed;
    QHash<IndexPath, double> heights;
    QSet<IndexPath> disabled;
    QString suffix;

    qsizetype numberOfSectionsInTableView(TableView&) override { return sections.size(); }
    qsizetype numberOfRowsInSection(TableView&, qsizetype section) override { return sections.at(section); }
    TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override
    {
        // The form with an index path relies on a registered class. The other may give null, and
        // the cell then made below carries the identifier, without which it could not be reused.
        TableViewCell* cell = registered ? table.dequeueReusableCellWithIdentifier(identifier, indexPath)
                                         : table.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            ++nilDequeues;
            cell = new TableViewCell(TableViewCell::Style::Value1, identifier);
        }
        // Written on each call, since a reused cell may still have the text of its earlier row. An
        // example is "Row 0.2 changed".
        cell->textLabel()->setText(QStringLiteral("Row %1.%2%3").arg(indexPath.section()).arg(indexPath.row()).arg(suffix));
        return cell;
    }
    QString titleForHeaderInSection(TableView&, qsizetype section) override { return headerTitles.value(section); }
    // Sections given a header view of their own (hidden when asked), 44 high.
    QSet<qsizetype> ownHeaders;
    bool ownHeadersHidden = false;
    std::optional<double> heightForHeaderInSection(TableView&, qsizetype section) override
    {
        return ownHeaders.contains(section) ? std::optional<double>(44) : std::nullopt;
    }
    View* viewForHeaderInSection(TableView&, qsizetype section) override
    {
        if (!ownHeaders.contains(section))
            return nullptr;
        // A new view without a size; the 44 comes from heightForHeaderInSection, which answers for
        // the same sections.
        auto* view = new View;
        view->setHidden(ownHeadersHidden);
        return view;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override
    {
        if (heights.contains(indexPath))
            return heights.value(indexPath);
        return std::nullopt;
    }
    bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath& indexPath) override
    {
        return !disabled.contains(indexPath);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override { selected.append(indexPath); }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& indexPath) override { displayed.append(indexPath); }
};

// A missing view gives an empty rectangle, so a comparison fails instead of the test crashing.
QRectF frameOf(View* view) { return view ? view->frame() : QRectF(); }

class TableViewTest : public ::testing::Test {
protected:
    void make(TableView::Style style)
    {
        // A second call replaces the table and keeps the rows object. The class is registered
        // before the data source is set, so that it is known by the time cells are asked for.
        table = std::make_unique<TableView>(QRectF(0, 0, 320, 480), style);
        if (rows.registered)
            table->registerCellClass<TableViewCell>(rows.identifier);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    Rows rows;
    std::unique_ptr<TableView> table;
};

TEST(TableViewCell, Value1PlacesTitleLeftDetailRightAndTheAccessoryAtTheEdge)
{
    TableViewCell cell(TableViewCell::Style::Value1);
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.textLabel()->setText("Title");
    cell.detailTextLabel()->setText("Detail");
    cell.setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    cell.layoutIfNeeded();

    const QRectF text = cell.textLabel()->frame();
    const QRectF detail = cell.detailTextLabel()->frame();
    EXPECT_EQ(text.x(), 15);
    EXPECT_DOUBLE_EQ(text.center().y(), 22);
    EXPECT_DOUBLE_EQ(detail.center().y(), 22);
    EXPECT_GT(detail.width(), 0);
    // Checkmark 14 x 11, 15 from the right; the content ends where it begins, the
    // detail 10 points before that.
    const QRectF accessory(291, 16.5, 14, 11);
    EXPECT_DOUBLE_EQ(cell.contentView()->frame().width(), accessory.left());
    EXPECT_DOUBLE_EQ(detail.right(), 281);
    EXPECT_LE(text.right(), detail.left() - 8);

    // An accessory view wins over the type.
    auto* custom = new View(QRectF(0, 0, 30, 30));
    cell.setAccessoryView(custom);
    cell.layoutIfNeeded();
    // Same rule with a 30 x 30 view: 320 - 15 - 30 = 275 across, (44 - 30) / 2 = 7 down, and the
    // detail ends 10 before it at 265.
    EXPECT_EQ(custom->frame(), QRectF(275, 7, 30, 30));
    EXPECT_DOUBLE_EQ(cell.detailTextLabel()->frame().right(), 265);
    int shownAccessories = 0;
    for (View* subview : cell.subviews()) {
        // The content view and the selection background can reach this far without being an
        // accessory, so they are left out. The checkmark ended at 305; still shown beside the
        // custom view, it would make the count 2.
        if (subview != cell.contentView() && subview != cell.selectedBackgroundView() && !subview->isHidden()
            && subview->frame().right() > 270)
            ++shownAccessories;
    }
    EXPECT_EQ(shownAccessories, 1);

    // Indentation and an image move the title right.
    cell.setIndentationLevel(2);
    cell.setIndentationWidth(20);
    QImage pixels(20, 20, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    cell.imageView()->setImage(Image(pixels));
    cell.layoutIfNeeded();
    // Margin 15 plus 2 x 20 of indentation gives 55, and (44 - 20) / 2 = 12 centres the image. The
    // title follows after another 15, at 90.
    EXPECT_EQ(cell.imageView()->frame(), QRectF(55, 12, 20, 20));
    EXPECT_EQ(cell.textLabel()->frame().x(), 55 + 20 + 15);

    EXPECT_EQ(TableViewCell(TableViewCell::Style::Default).detailTextLabel(), nullptr);
}

TEST_F(TableViewTest, DequeueWithoutRegistrationIsEmptyUntilACellIsPooled)
{
    rows.sections = {1000};
    make(TableView::Style::Plain);
    // 580 / 44 is a little over 13, so 14 rows are needed to cover it, and with an empty pool each
    // costs a new cell.
    EXPECT_EQ(rows.nilDequeues, 14); // 480 + 100 below, 44 each
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Other"), nullptr);

    // Steps of 61 are no multiple of the row height, so the edges cut the rows at changing points.
    // More than 200 rows pass by, while four cells beyond the first 14 are allowed.
    for (double y = 0; y < 10000; y += 61)
        table->setContentOffset(QPointF(0, y));
    // Scrolling reuses the cells the data source made itself.
    EXPECT_LE(rows.nilDequeues, 18);
    // The last offset is 61 x 163 = 9943, which lies in row 225. Two further down, row 227 starts
    // at 9988 and is wholly in view.
    const qsizetype row = qsizetype(table->contentOffset().y() / 44) + 2;
    ASSERT_NE(table->cellForRowAtIndexPath({0, row}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, row})->textLabel()->text(), QStringLiteral("Row 0.%1").arg(row));
}

TEST_F(TableViewTest, DequeueWithRegistrationAlwaysGivesACell)
{
    rows.registered = true;
    make(TableView::Style::Plain);
    EXPECT_EQ(rows.nilDequeues, 0);
    EXPECT_EQ(table->visibleCells().size(), 3);
    EXPECT_NE(table->dequeueReusableCellWithIdentifier("Row"), nullptr);
}

TEST_F(TableViewTest, GroupedSectionsAreSpacedApartPlainOnesOnlyByTitles)
{
    rows.sections = {2, 2};
    make(TableView::Style::Grouped);
    // A grouped section has 35 above its rows, 2 x 44 of rows and 17 below, 140 together. The
    // second one starts there, with its first row at 175.
    EXPECT_EQ(frameOf(table->cellForRowAtIndexPath({0, 0})), QRectF(0, 35, 320, 44));
    EXPECT_EQ(frameOf(table->cellForRowAtIndexPath({0, 1})), QRectF(0, 79, 320, 44));
    EXPECT_EQ(frameOf(table->supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, {0, 0})),
              QRectF(0, 123, 320, 17));
    EXPECT_EQ(frameOf(table->cellForRowAtIndexPath({1, 0})), QRectF(0, 140 + 35, 320, 44));
    EXPECT_EQ(table->contentSize().height(), 2 * (35 + 88 + 17));

    rows.headerTitles = {QString(), "Second"};
    make(TableView::Style::Plain);
    EXPECT_EQ(frameOf(table->cellForRowAtIndexPath({0, 0})), QRectF(0, 0, 320, 44));
    auto* header = qobject_cast<TableViewHeaderFooterView*>(
        table->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {1, 0}));
    ASSERT_NE(header, nullptr);
    // Without a title section 0 takes 88 for its rows and nothing more. The title band of section
    // 1 adds 28, so its first row starts at 116.
    EXPECT_EQ(header->frame(), QRectF(0, 88, 320, 28));
    EXPECT_EQ(header->textLabel()->text(), "Second");
    EXPECT_EQ(frameOf(table->cellForRowAtIndexPath({1, 0})), QRectF(0, 116, 320, 44));
}

// A plain table's title stands on a light grey band; a header view of the delegate brings
// its own look, and where it is clear or hidden the table shows through.
TEST_F(TableViewTest, OnlyAPlainTitleStandsOnTheGreyBand)
{
    rows.sections = {1, 1};
    rows.headerTitles = {"First", QString()};
    rows.ownHeaders = {1};
    rows.ownHeadersHidden = true;
    make(TableView::Style::Plain);
    const auto header = [this](qsizetype section) {
        return qobject_cast<TableViewHeaderFooterView*>(
            table->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {section, 0}));
    };
    ASSERT_NE(header(0), nullptr);
    ASSERT_NE(header(1), nullptr);
    EXPECT_EQ(header(0)->backgroundColor(), Color::fromWhite(0.97f));
    ASSERT_NE(header(1)->customView(), nullptr);
    EXPECT_TRUE(header(1)->customView()->isHidden());
    EXPECT_EQ(header(1)->frame().height(), 44);
    EXPECT_EQ(header(1)->backgroundColor().alpha(), 0) << "a band where the delegate's header is hidden";

    // Reused for a title again, the band comes back.
    rows.ownHeaders.clear();
    rows.headerTitles = {"First", "Second"};
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_NE(header(1), nullptr);
    // A header that held a custom view must let go of it and turn grey again, or the title would
    // stand on a clear ground.
    EXPECT_EQ(header(1)->customView(), nullptr);
    EXPECT_EQ(header(1)->backgroundColor(), Color::fromWhite(0.97f));
}

TEST_F(TableViewTest, RowHeightsFromTheDelegateAndASignalWhenTheContentSizeChanges)
{
    make(TableView::Style::Plain);
    // Set up after make(), so a size change during the first layout is not counted.
    QSignalSpy spy(table.get(), &ScrollView::contentSizeChanged);
    rows.heights.insert({0, 1}, 100);
    rows.sections = {4};
    table->reloadData();
    table->layoutIfNeeded();
    // Row 0 takes 44 and row 1 takes 100, hence 144. The new height and the added row reach the
    // listener as one signal, with a height of 232.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), QRectF(0, 144, 320, 44));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toSizeF(), QSizeF(320, 3 * 44 + 100));

    // A footer view below the rows counts in the content size.
    table->setTableFooterView(new View(QRectF(0, 0, 0, 20)));
    table->layoutIfNeeded();
    EXPECT_EQ(table->tableFooterView()->frame(), QRectF(0, 232, 320, 20));
    EXPECT_EQ(spy.size(), 2);
}

TEST_F(TableViewTest, TakenHeaderAndFooterGoBackToTheCallerWhole)
{
    make(TableView::Style::Plain);
    auto* header = new View(QRectF(0, 0, 0, 30));
    auto* footer = new View(QRectF(0, 0, 0, 20));
    table->setTableHeaderView(header);
    table->setTableFooterView(footer);
    table->layoutIfNeeded();
    ASSERT_EQ(table->contentSize().height(), 30 + 3 * 44 + 20);

    // The footer is not placed again, so the test has to delete it. The header goes back to the
    // table below, and a QPointer shows whether it was deleted in between.
    QPointer<View> takenHeader = table->takeTableHeaderView();
    std::unique_ptr<View> takenFooter(table->takeTableFooterView());
    EXPECT_EQ(takenHeader.data(), header);
    EXPECT_EQ(takenFooter.get(), footer);
    EXPECT_EQ(table->tableHeaderView(), nullptr);
    EXPECT_EQ(takenFooter->superview(), nullptr);
    // A view set afterwards does not delete the taken ones.
    table->setTableHeaderView(new View(QRectF(0, 0, 0, 5)));
    EXPECT_FALSE(takenHeader.isNull());
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height(), 5 + 3 * 44);

    table->setTableHeaderView(takenHeader.data());
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height(), 30 + 3 * 44) << "back in the table, which owns it again";
}

TEST_F(TableViewTest, SelectionHighlightAndReloadingSingleRows)
{
    rows.disabled = {IndexPath{0, 1}};
    make(TableView::Style::Plain);
    EXPECT_EQ(rows.displayed.size(), 3);

    // 22 is the middle of row 0, and the 66 tapped later is the middle of row 1, the disabled one.
    testsupport::tap(table.get(), QPointF(100, 22));
    EXPECT_EQ(rows.selected, QList<IndexPath>{IndexPath({0, 0})});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath({0, 0}));

    // A row that may not highlight cannot be chosen.
    testsupport::tap(table.get(), QPointF(100, 66));
    EXPECT_EQ(rows.selected.size(), 1);

    table->deselectRowAtIndexPath({0, 0});
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_TRUE(table->indexPathForSelectedRow().isEmpty());

    table->selectRowAtIndexPath({0, 2});
    rows.suffix = " changed";
    // The suffix changes for all rows but one is reloaded, so row 0 must keep its old text. The
    // selection made by code has to survive the reload of its row.
    table->reloadRowsAtIndexPaths({{0, 2}});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "Row 0.2 changed");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "Row 0.0");
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_EQ(rows.selected.size(), 1); // code does not tell the delegate
}

} // namespace
