/*
 * Exercises table and collection view controllers by subclassing each with a small fixed data
 * source that records selections. The tests check that a controller's view is its table or
 * collection and has the controller as data source and delegate, then lay it out and tap it to see
 * the callbacks arrive. Another test puts the table screen under a navigation controller to see
 * whether its selection outlasts a push and pop.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewController.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewController.h"
#include "ui/Window.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;

namespace {

class Rows : public TableViewController {
public:
    using TableViewController::TableViewController;
    qsizetype numberOfRowsInSection(TableView&, qsizetype) override { return 3; }
    TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        // Builds a new cell on each call, so unlike Items it needs no cell class registered
        // beforehand.
        return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Row"));
    }
    // Appends rather than overwrites, so a selection reported twice would fail the exact list
    // comparison.
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override { selected.append(indexPath); }
    QList<IndexPath> selected;
};

class Items : public CollectionViewController {
public:
    using CollectionViewController::CollectionViewController;
    qsizetype numberOfItemsInSection(CollectionView&, qsizetype) override { return 2; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override
    {
        // Relies on a class being registered under "Item" before the first layout asks for cells.
        return view.dequeueReusableCellWithReuseIdentifier(QStringLiteral("Item"), indexPath);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override { selected.append(indexPath); }
    QList<IndexPath> selected;
};

TEST(TableViewController, ItsViewIsATableOfTheGivenStyleThatAsksTheScreen)
{
    Rows plain;
    Rows grouped(TableView::Style::Grouped);
    EXPECT_EQ(plain.tableView(), plain.view());
    EXPECT_EQ(plain.tableView()->style(), TableView::Style::Plain);
    EXPECT_EQ(grouped.tableView()->style(), TableView::Style::Grouped);
    EXPECT_EQ(grouped.tableView()->dataSource(), &grouped);
    EXPECT_EQ(grouped.tableView()->delegate(), &grouped);

    plain.tableView()->setFrame(QRectF(0, 0, 320, 480));
    plain.tableView()->layoutIfNeeded();
    EXPECT_EQ(plain.tableView()->visibleCells().size(), 3);
    // With equal rows stacked from y 0, 66 falls in row 1 for any height above 33 and up to 66: at
    // 44, row 1 spans 44 to 88.
    testsupport::tap(plain.tableView(), QPointF(100, 66));
    EXPECT_EQ(plain.selected, (QList<IndexPath>{{0, 1}}));

    // A table with nothing to say about itself shows no rows.
    TableViewController empty;
    empty.tableView()->setFrame(QRectF(0, 0, 320, 480));
    empty.tableView()->layoutIfNeeded();
    EXPECT_TRUE(empty.tableView()->visibleCells().isEmpty());
}

TEST(TableViewController, TheSelectionIsClearedBeforeTheScreenShowsAgainUnlessItKeepsIt)
{
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        // The QPointer doesn't own the screen; it turns null if the screen is destroyed.
        QPointer<Rows> rows = new Rows;
        rows->setClearsSelectionOnViewWillAppear(clears);
        Window window(QRectF(0, 0, 320, 480));
        auto* navigation = new NavigationController(rows);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();

        rows->tableView()->selectRowAtIndexPath({0, 2});
        // The push covers the table screen and the pop brings it back. No events are drained
        // before the check, so the selection must already be settled when the pop returns.
        navigation->pushViewController(new ViewController, false);
        navigation->popViewController(false);
        // Row 2 stays selected only in the pass where clearing is off.
        const QList<IndexPath> kept = clears ? QList<IndexPath>() : QList<IndexPath>{{0, 2}};
        EXPECT_EQ(rows->tableView()->indexPathsForSelectedRows(), kept);
    }
}

TEST(CollectionViewController, ItsViewIsACollectionWithTheGivenLayoutThatAsksTheScreen)
{
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(100, 50));
    Items items(layout);
    EXPECT_EQ(items.collectionView(), items.view());
    EXPECT_EQ(items.collectionView()->collectionViewLayout(), layout.get());
    EXPECT_EQ(items.collectionView()->dataSource(), &items);
    EXPECT_EQ(items.collectionView()->delegate(), &items);

    items.collectionView()->registerCellClass<CollectionViewCell>(QStringLiteral("Item"));
    items.collectionView()->setFrame(QRectF(0, 0, 320, 480));
    items.collectionView()->layoutIfNeeded();
    EXPECT_EQ(items.collectionView()->visibleCells().size(), 2);
    // An item laid out from the origin covers 100 by 50, so (10, 10) hits item 0.
    testsupport::tap(items.collectionView(), QPointF(10, 10));
    EXPECT_EQ(items.selected, (QList<IndexPath>{{0, 0}}));
}

} // namespace
