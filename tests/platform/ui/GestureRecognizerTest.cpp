/*
 * Sends mouse presses and releases to views and checks which gesture recognizers answer, in what
 * order and at what place. Both fixtures connect the recognizers to a list called seen, which the
 * tests compare with the names they expect. Gestures covers swipes, taps, a delegate that refuses
 * touches, and recognizers that are disabled or removed. TapsAndDoubleTaps has a single tap wait
 * for a double tap; time moves there only when a test advances the clock, so the wait can be
 * checked to a hundredth. The last test is about text input: which views can end the editing of a
 * field.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using platform::ui::Button;
using platform::ui::GestureRecognizer;
using platform::ui::SwipeGestureRecognizer;
using platform::ui::TapGestureRecognizer;
using platform::ui::View;

namespace {

// A bare view (it takes no touches itself) with a button that does, and the three
// recognizers a side panel uses on the bare view.
class Gestures : public ::testing::Test, public platform::ui::GestureRecognizerDelegate {
protected:
    Gestures()
    {
        button = new Button(Button::ButtonType::System, QRectF(150, 0, 100, 100));
        button->addTarget([this] { ++buttonTaps; });
        root.addSubview(button);
        // right is left at its default direction, which the first case below expects to be
        // rightward.
        left->setDirection(SwipeGestureRecognizer::Left);
        // The casts give the list one element type, which a loop over a braced list needs.
        for (GestureRecognizer* recognizer : {static_cast<GestureRecognizer*>(right), static_cast<GestureRecognizer*>(left),
                                              static_cast<GestureRecognizer*>(tap)}) {
            root.addGestureRecognizer(recognizer);
            QObject::connect(recognizer, &GestureRecognizer::recognized, [this](GestureRecognizer* r) {
                seen << (r == right ? "right" : r == left ? "left" : "tap");
                tapLocation = r->locationInView();
            });
        }
        // Only tap asks the delegate; the two swipes are not held back by refuseBelowY.
        tap->setDelegate(this);
    }

    bool shouldReceiveTouch(GestureRecognizer& /*recognizer*/, const QPointF& location) override
    {
        // y grows downwards, so touches at or below the line are refused.
        return location.y() < refuseBelowY;
    }

    View root{QRectF(0, 0, 300, 200)};
    Button* button = nullptr;
    SwipeGestureRecognizer* right = new SwipeGestureRecognizer;
    SwipeGestureRecognizer* left = new SwipeGestureRecognizer;
    TapGestureRecognizer* tap = new TapGestureRecognizer;
    QStringList seen;
    QPointF tapLocation;
    int buttonTaps = 0;
    // Far below root's height of 200, so nothing is refused until a test lowers it.
    double refuseBelowY = 1000;
};

TEST_F(Gestures, DragsAndClicksAreToldApartByDistanceAndDirection)
{
    struct Case {
        QPointF from, to;
        QStringList expected;
    };
    // Together the cases bound the limits: 25 sideways is no swipe but 40 is, and a wobble of (5,
    // 3) is still a tap while 25 is not.
    const Case cases[] = {
        {{100, 50}, {140, 55}, {"right"}},
        {{100, 50}, {60, 40}, {"left"}},
        {{100, 50}, {125, 50}, {}},            // too short for a swipe, too long for a tap
        {{100, 50}, {110, 150}, {}},           // more down than sideways
        {{100, 50}, {105, 53}, {"tap"}},       // a click that wobbles a little
        {{200, 50}, {120, 50}, {"left"}},      // starts on the button, which takes the press
    };
    for (const Case& c : cases) {
        seen.clear();
        testsupport::pressAndRelease(&root, c.from, c.to);
        EXPECT_EQ(seen, c.expected) << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
    }
}

TEST_F(Gestures, TapOnAChildIsSeenByTheAncestorAndStillReachesTheChild)
{
    testsupport::tap(button, QPointF(30, 40));
    EXPECT_EQ(seen, QStringList{"tap"});
    EXPECT_EQ(buttonTaps, 1);
    // The location is in root's coordinates, where the recognizer sits, not in the button's: 150 +
    // 30 and 0 + 40.
    EXPECT_EQ(tapLocation, QPointF(180, 40));
}

TEST_F(Gestures, RefusedOrDisabledRecognizersIgnoreTheTouch)
{
    refuseBelowY = 100;
    // 150 is not below 100 in value, so the delegate refuses this touch; the next one, at 60,
    // passes.
    testsupport::tap(&root, QPointF(50, 150));
    EXPECT_TRUE(seen.isEmpty());
    testsupport::tap(&root, QPointF(50, 60));
    EXPECT_EQ(seen, QStringList{"tap"});

    seen.clear();
    tap->setEnabled(false);
    right->setEnabled(false);
    testsupport::tap(&root, QPointF(50, 60));
    testsupport::pressAndRelease(&root, QPointF(10, 60), QPointF(90, 60));
    EXPECT_TRUE(seen.isEmpty());

    root.removeGestureRecognizer(left);
    testsupport::pressAndRelease(&root, QPointF(90, 60), QPointF(10, 60));
    EXPECT_TRUE(seen.isEmpty());
    // Taken off the view, left is the test's to delete.
    delete left;
}

