#include "GraphFixture.h"

#include "GVKNetworkGraphAdditions.h"

#include "ui/Button.h"

#include <QPointer>

using platform::ui::IndexPath;

namespace {

constexpr double kTolerance = 0.01;

double degrees(double radians) { return radians * 180 / M_PI; }

} // namespace

using GraphLayout = GraphFixture;

TEST_F(GraphLayout, TheRingHoldsAWindowOfMainItemsAndTheButtonTakesSlotZero)
{
    setTree(6);
    reload();

    EXPECT_DOUBLE_EQ(graph.radius(), 100);
    EXPECT_EQ(graph.numberOfVisibleMainItems(), 4);
    EXPECT_EQ(graph.numberOfItemsInOverflow(), 2);
    EXPECT_EQ(position(IndexPath{0}), center());
    const double expectedAngles[] = {0, 90, 180, 270};
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(angleAroundParent(IndexPath{0, i}), expectedAngles[i], kTolerance);
        EXPECT_NEAR(QLineF(center(), position(IndexPath{0, i})).length(), 100, kTolerance);
    }
    EXPECT_FALSE(item(IndexPath{0, 4})->isPlaced());
    EXPECT_FALSE(item(IndexPath{0, 5})->isPlaced());
    // Slot 0 is in overflow by its path, not as an item.
    EXPECT_TRUE(graph.isIndexPathInOverflow(IndexPath{0, 0}));
    EXPECT_FALSE(graph.isItemInOverflow(item(IndexPath{0, 0})));
    EXPECT_FALSE(graph.isIndexPathInOverflow(IndexPath{0, 1}));
    EXPECT_TRUE(graph.isIndexPathInOverflow(IndexPath{0, 4}));
    EXPECT_TRUE(graph.isItemInOverflow(item(IndexPath{0, 4})));

    // One step back: the window starts at the last main item.
    graph.showNextOverflowItemWithDuration(0);
    EXPECT_EQ(graph.firstVisibleIndex(), 5);
    const qsizetype inSlots[] = {5, 0, 1, 2};
    for (qsizetype slot = 0; slot < 4; ++slot)
        EXPECT_NEAR(angleAroundParent(IndexPath{0, inSlots[slot]}), expectedAngles[slot], kTolerance) << slot;
    EXPECT_FALSE(item(IndexPath{0, 3})->isPlaced());
    EXPECT_EQ(graph.overflowIndexPath(), (IndexPath{0, 5}));
}

TEST_F(GraphLayout, SlotsFollowCapacityAndTheOddRule)
{
    // Capacity = trunc(100 x 2 pi / (spacing x 144.22)).
    const struct {
        double spacing;
        qsizetype mainItems;
        bool forceOdd;
        qsizetype slots;
    } cases[] = {
        {1.0, 8, false, 4}, {1.0, 8, true, 3}, {2.0, 8, true, 2}, {0.7, 8, false, 6},
        {0.7, 8, true, 5},  {1.0, 3, false, 3}, {1.0, 3, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << ", " << c.mainItems << " items, odd " << c.forceOdd);
        graph.setSpacing(c.spacing);
        graph.setForceOddNumberOfMainItems(c.forceOdd);
        setTree(c.mainItems);
        reload();
        EXPECT_EQ(graph.numberOfVisibleMainItems(), c.slots);
        EXPECT_EQ(graph.numberOfItemsInOverflow(), c.mainItems - c.slots);
        // The slots share the whole circle.
        if (c.slots > 1) {
            EXPECT_NEAR(angleAroundParent(IndexPath{0, 1}), 360.0 / double(c.slots), kTolerance);
        }
    }
    // Three items with room for four: nothing is in overflow, not even slot 0.
    EXPECT_FALSE(graph.isIndexPathInOverflow(IndexPath{0, 0}));
    EXPECT_EQ(graph.overflowButton()->isHidden(), true);
}

TEST_F(GraphLayout, NeighboursTooFarApartLeaveAChildTheArcOutsideTheRing)
{
    // Four main items 90 degrees apart, 141.4 points, not less than 2 x 60.
    setTree(4);
    counts.insert(IndexPath{0, 0}, 3);
    reload();

    // The arc of about 214.9 degrees holds trunc(100 x 3.751 / 144.22) = 2 children,
    // 107.45 degrees apart and centred on the outward direction.
    EXPECT_TRUE(item(IndexPath{0, 0, 0})->isPlaced());
    EXPECT_TRUE(item(IndexPath{0, 0, 1})->isPlaced());
    EXPECT_FALSE(item(IndexPath{0, 0, 2})->isPlaced());
    EXPECT_NEAR(QLineF(position(IndexPath{0, 0}), position(IndexPath{0, 0, 0})).length(), 60, kTolerance);
    const double first = angleAroundParent(IndexPath{0, 0, 0});
    const double second = angleAroundParent(IndexPath{0, 0, 1});
    EXPECT_NEAR(first, 360 - 53.72, 0.05);
    EXPECT_NEAR(second, 53.72, 0.05);
}

