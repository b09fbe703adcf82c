/*
 * Checks how a graph item lays out its cover, frame, shadow and sample button, and which touches
 * it keeps for itself. The layout tests build an item through ringItem(), which has already laid
 * it out, and compare the frames of its parts. The touch test instead lets the fixture's graph ask
 * for the view, taps at points converted into the graph's coordinates and reads the graph's
 * answers from the fixture's list of calls.
 */
#include "GraphFixture.h"
#include "MZRArticleCoverImageView.h"
#include "MZRNextGraphItemView.h"
#include "MZRShopArticle.h"

#include "SyntheticTap.h"

#include "ui/Button.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MZRShopArticle> coverOfSize(double width, double height)
{
    auto article = MZRShopArticle::createWithArticleId(qint64(2101), QString(), QString(), QStringLiteral("Sterne über dem Fjord"));
    article->setCoverbildWidth(width);
    article->setCoverbildHeight(height);
    return article;
}

// A ring item of the phone: 64 x 100, insets 3, 3, 20, 3 (top, left, bottom, right), shadow 5 x 5.
MZRNextGraphItemView* ringItem(platform::ui::View& host, std::shared_ptr<MZRShopArticle> article)
{
    auto* item = new MZRNextGraphItemView(std::move(article));
    host.addSubview(item);
    // QMarginsF takes left, top, right, bottom, so the 20 for the bottom comes last here. Insets
    // and shadow are set before the layout below, which works out the cover's room from them.
    item->setCoverInsets(QMarginsF(3, 3, 3, 20));
    item->setShadowOffset(QSizeF(5, 5));
    item->setFrame(QRectF(10, 10, 64, 100));
    item->layoutIfNeeded();
    return item;
}

} // namespace

TEST(NextGraphItemView, TheCoverFillsTheRoomAlongItsLongerSide)
{
    // Room for the cover: 64 - 3 - 3 - 5 = 53 wide, 100 - 3 - 20 - 5 = 72 high.
    const struct {
        // The longer side fills its room and the other follows the stored proportions: 53 * 300 /
        // 400 = 39.75 for the landscape cover, 72 * 320 / 500 = 46.08 for the portrait one. A
        // square counts as upright, so its 72 points of width exceed the room of 53.
        double width, height;
        QSizeF cover;
        bool fillsWidth;
    } cases[] = {
        {400, 300, QSizeF(53, 39.75), true},  // landscape
        {320, 500, QSizeF(46.08, 72), false}, // portrait
        {400, 400, QSizeF(72, 72), false},    // square: the height, wider than the room
        {0, 0, QSizeF(53, 72), true},         // no stored size: the room, in the item's proportions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        platform::ui::View host(QRectF(0, 0, 200, 200));
        auto* item = ringItem(host, coverOfSize(c.width, c.height));

        const QRectF content = item->contentView()->frame();
        const QRectF cover = item->coverImageView()->frame();
        EXPECT_NEAR(cover.width(), c.cover.width(), 1e-9);
        EXPECT_NEAR(cover.height(), c.cover.height(), 1e-9);
        EXPECT_EQ(cover.topLeft(), QPointF(3, 3));
        // The frame adds the insets around the cover: 3 + 3 across, 3 + 20 down.
        EXPECT_NEAR(content.width(), c.cover.width() + 6, 1e-9);
        EXPECT_NEAR(content.height(), c.cover.height() + 23, 1e-9);
        EXPECT_EQ(content.top(), 0);
        // In the item's own coordinates, so its place at 10 in the host doesn't matter. The
        // square's frame is 78 wide and runs from -7 to 71, past both sides of the item.
        EXPECT_NEAR(content.center().x(), 32, 1e-9) << "centred across the item";
        EXPECT_EQ(item->shadowView()->frame(), content.translated(5, 5));
        // With the shadow's 5 points the filled side comes out exact: 53 + 6 + 5 = 64 across, or
        // 72 + 23 + 5 = 100 down.
        if (c.fillsWidth)
            EXPECT_NEAR(content.width() + 5, 64, 1e-9) << "frame and shadow take the item's width";
        else
            EXPECT_NEAR(content.height() + 5, 100, 1e-9) << "frame and shadow take the item's height";

        // The button stands 20 points into the cover's bottom and 7 beyond its right edge.
        const QRectF button = item->readingSampleButton()->frame();
        EXPECT_FALSE(button.isEmpty());
        // For the portrait cover the right edge is 3 + 46.08 + 7 = 56.08 and the top 3 + 72 - 20 =
        // 55.
        EXPECT_NEAR(button.right(), 3 + cover.width() + 7, 1e-9);
        EXPECT_NEAR(button.top(), 3 + cover.height() - 20, 1e-9);
    }
}

TEST(NextGraphItemView, WithoutArticleNothingIsLaidOut)
{
    platform::ui::View host(QRectF(0, 0, 200, 200));
    auto* item = ringItem(host, nullptr);
    // The casts give the braced list a single element type, without which the loop doesn't
    // compile.
    for (platform::ui::View* part : {item->shadowView(), item->contentView(),
                                     static_cast<platform::ui::View*>(item->coverImageView()),
                                     static_cast<platform::ui::View*>(item->readingSampleButton())})
        EXPECT_EQ(part->frame(), QRectF());
}

// Only the button takes touches; every other touch, and one on a hidden button, reaches
// the graph view, which selects the item.
class NextGraphItemViewInGraph : public GraphFixture {
protected:
    GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView&, const IndexPath&) override
    {
        auto* view = new MZRNextGraphItemView(coverOfSize(320, 500));
        view->setCoverInsets(QMarginsF(3, 3, 3, 20));
        view->setShadowOffset(QSizeF(5, 5));
        return view;
    }
};

TEST_F(NextGraphItemViewInGraph, OnlyAShownButtonTakesATouch)
{
    setTree(0);
    reload();
    auto* item = qobject_cast<MZRNextGraphItemView*>(graph.itemViewAtIndexPath(IndexPath{0}));
    ASSERT_TRUE(item);
    // Laid out before any point is taken, since the points below come from the frames of the
    // button and the cover.
    item->layoutIfNeeded();
    int buttonTaps = 0;
    QObject::connect(item->readingSampleButton(), &platform::ui::Button::tapped, [&] { ++buttonTaps; });
    platform::ui::Button* button = item->readingSampleButton();
    const QPointF onButton = button->convertPointToView(button->bounds().center(), item);
    const QPointF onCover = item->coverImageView()->convertPointToView(QPointF(10, 10), item);
    // hitTest() takes points of the item and the graph's tap takes points of the graph, hence the
    // second conversion at each tap.
    EXPECT_EQ(item->hitTest(onButton), button);
    EXPECT_EQ(item->hitTest(onCover), item) << "the frame and cover take no touch";

    testsupport::tap(&graph, item->convertPointToView(onCover, &graph));
    EXPECT_EQ(calls, QStringList{QStringLiteral("select {0}")});

    calls.clear();
    testsupport::tap(&graph, item->convertPointToView(onButton, &graph));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(calls.isEmpty()) << "the button's tap is the button's";

    // The item is still selected from the tap on its cover, so this tap first deselects it and
    // then selects it again, while the button's count stays at 1.
    button->setHidden(true);
    EXPECT_EQ(item->hitTest(onButton), item);
    testsupport::tap(&graph, item->convertPointToView(onButton, &graph));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("deselect {0}"), QStringLiteral("select {0}")}))
        << "a hidden button lets the touch through to the graph";
}
