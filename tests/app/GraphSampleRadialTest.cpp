// The radial graph's look for `--screen`: the local backend's linked works of work 500,
// loaded as the graph screen loads them, with its overflow, lines and a selection.
#include "BackendServiceFixture.h"

#include "GVKNetworkGraphItem.h"
#include "GVKNetworkGraphView.h"
#include "MZRGraphSampleRadial.h"
#include "MZRNextGraphItemView.h"

#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

using platform::ui::IndexPath;

// Owns the window of the screen under test, so the raw pointers a test gets from open() last until
// TearDown.
class GraphSampleRadialTest : public BackendServiceFixture {
protected:
    void TearDown() override
    {
        // The window goes before the base fixture, with the events drained in between, so that
        // work the screen left queued runs while the fixture is still up.
        window.reset();
        testsupport::drainEvents();
        BackendServiceFixture::TearDown();
    }

    // Shows the screen in a 375 by 667 window and spins the event loop until its first content is
    // in. A timeout is only recorded as a failure; the screen is returned all the same.
    MZRGraphSampleRadial* open(int overflowSteps)
    {
        window = std::make_unique<platform::ui::Window>(QRectF(0, 0, 375, 667));
        auto* screen = new MZRGraphSampleRadial(overflowSteps);
        window->setRootViewController(new platform::ui::NavigationController(screen));
        window->makeKeyAndVisible();
        EXPECT_TRUE(testsupport::runUntil([screen] { return !screen->isLoadingFirstContent(); }));
        testsupport::drainEvents();
        return screen;
    }

    std::unique_ptr<platform::ui::Window> window;
};

} // namespace

TEST_F(GraphSampleRadialTest, TheCentreItsTwentyRingWorksAndFiveAroundEach)
{
    GVKNetworkGraphView* graph = open(0)->graphView();
    const auto requests = backend.requestsTo("/rest/recommendations/mzr-wzwempfehlungsbaum");
    // One request for the centre plus one for each of its 20 ring works makes 21, so index 0 is
    // the centre's and index 20 the last ring work's.
    ASSERT_EQ(requests.size(), 21u) << "the centre, then each ring work";
    EXPECT_EQ(servicetest::queryOf(requests[0]).value("artikelProSeite"), "20");
    EXPECT_EQ(servicetest::queryOf(requests[20]).value("artikelProSeite"), "5");

    ASSERT_TRUE(graph->rootItem());
    ASSERT_EQ(graph->rootItem()->children().size(), 20u);
    for (qsizetype i = 0; i < 20; ++i)
        EXPECT_EQ(graph->itemAtIndexPath(IndexPath{0, i})->children().size(), 5u) << i;
    EXPECT_GT(graph->numberOfItemsInOverflow(), 0);
    EXPECT_FALSE(graph->overflowButton()->isHidden());
    EXPECT_FALSE(graph->linePath().isEmpty());
    EXPECT_EQ(graph->indexPathForSelectedItem(), (IndexPath{0, MZRGraphSampleRadial::kSelectedRingWork}));

    // Only the ring work with a reading sample shows its button.
    const auto* fjord = qobject_cast<MZRNextGraphItemView*>(graph->itemViewAtIndexPath(IndexPath{0, 1}));
    // The cast gives null for a missing view or one of another class, and the assertion ends the
    // test before it is dereferenced.
    ASSERT_TRUE(fjord);
    EXPECT_FALSE(fjord->readingSampleButton()->isHidden());
    const auto* centre = qobject_cast<MZRNextGraphItemView*>(graph->itemViewAtIndexPath(IndexPath{0}));
    ASSERT_TRUE(centre);
    EXPECT_TRUE(centre->readingSampleButton()->isHidden());
    EXPECT_EQ(centre->frame().size(), QSizeF(90, 140));
}

TEST_F(GraphSampleRadialTest, TheOverflowLookHasSteppedTwice)
{
    GVKNetworkGraphView* graph = open(2)->graphView();
    // Counting back from 0 around the 20 ring works, the first step lands on 19 and the second on
    // 18.
    EXPECT_EQ(graph->firstVisibleIndex(), 18) << "each step brings in the main item before the window";
    EXPECT_FALSE(graph->overflowButton()->isHidden());
}
