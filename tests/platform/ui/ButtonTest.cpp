/*
 * Checks a button's taps, its titles, images and colours in each state, and the layout of image
 * and title. The tap tests send synthetic mouse events to a button in a root view and count the
 * runs of its action, its tapped signal and its touchDown signal separately. The state tests use
 * the setters and read back what the button or its label shows. The layout tests force a layout
 * pass before reading frames, as setters only ask for one.
 */
#include "SyntheticTap.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::View;

namespace {

class ButtonTap : public ::testing::Test {
protected:
    // The button covers (20, 20) to (120, 64) in the root, so its centre is at (70, 42). Three
    // counters tell apart the action added as a target, the tapped signal and the press itself,
    // which also counts when no tap follows.
    void SetUp() override
    {
        button = new Button(Button::ButtonType::System, QRectF(20, 20, 100, 44));
        button->setTitle(QStringLiteral("Kaufen"));
        button->addTarget([this] { ++actions; });
        QObject::connect(button, &Button::tapped, [this] { ++emissions; });
        QObject::connect(button, &Button::touchDown, [this] { ++touchDowns; });
        root.addSubview(button);
    }

    View root{QRectF(0, 0, 200, 200)};
    Button* button = nullptr;
    int actions = 0;
    int emissions = 0;
    int touchDowns = 0;
};

TEST_F(ButtonTap, PressAndReleaseInsideRunsTheActionsOnce)
{
    testsupport::tap(button);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(emissions, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTap, ReleaseOutsideIsNoTap)
{
    // Both points are in the button's own coordinates. (50, 22) is its centre, and y = 80 is 36
    // points below the bottom edge of a button 44 high, so the release falls outside.
    testsupport::pressAndRelease(button, QPointF(50, 22), QPointF(50, 80));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(touchDowns, 1) << "the finger did go down on it";
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTap, ADisabledButtonDoesNotFire)
{
    // Disabling has to stop the press as well as the tap, so touchDown stays silent too. Enabling
    // the button again restores both.
    button->setEnabled(false);
    testsupport::tap(button);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(touchDowns, 0);
    button->setEnabled(true);
    testsupport::tap(button);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(touchDowns, 1);
}

TEST_F(ButtonTap, ATapOnTheTitleReachesTheButton)
{
    // The title label lies over the button's centre; it must not swallow the tap.
    testsupport::tap(&root, QPointF(70, 42));
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonTap, AtDoubleScaleTheTapStillLandsInPoints)
{
    {
        const testsupport::ScaleScope scale(2);
        button->setFrame(button->frame()); // pixels follow the new scale
        // (99, 43) is just inside the 100 by 44 button. At two pixels per point it is pixel (198,
        // 86), which hits only if the button's pixel size has doubled too, so a mix-up of points
        // and pixels would miss.
        testsupport::tap(button, QPointF(99, 43));
    }
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonTap, AnActionWithAContextStopsWithIt)
{
    int contextActions = 0;
    {
        QObject context;
        // The context's lifetime bounds the action: it ends with the inner block, so the second
        // tap runs only the action without a context. This is what keeps a lambda from using an
        // object that has gone.
        button->addTarget(&context, [&] { ++contextActions; });
        testsupport::tap(button);
    }
    testsupport::tap(button);
    EXPECT_EQ(contextActions, 1);
    EXPECT_EQ(actions, 2);
}

// A desktop's double click: the first click's action may show another control under the
// pointer at once (a screen pushed, an alert closed), and the second press must not press it.
TEST_F(ButtonTap, TheSecondClickOfADoubleClickPressesOnlyWhatTheFirstPressed)
{
    auto* below = new Button(Button::ButtonType::System, button->frame());
    below->setTitle(QStringLiteral("Weiter"));
    int belowActions = 0;
    below->addTarget([&] { ++belowActions; });
    // Index 0 puts this button behind the first one, with the same frame, so it can be reached
    // only once the first one is hidden.
    root.insertSubview(below, 0);
    // Plays the second click as Qt delivers it: a double-click event takes the place of the press,
    // and a release follows. The receiver is looked up anew on each call, so it is whatever lies
    // in front at that moment and not what the first click hit. childAt() works in pixels, which
    // is why the point is scaled first.
    const auto doubleClickAt = [this](const QPointF& point) {
        const QPoint pixel = (point * platform::Device::scale()).toPoint();
        QWidget* frontmost = root.childAt(pixel);
        ASSERT_TRUE(frontmost);
        const QPointF local = frontmost->mapFrom(&root, pixel);
        QMouseEvent second(QEvent::MouseButtonDblClick, local, frontmost->mapToGlobal(local), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frontmost, &second);
        // The release goes to the widget that got the press, even if that press changed what is in
        // front, just as Qt keeps a pressed widget as the receiver until the button is let go.
        QMouseEvent release(QEvent::MouseButtonRelease, local, frontmost->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frontmost, &release);
    };
    const QPointF centre = button->frame().center();

    // The same button stays: the second click is a second tap.
    testsupport::tap(&root, centre);
    doubleClickAt(centre);
    EXPECT_EQ(actions, 2);

    // The first click takes the button away: the one now under the pointer was never pressed.
    button->addTarget([this] { button->setHidden(true); });
    // The action hides the button during the first click, so the second one finds the button
    // behind it. That button must not take the double-click event as a press; a later click with
    // an ordinary press does reach it.
    testsupport::tap(&root, centre);
    ASSERT_TRUE(button->isHidden());
    doubleClickAt(centre);
    EXPECT_EQ(belowActions, 0);
    testsupport::tap(&root, centre);
    EXPECT_EQ(belowActions, 1) << "a click of its own presses it";
}

TEST(ButtonState, TitlesFallBackToTheNormalState)
{
    Button button;
    button.setTitle(QStringLiteral("normal"));
    button.setTitle(QStringLiteral("selected"), Button::Selected);
    button.setTitle(QStringLiteral("disabled"), Button::Disabled);

    struct Case {
        Button::ControlState state;
        const char* expected;
    };
    // A state without a title of its own falls back. Highlighted alone gives the normal title,
    // Selected with Highlighted gives the selected one, and Disabled wins over Selected when both
    // are set.
    for (const Case& c : {Case{Button::Normal, "normal"}, Case{Button::Highlighted, "normal"},
                          Case{Button::Selected, "selected"}, Case{Button::Selected | Button::Highlighted, "selected"},
                          Case{Button::Disabled | Button::Selected, "disabled"}})
        EXPECT_EQ(button.titleForState(c.state), QLatin1String(c.expected)) << c.state.toInt();

    button.setSelected(true);
    EXPECT_EQ(button.titleLabel()->text(), QLatin1String("selected")) << "the label shows the current state";
}

TEST(ButtonState, SettingTheSameTitleOrImageAgainLaysNothingOut)
{
    View root(QRectF(0, 0, 200, 100));
    auto* button = new Button(Button::ButtonType::Custom, QRectF(0, 0, 120, 44));
    root.addSubview(button);
    QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    const Image image(pixels);
    button->setTitle(QStringLiteral("Kaufen"));
    button->setImage(image);
    // Clears the layout request of the first title and image, so that a request seen later can
    // only come from the setters below.
    root.layoutIfNeeded();
    ASSERT_FALSE(button->needsLayout());

    // A copy of the same image, as the image cache hands out.
    button->setTitle(QStringLiteral("Kaufen"));
    // The copy is another object with the same picture, so the comparison must go by the image and
    // not by the object's address. Otherwise, setting a cached image again would cost a layout
    // each time.
    button->setImage(Image(image));
    EXPECT_FALSE(button->needsLayout());

    button->setTitle(QStringLiteral("Im Warenkorb"));
    EXPECT_TRUE(button->needsLayout());
    EXPECT_EQ(button->titleLabel()->text(), QLatin1String("Im Warenkorb"));
    // Clears the request made by the new title, so the last check depends on the image alone.
    root.layoutIfNeeded();
    QImage other(8, 8, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::blue);
    // This image has the same size as the old one and differs only in its pixels, and that must be
    // enough to count as a change.
    button->setImage(Image(other));
    EXPECT_TRUE(button->needsLayout());
}

TEST(ButtonState, TitleColourDefaultsByType)
{
    Button custom(Button::ButtonType::Custom);
    EXPECT_EQ(custom.currentTitleColor(), Color::whiteColor());

    View tinted;
    tinted.setTintColor(Color::redColor());
    auto* system = new Button(Button::ButtonType::System);
    // The system button has no colour of its own and takes the tint of the view it joins. A title
    // colour set explicitly then beats that tint.
    tinted.addSubview(system);
    EXPECT_EQ(system->currentTitleColor(), Color::redColor());
    EXPECT_EQ(system->titleLabel()->textColor(), Color::redColor());
    system->setTitleColor(Color::blackColor());
    EXPECT_EQ(system->currentTitleColor(), Color::blackColor());
}

TEST(ButtonLayout, ImageAndTitleSitSideBySideCentred)
{
    QImage pixels(QSize(20, 10), QImage::Format_ARGB32);
    pixels.fill(Qt::black);
    Button button(Button::ButtonType::Custom, QRectF(0, 0, 200, 50));
    button.setImage(Image(pixels));
    button.setTitle(QStringLiteral("Teilen"));
    button.layoutIfNeeded();

    const QRectF image = button.imageView()->frame();
    const QRectF title = button.titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 10));
    // Image and title touch without a gap and are centred as one group, so the middle between
    // their outer edges is 200 / 2 = 100. The natural width is the sum of the two, with no padding
    // added.
    EXPECT_DOUBLE_EQ(image.right(), title.left());
    EXPECT_DOUBLE_EQ((image.left() + title.right()) / 2, 100);
    EXPECT_DOUBLE_EQ(image.center().y(), 25);
    EXPECT_EQ(button.sizeThatFits(QSizeF()).width(), image.width() + title.width());
}