TEST_F(GraphLayout, CloseNeighboursBoundAChildsSectorByTheBisectors)
{
    // Radius 200, six main items 60 degrees apart with three children each.
    graph.setSpreadFactor(1.0, false);
    graph.setDepthShrinkFactor(0.8, false);
    setTree(6, 3);
    reload();

    ASSERT_DOUBLE_EQ(graph.radius(), 200);
    EXPECT_EQ(graph.numberOfVisibleMainItems(), 6);
    EXPECT_EQ(position(IndexPath{0, 0}), center() + QPointF(200, 0));
    // Sector 291.3 -> 68.7 degrees, capacity 3, step 45.8, offset 22.9.
    const double expected[] = {360 - 45.8, 0, 45.8};
    for (qsizetype j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const IndexPath path{0, 0, j};
        const double angle = angleAroundParent(path);
        EXPECT_NEAR(j == 1 && angle > 180 ? angle - 360 : angle, expected[j], 0.05);
        EXPECT_NEAR(QLineF(position(IndexPath{0, 0}), position(path)).length(), 160, kTolerance);
    }
    EXPECT_NEAR(position(IndexPath{0, 0, 1}).x(), center().x() + 360, 0.001);
    EXPECT_NEAR(position(IndexPath{0, 0, 1}).y(), center().y(), 0.001);
    // The next main item's children turn with it by 60 degrees.
    const QPointF main1 = position(IndexPath{0, 1});
    const QPointF middle = position(IndexPath{0, 1, 1});
    EXPECT_NEAR(degrees(std::atan2(middle.y() - main1.y(), middle.x() - main1.x())), 60, 0.05);
}

TEST_F(GraphLayout, ContentSizeCoversThePlacedItemsWithAMarginAndNeverLessThanTheView)
{
    // No root: the view's size and a margin of 40 all round.
    graph.invalidateLayoutWithAnimationDuration(0);
    EXPECT_EQ(graph.contentSize(), QSizeF(400, 600));
    EXPECT_EQ(graph.contentInset(), QMarginsF(40, 40, 40, 40));

    // A ring wider than the view: from the left edge of the item at 180 degrees to the
    // right edge of the one at 0 degrees.
    graph.setSpreadFactor(1.0, false);
    setTree(4);
    reload();
    const double left = center().x() - 200 - 40;
    const double right = center().x() + 200 + 40;
    EXPECT_DOUBLE_EQ(graph.contentSize().width(), right - left);
    EXPECT_DOUBLE_EQ(graph.contentSize().height(), 600);
    EXPECT_DOUBLE_EQ(graph.contentInset().left(), 40 - left);
    EXPECT_DOUBLE_EQ(graph.contentInset().right(), 40 - (graph.contentSize().width() - right));
    EXPECT_DOUBLE_EQ(graph.contentInset().top(), 40);
}

TEST_F(GraphLayout, AViewWithoutSizePlacesNothing)
{
    graph.setFrame(QRectF());
    setTree(3);
    graph.reloadData();
    graph.invalidateLayoutWithAnimationDuration(0);
    EXPECT_EQ(graph.circleCenter(), QPointF());
    EXPECT_FALSE(item(IndexPath{0})->isPlaced());
    EXPECT_FALSE(item(IndexPath{0, 0})->isPlaced());
    EXPECT_EQ(graph.numberOfVisibleMainItems(), 0);
}

TEST_F(GraphLayout, SpreadFactorIsClampedAndAnUnchangedValueTellsNobody)
{
    graph.setMinimumSpreadFactor(0.3);
    graph.setSpreadFactor(0.1);
    EXPECT_DOUBLE_EQ(graph.spreadFactor(), 0.3);
    graph.setSpreadFactor(0.2);
    EXPECT_EQ(calls, QStringList{QStringLiteral("spread 0.3")});
    // Crossed bounds: the maximum wins.
    graph.setMaximumSpreadFactor(0.25);
    graph.setSpreadFactor(0.9, false);
    EXPECT_DOUBLE_EQ(graph.spreadFactor(), 0.25);
    EXPECT_DOUBLE_EQ(graph.radius(), 0.25 * 0.5 * 400);
}

