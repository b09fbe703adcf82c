#include "ui/CarouselView.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using platform::ui::CarouselView;
using platform::ui::Image;
using platform::ui::View;

namespace {

// Ten items of 60 x 100, 20 apart, in a view 320 x 200: item i starts at 80 i.
class CarouselViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new View(QRectF(0, 0, 320, 200));
        carousel = new CarouselView(QRectF(0, 0, 320, 200));
        carousel->setItemSize(QSizeF(60, 100));
        carousel->setItemSpacing(20);
        carousel->setItemCount(10);
        QImage pixels(30, 50, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        for (int i = 0; i < 10; ++i)
            carousel->setItemImage(i, Image(pixels));
        root->addSubview(carousel);
        root->show();
        root->layoutIfNeeded();
    }
    void TearDown() override { delete root; }

    View* root = nullptr;
    CarouselView* carousel = nullptr;
};

} // namespace

TEST_F(CarouselViewTest, PlacesItemsInARowScaledAboutTheirCentresAndStackedByZIndex)
{
    EXPECT_EQ(carousel->contentSize().width(), 10 * 60 + 9 * 20);
    EXPECT_EQ(carousel->drawnRectOfItem(1), QRectF(80, 50, 60, 100));
    EXPECT_TRUE(carousel->drawnRectOfItem(4).isNull()) << "outside the visible rect";

    // Item 1 doubled and shifted 10 to the right; item 2 halved; item 3 below 0.
    carousel->setLayoutHook([](const QRectF&, std::vector<CarouselView::ItemAttributes*>& items) {
        for (CarouselView::ItemAttributes* item : items) {
            if (item->index == 1) {
                item->scale = 2;
                item->translationX = 10;
                item->zIndex = 200;
            } else if (item->index == 2) {
                item->scale = 0.5;
                item->zIndex = 50;
            } else if (item->index == 3) {
                item->scale = -0.2;
            }
        }
    });
    EXPECT_EQ(carousel->drawnRectOfItem(1), QRectF(60, 0, 120, 200));
    EXPECT_EQ(carousel->drawnRectOfItem(2), QRectF(175, 75, 30, 50));
    EXPECT_TRUE(carousel->drawnRectOfItem(3).isNull()) << "a scale below 0 is not drawn";
    EXPECT_EQ(carousel->indexOfItemAtPoint(QPointF(250, 100)), -1);
    // Item 2 lies under item 1, whose z index is higher.
    EXPECT_EQ(carousel->indexOfItemAtPoint(QPointF(178, 100)), 1);
    carousel->setLayoutHook([](const QRectF&, std::vector<CarouselView::ItemAttributes*>& items) {
        for (CarouselView::ItemAttributes* item : items)
            item->zIndex = item->index == 2 ? 300 : 0;
        items[1]->scale = 2;
    });
    EXPECT_EQ(carousel->indexOfItemAtPoint(QPointF(178, 100)), 2);

    // The hook sees only the items that meet the visible rect, at the new offset.
    QRectF seen;
    int count = 0;
    carousel->setLayoutHook([&](const QRectF& visible, std::vector<CarouselView::ItemAttributes*>& items) {
        seen = visible;
        count = int(items.size());
    });
    carousel->setContentOffset(QPointF(200, 0));
    carousel->itemAttributes();
    EXPECT_EQ(seen, QRectF(200, 0, 320, 200));
    EXPECT_EQ(count, 5) << "items 2 to 6";
    EXPECT_EQ(carousel->drawnRectOfItem(3), QRectF(40, 50, 60, 100));
}

TEST_F(CarouselViewTest, InsetsBoundTheDragRangeAndATapTellsTheTopItem)
{
    EXPECT_EQ(carousel->minimumContentOffsetX(), 0);
    EXPECT_EQ(carousel->maximumContentOffsetX(), 780 - 320);
    carousel->setItemCount(3);
    // A short row centred by equal insets cannot move.
    carousel->setContentInset(QMarginsF(50, 0, 50, 0));
    EXPECT_EQ(carousel->minimumContentOffsetX(), -50);
    EXPECT_EQ(carousel->maximumContentOffsetX(), -50);

    carousel->setContentOffset(QPointF(-50, 0));
    QSignalSpy taps(carousel, &CarouselView::itemTapped);
    testsupport::tap(carousel, QPointF(50 + 80 + 30, 100));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.at(0).at(0).toInt(), 1);
    testsupport::tap(carousel, QPointF(50 + 70, 100));
    EXPECT_EQ(taps.size(), 1) << "the gap between two items";

    // Only the left button taps, as on every other control: a right or middle click on an
    // item opens nothing.
    const QPointF onItem = (QPointF(50 + 80 + 30, 100) - carousel->bounds().topLeft()) * platform::Device::scale();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, onItem, carousel->mapToGlobal(onItem), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(carousel, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, onItem, carousel->mapToGlobal(onItem), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(carousel, &release);
    }
    EXPECT_EQ(taps.size(), 1);
}

TEST_F(CarouselViewTest, AFlingComesToRestAtTheTargetHookAndSaysSo)
{
    QPointF proposedSeen(-1, -1);
    // Rounding down keeps the target inside the range however hard the fling: a target
    // past the end would be clamped and the check below would fail on a fast machine.
    carousel->setTargetHook([&](const QPointF& proposed, const QPointF&) {
        proposedSeen = proposed;
        return QPointF(std::floor(proposed.x() / 80) * 80 + 7, 0);
    });
    QSignalSpy ended(carousel, &CarouselView::didEndDecelerating);
    QSignalSpy scrolled(carousel, &CarouselView::didScroll);
    ASSERT_TRUE(testsupport::drag(carousel, QPointF(300, 100), QPointF(60, 100),
                                  [&] { return carousel->contentOffset().x() > 100; }));
    ASSERT_TRUE(testsupport::runUntil([&] { return ended.size() > 0; }, 5000));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_GT(scrolled.size(), 1);
    EXPECT_GT(proposedSeen.x(), 0);
    EXPECT_NEAR(carousel->contentOffset().x(), std::floor(proposedSeen.x() / 80) * 80 + 7, 0.5);
    EXPECT_FALSE(carousel->isDecelerating());
}

TEST_F(CarouselViewTest, AJumpDuringAMoveCarriesTheMoveAlong)
{
    QSignalSpy animationEnded(carousel, &CarouselView::didEndScrollingAnimation);
    QSignalSpy decelerationEnded(carousel, &CarouselView::didEndDecelerating);
    carousel->setContentOffset(QPointF(100, 0));
    EXPECT_EQ(carousel->contentOffset(), QPointF(100, 0)) << "at once";

    carousel->setContentOffset(QPointF(300, 0), true);
    EXPECT_EQ(carousel->contentOffset(), QPointF(100, 0)) << "animated: not yet";
    // Halfway, code moves the row back by 200: the animation ends 200 short of its goal,
    // as a wheel that wraps needs it.
    ASSERT_TRUE(testsupport::runUntil([&] { return carousel->contentOffset().x() > 150; }));
    carousel->setContentOffset(carousel->contentOffset() - QPointF(200, 0));
    ASSERT_TRUE(testsupport::runUntil([&] { return animationEnded.size() > 0; }));
    EXPECT_NEAR(carousel->contentOffset().x(), 100, 0.5);
    EXPECT_EQ(decelerationEnded.size(), 0);
}
