#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/SwipeGestureRecognizer.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Button;
using platform::ui::ScrollView;
using platform::ui::View;

namespace {

struct RecordingDelegate : platform::ui::ScrollViewDelegate {
    int scrolls = 0;
    int beganDragging = 0;
    int endedDragging = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++beganDragging; }
    void scrollViewDidEndDragging(ScrollView&, bool) override { ++endedDragging; }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new View(QRectF(0, 0, 320, 480));
        scrollView = new ScrollView(QRectF(0, 0, 320, 480));
        scrollView->setContentSize(QSizeF(320, 2000));
        root->addSubview(scrollView);
        root->show();
        root->layoutIfNeeded();
    }
    void TearDown() override { delete root; }

    View* root = nullptr;
    ScrollView* scrollView = nullptr;
};

TEST_F(ScrollViewTest, ContentAboveTheOriginShowsInsideTheTopInset)
{
    auto* strip = new View(QRectF(0, -40, 320, 40));
    scrollView->addSubview(strip);
    scrollView->setContentInset(QMarginsF(0, 40, 0, 0));

    // Resting at its top, the view follows the new inset and shows the strip.
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -40));
    EXPECT_EQ(strip->convertPointToView(QPointF(), root), QPointF(0, 0));
    EXPECT_EQ(scrollView->hitTest(QPointF(10, -30)), strip);
    EXPECT_EQ(scrollView->minimumContentOffset(), QPointF(0, -40));
    EXPECT_EQ(scrollView->maximumContentOffset(), QPointF(0, 2000 - 480));
}

// The scroller goes on with the range it had when the drag began: content that shrinks
// during a fling (a list reloaded meanwhile) comes to rest within its new end.
TEST_F(ScrollViewTest, ContentThatShrinksWhileItGlidesStaysWithinItsNewEnd)
{
    const double scale = platform::Device::scale();
    QScrollEvent moving(QPointF(0, 1200) * scale, QPointF(), QScrollEvent::ScrollUpdated);
    QCoreApplication::sendEvent(scrollView, &moving);
    ASSERT_EQ(scrollView->contentOffset(), QPointF(0, 1200));
    scrollView->setContentSize(QSizeF(320, 600));
    QScrollEvent further(QPointF(0, 1300) * scale, QPointF(), QScrollEvent::ScrollUpdated);
    QCoreApplication::sendEvent(scrollView, &further);
    EXPECT_EQ(scrollView->contentOffset(), scrollView->maximumContentOffset());
    EXPECT_EQ(scrollView->maximumContentOffset(), QPointF(0, 600 - 480));
}

// A jump made by code (to an anchor after a layout change, to the top) while the content
// glides ends the glide where the jump put it: the scroller's later steps do not take the
// content back to its path.
TEST_F(ScrollViewTest, AnOffsetChangedWhileTheContentGlidesIsKept)
{
    // The scroller moving the content on its own, as after a fling.
    QScroller::scroller(scrollView)->scrollTo(QPointF(0, 1500) * platform::Device::scale(), 1000);
    ASSERT_TRUE(testsupport::runUntil([this] { return scrollView->isDecelerating() && scrollView->contentOffset().y() > 100; }));
    scrollView->setContentOffset(QPointF(0, 20));
    EXPECT_FALSE(scrollView->isDecelerating());
    testsupport::runUntil([] { return false; }, 300);
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 20));
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesAsLittleAsNeeded)
{
    scrollView->setContentInset(QMarginsF(0, 64, 0, 49));
    struct Case {
        QPointF start;
        QRectF rect;
        QPointF expected;
    };
    const Case cases[] = {
        {{0, -64}, {0, 100, 320, 44}, {0, -64}},       // already inside: stays
        {{0, -64}, {0, 600, 320, 44}, {0, 600 + 44 + 49 - 480}}, // below: bottom edge lands above the bottom inset
        {{0, 800}, {0, 500, 320, 44}, {0, 500 - 64}},  // above: top edge lands below the top inset
        {{0, 0}, {0, 1990, 320, 200}, {0, 2000 + 49 - 480}}, // past the end: clamped to the range
    };
    for (const Case& c : cases) {
        scrollView->setContentOffset(c.start);
        scrollView->scrollRectToVisible(c.rect);
        EXPECT_EQ(scrollView->contentOffset(), c.expected) << c.rect.y();
    }
}