TEST_F(GraphLayout, TreeOperationsLandOnTheDeepestExistingItem)
{
    setTree(2);
    reload();
    QPointer<GVKNetworkGraphItemView> rootView = item(IndexPath{0})->view();

    graph.beginUpdates();
    counts.insert(IndexPath{0, 7, 0}, 0);
    graph.insertItemAtIndexPath(IndexPath{0, 7, 0});
    graph.endUpdates();
    ASSERT_EQ(graph.rootItem()->children().size(), 3u);
    EXPECT_EQ(item(IndexPath{0, 2})->indexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(item(IndexPath{0, 2})->view()->accessibilityIdentifier(), (IndexPath{0, 7, 0}).debugDescription());

    // [0, 5] does not exist: the deepest item along it is the root, and the tree goes.
    graph.beginUpdates();
    graph.deleteItemAtIndexPath(IndexPath{0, 5});
    graph.endUpdates();
    EXPECT_EQ(graph.rootItem(), nullptr);
    EXPECT_EQ(rootView->superview(), nullptr);
    EXPECT_EQ(graph.itemAtIndexPath(IndexPath{0}), nullptr);
}

TEST_F(GraphLayout, MisuseOutsideABatchIsReportedAndChangesNothing)
{
    setTree(2);
    reload();
#if !defined(QT_NO_DEBUG)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(graph.insertItemAtIndexPath(IndexPath{0, 0}),
                 "You must call -beginUpdates before adding items to the graph view");
    EXPECT_DEATH(graph.deleteItemAtIndexPath(IndexPath{0, 0}),
                 "You must call -beginUpdates before removing items from the graph view");
#else
    graph.insertItemAtIndexPath(IndexPath{0, 0});
    graph.deleteItemAtIndexPath(IndexPath{0, 0});
    EXPECT_EQ(graph.rootItem()->children().size(), 2u);
#endif
}

// What the component leaves open, decided for this app.

TEST_F(GraphLayout, ACountAboveTheChildrenInsertedIsHeldToThem)
{
    setTree(2);
    reload();
    // The data source now claims four without inserting them.
    counts.insert(IndexPath{0}, 4);
    graph.invalidateLayoutWithAnimationDuration(0);
    EXPECT_EQ(position(IndexPath{0}), center());
    EXPECT_EQ(graph.numberOfVisibleMainItems(), 2);
    EXPECT_NEAR(angleAroundParent(IndexPath{0, 1}), 180, kTolerance);
    EXPECT_EQ(graph.numberOfItemsInOverflow(), 0);
}

TEST_F(GraphLayout, InsertingACentreOverATreeReplacesIt)
{
    setTree(3);
    reload();
    QList<QPointer<GVKNetworkGraphItemView>> oldViews;
    for (const IndexPath& path : {IndexPath{0}, IndexPath{0, 0}, IndexPath{0, 2}})
        oldViews << item(path)->view();

    graph.beginUpdates();
    graph.insertItemAtIndexPath(IndexPath{0});
    graph.endUpdates();

    for (const auto& view : oldViews)
        EXPECT_TRUE(!view || view->superview() == nullptr);
    qsizetype itemViews = 0;
    for (platform::ui::View* view : graph.subviews())
        itemViews += dynamic_cast<GVKNetworkGraphItemView*>(view) ? 1 : 0;
    EXPECT_EQ(itemViews, 4);
}

TEST_F(GraphLayout, AChildWhoseSectorHasNoEndsPlacesNoChildren)
{
    // One main item is its own neighbour; with a shrink factor above 2 its circle
    // swallows the ring and meets it nowhere.
    graph.setDepthShrinkFactor(2.5, false);
    graph.setSpacing(0.1);
    setTree(1, 2);
    reload();
    EXPECT_TRUE(item(IndexPath{0, 0})->isPlaced());
    EXPECT_FALSE(item(IndexPath{0, 0, 0})->isPlaced());
    EXPECT_FALSE(item(IndexPath{0, 0, 1})->isPlaced());
}

TEST_F(GraphLayout, OnlyASizeChangeOutsideABatchLaysOutAgain)
{
    setTree(4);
    reload();
    const QPointF before = position(IndexPath{0, 0});

    // Scrolling keeps the size: no pass.
    graph.setContentOffset(QPointF(30, 40));
    graph.layoutIfNeeded();
    EXPECT_EQ(graph.animatedUpdatesCount(), 0);

    // Inside a batch a new size waits for its end; the spread setter still lays out.
    graph.beginUpdates();
    graph.setFrame(QRectF(0, 0, 400, 800));
    graph.layoutIfNeeded();
    EXPECT_EQ(position(IndexPath{0, 0}), before);
    graph.setSpreadFactor(0.6, false);
    EXPECT_EQ(position(IndexPath{0, 0}), center() + QPointF(0.6 * 0.5 * 400, 0));
    EXPECT_EQ(position(IndexPath{0}), QPointF(200, 400));
    graph.endUpdates();
}