// A single tap that waits for a double tap, on the virtual clock.
class TapsAndDoubleTaps : public ::testing::Test {
protected:
    TapsAndDoubleTaps()
    {
        doubleTap->setNumberOfTapsRequired(2);
        // Makes singleTap hold its answer back until doubleTap can no longer succeed.
        singleTap->requireGestureRecognizerToFail(doubleTap);
        for (TapGestureRecognizer* recognizer : {singleTap, doubleTap}) {
            root.addGestureRecognizer(recognizer);
            QObject::connect(recognizer, &GestureRecognizer::recognized,
                             [this](GestureRecognizer* r) { seen << (r == singleTap ? "single" : "double"); });
        }
    }

    // Mouse events as a window system sends a quick double click: the second press
    // comes as a double click.
    void click(QEvent::Type pressType = QEvent::MouseButtonPress, const QPointF& at = QPointF(50, 50))
    {
        const QPointF global = root.mapToGlobal(at);
        QMouseEvent press(pressType, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&root, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&root, &release);
        // Runs what the events put on the main queue, so a test can read seen right after a click.
        // It does not move the clock.
        testsupport::runUntilMainQueueIdle();
    }

    // Declared first, so the clock is there before the view and recognizers are made and goes
    // after them.
    testsupport::TemporaryHome home{true};
    View root{QRectF(0, 0, 300, 200)};
    TapGestureRecognizer* singleTap = new TapGestureRecognizer;
    TapGestureRecognizer* doubleTap = new TapGestureRecognizer;
    QStringList seen;
};

TEST_F(TapsAndDoubleTaps, ASingleTapIsToldOnlyOnceTheDoubleTapHasFailed)
{
    const double interval = TapGestureRecognizer::tapInterval();
    click();
    // Just short of the interval the double tap is still possible; the last 0.01 ends it.
    home.clock().advance(interval - 0.01);
    EXPECT_TRUE(seen.isEmpty());
    home.clock().advance(0.01);
    EXPECT_EQ(seen, QStringList{"single"});
}

TEST_F(TapsAndDoubleTaps, TwoQuickTapsAreADoubleTapAndNoSingleOne)
{
    click();
    home.clock().advance(TapGestureRecognizer::tapInterval() / 2);
    click(QEvent::MouseButtonDblClick);
    // Well past the interval, so that a single tap that was merely late would show up too.
    home.clock().advance(5);
    EXPECT_EQ(seen, QStringList{"double"});

    // Two slow taps are two single taps.
    seen.clear();
    click();
    home.clock().advance(5);
    click();
    home.clock().advance(5);
    EXPECT_EQ(seen, (QStringList{"single", "single"}));
}

// Two quick taps far apart (two works of the graph) are two single taps: the second begins
// a sequence of its own, and only a tap near it makes a double tap of it.
TEST_F(TapsAndDoubleTaps, QuickTapsFarApartAreSingleTaps)
{
    // Each where it was made: the first is told while the second is pressed.
    QList<QPointF> places;
    QObject::connect(singleTap, &GestureRecognizer::recognized,
                     [&places](GestureRecognizer* r) { places << r->locationInView(); });
    // The second press arrives as a double click although it is far away: the distance has to
    // decide, not the type of the event.
    click(QEvent::MouseButtonPress, QPointF(20, 20));
    home.clock().advance(TapGestureRecognizer::tapInterval() / 2);
    click(QEvent::MouseButtonDblClick, QPointF(200, 150));
    EXPECT_EQ(seen, QStringList{"single"}) << "the first, at once";
    home.clock().advance(5);
    EXPECT_EQ(seen, (QStringList{"single", "single"}));
    // Though told during the second press, the first tap must still report its own place.
    EXPECT_EQ(places, (QList<QPointF>{QPointF(20, 20), QPointF(200, 150)}));

    seen.clear();
    click(QEvent::MouseButtonPress, QPointF(20, 20));
    home.clock().advance(TapGestureRecognizer::tapInterval() / 2);
    click(QEvent::MouseButtonDblClick, QPointF(200, 150));
    home.clock().advance(TapGestureRecognizer::tapInterval() / 2);
    // Only 10 from the second tap and half an interval later, so these two pair up. The first tap,
    // given up when the second came, stays a single one.
    click(QEvent::MouseButtonDblClick, QPointF(210, 150));
    home.clock().advance(5);
    EXPECT_EQ(seen, (QStringList{"single", "double"}));
}

TEST_F(TapsAndDoubleTaps, ASingleTapDoesNotWaitForARecognizerThatDidNotSeeTheTouch)
{
    doubleTap->setEnabled(false);
    click();
    // No clock is advanced: a disabled doubleTap gets no touch, so there is nothing to wait for.
    EXPECT_EQ(seen, QStringList{"single"});
}

TEST(ViewEditing, EndEditingResignsTheFieldInsideOnly)
{
    View root(QRectF(0, 0, 300, 200));
    auto* inner = new View(QRectF(0, 0, 300, 100));
    auto* field = new platform::ui::TextField(QRectF(10, 10, 200, 30));
    inner->addSubview(field);
    root.addSubview(inner);
    auto* sibling = new View(QRectF(0, 100, 300, 100));
    root.addSubview(sibling);

    // Without a first responder the checks below would say nothing, so the test stops here if the
    // field refuses.
    ASSERT_TRUE(field->becomeFirstResponder());
    // sibling does not contain the field, so it reports false and leaves the focus alone; root
    // finds the field two levels down.
    EXPECT_FALSE(sibling->endEditing());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(root.endEditing());
    EXPECT_FALSE(field->isFirstResponder());
}

} // namespace