// A slow drag hands its press to the control under it; when the content then scrolls, the
// control is let go with a release far outside. The recognizers above (the tablet's side
// panel closes on a left swipe) took that release for a lift there: a long swipe.
TEST_F(ScrollViewTest, ASlowDragThatScrollsIsNoSwipeForTheViewsAbove)
{
    auto* left = new platform::ui::SwipeGestureRecognizer;
    left->setDirection(platform::ui::SwipeGestureRecognizer::Left);
    int swipes = 0;
    QObject::connect(left, &platform::ui::GestureRecognizer::recognized, [&] { ++swipes; });
    root->addGestureRecognizer(left);
    auto* button = new Button(Button::ButtonType::System, QRectF(10, 60, 300, 80));
    scrollView->addSubview(button);
    QScroller* scroller = QScroller::scroller(scrollView);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    scroller->setScrollerProperties(properties);

    // Pressed where the point's x is larger than its y, as in most of a panel.
    QPoint point = button->mapFrom(root, QPoint(200, 100));
    QTest::mousePress(button, Qt::LeftButton, {}, point);
    for (int step = 0; step < 10; ++step) {
        point.ry() -= 6;
        QTest::mouseMove(button, point);
    }
    EXPECT_TRUE(testsupport::runUntil([&] { return scrollView->contentOffset().y() > 0; }));
    QTest::mouseRelease(button, Qt::LeftButton, {}, point);
    scroller->stop();
    EXPECT_EQ(swipes, 0);

    // A real swipe still is one.
    scrollView->setScrollEnabled(false);
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(root, QPoint(200, 305));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(100, 305));
    EXPECT_EQ(swipes, 1);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsWithoutPressingIt)
{
    RecordingDelegate delegate;
    scrollView->setScrollViewDelegate(&delegate);
    scrollView->setKeyboardDismissMode(ScrollView::KeyboardDismissMode::OnDrag);
    auto* field = new QLineEdit(root);
    auto* button = new Button(Button::ButtonType::System, QRectF(10, 200, 300, 44));
    scrollView->addSubview(button);
    int taps = 0;
    button->addTarget([&] { ++taps; });
    QScroller* scroller = QScroller::scroller(scrollView);
    const QVariant heldBack = scroller->scrollerProperties().scrollMetric(QScrollerProperties::MousePressEventDelay);

    // A quick drag, whose press the scroller holds back, and a slow one, whose press
    // reached the button before the finger moved.
    int drags = 0;
    for (const QVariant& pressDelay : {heldBack, QVariant(0.0)}) {
        QScrollerProperties properties = scroller->scrollerProperties();
        properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, pressDelay);
        scroller->setScrollerProperties(properties);
        scrollView->setContentOffset(QPointF(0, 0));
        field->setFocus();
        ++drags;

        QPoint point = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, point);
        for (int step = 0; step < 10; ++step) {
            point.ry() -= 15;
            QTest::mouseMove(button, point);
        }
        // The scroller moves the content on its own frame timer.
        EXPECT_TRUE(testsupport::runUntil([&] { return scrollView->contentOffset().y() > 0; }));
        // The content followed the finger: it is lifted over the button.
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        scroller->stop();

        EXPECT_EQ(taps, 0) << pressDelay.toDouble();
        EXPECT_FALSE(button->isHighlighted()) << pressDelay.toDouble();
        EXPECT_EQ(delegate.beganDragging, drags);
        EXPECT_EQ(delegate.endedDragging, drags);
        EXPECT_FALSE(field->hasFocus());
    }
    EXPECT_GT(delegate.scrolls, 0);

    // A tap on the same button still presses it.
    const double before = scrollView->contentOffset().y();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scrollView->contentOffset().y(), before);
}

TEST_F(ScrollViewTest, ADisabledScrollViewIgnoresDrags)
{
    scrollView->setScrollEnabled(false);
    QPoint point(160, 300);
    QTest::mousePress(scrollView, Qt::LeftButton, {}, point);
    for (int step = 0; step < 10; ++step) {
        point.ry() -= 15;
        QTest::mouseMove(scrollView, point);
    }
    QTest::mouseRelease(scrollView, Qt::LeftButton, {}, point);
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

} // namespace