TEST(ButtonLayout, EdgeInsetsMoveImageAndTitleByHalfTheirDifference)
{
    QImage pixels(QSize(20, 10), QImage::Format_ARGB32);
    pixels.fill(Qt::black);
    Button button(Button::ButtonType::Custom, QRectF(0, 0, 200, 50));
    button.setImage(Image(pixels));
    button.setTitle(QStringLiteral("Teilen"));
    button.layoutIfNeeded();
    const QRectF image = button.imageView()->frame();
    const QRectF title = button.titleLabel()->frame();

    // The margins are left, top, right, bottom, and each part moves by half the difference of
    // opposite sides. The image moves by (0 + 10) / 2 = 5 across and (-8 - 0) / 2 = -4 down, the
    // title by (6 - 0) / 2 = 3 and (0 - 4) / 2 = -2.
    button.setImageEdgeInsets(QMarginsF(0, -8, -10, 0));
    button.setTitleEdgeInsets(QMarginsF(6, 0, 0, 4));
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame(), image.translated(5, -4));
    EXPECT_EQ(button.titleLabel()->frame(), title.translated(3, -2));

    // A title wider than the room beside the image gets the width of negative insets.
    Button narrow(Button::ButtonType::Custom, QRectF(0, 0, 60, 50));
    narrow.setImage(Image(pixels));
    narrow.setTitle(QStringLiteral("Mit Freunden teilen"));
    // The title has to be too wide for the button, because otherwise the widths below would be
    // those of the text and not of the room it is given.
    ASSERT_GT(narrow.titleLabel()->sizeThatFits(QSizeF()).width(), 60);
    narrow.layoutIfNeeded();
    // The image takes 20 of the 60 points and leaves 40. A left inset of -20 then adds 20 to that
    // room, so the title becomes 60 wide.
    EXPECT_DOUBLE_EQ(narrow.titleLabel()->frame().width(), 40);
    narrow.setTitleEdgeInsets(QMarginsF(-20, 0, 0, 0));
    narrow.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(narrow.titleLabel()->frame().width(), 60);
}

} // namespace

TEST(ButtonState, APressedSystemButtonDimsItsImageOnlyWhenAsked)
{
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    for (const bool adjusts : {true, false}) {
        Button button(Button::ButtonType::System, QRectF(0, 0, 100, 30));
        button.setTitle(QStringLiteral("Weiter"));
        button.setImage(Image(picture));
        button.setAdjustsImageWhenHighlighted(adjusts);
        button.setHighlighted(true);
        EXPECT_LT(button.titleLabel()->alpha(), 1.0) << "the title dims either way";
        // Comparing the dimming with the flag covers both passes of the loop: the image dims when
        // the flag is set and keeps its full alpha when it is not. Ending the highlight has to
        // restore the full alpha in either case.
        EXPECT_EQ(button.imageView()->alpha() < 1.0, adjusts);
        button.setHighlighted(false);
        EXPECT_EQ(button.imageView()->alpha(), 1.0);
    }
}
