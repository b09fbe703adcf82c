/*
 * Checks one floating alert banner on its own: its button row, its columns, its taps and the
 * moment a new look takes effect. Banners are 300 points wide, filled first and then laid out,
 * because frames, border lines and colours are read from the result of a layout pass. Taps arrive
 * at a delegate as button indexes. A test that changes a banner after its first layout lays it out
 * again before it checks frames or taps.
 */
#include "GVKFloatingAlertView.h"
#include "MZRAutoLayoutLabel.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QImage>

#include <gtest/gtest.h>

using platform::ui::Button;

namespace {

class RecordingDelegate : public GVKFloatingAlertViewDelegate {
public:
    void didSelectActionButtonAtIndex(GVKFloatingAlertView&, qint64 index) override { indices.append(index); }
    QList<qint64> indices;
};

// A banner 300 points wide with the given number of actions, laid out.
std::unique_ptr<GVKFloatingAlertView> bannerWithActions(int actionCount)
{
    auto banner = std::make_unique<GVKFloatingAlertView>(QRectF(0, 0, 300, 100));
    for (int i = 0; i < actionCount; ++i)
        banner->addButtonWithTitle(QStringLiteral("Action %1").arg(i));
    // The buttons are all added before this pass, so the row is worked out once for the final
    // number of actions.
    banner->layoutIfNeeded();
    return banner;
}

QStringList titles(const QList<Button*>& buttons)
{
    QStringList result;
    for (const Button* button : buttons)
        result.append(button->titleForState(Button::Normal));
    return result;
}

} // namespace

TEST(FloatingAlertView, ButtonRowAndHairlinesFollowTheNumberOfActions)
{
    // A separator count of -1 means that there is no row and no line at all. With 0 there is a row
    // with its upper and lower line but nothing between buttons.
    struct Case {
        int actions;
        QStringList titles;
        QList<double> widths;
        int separators;
    };
    // Up to two actions share the 300 points evenly. From three on, the first two keep their
    // buttons and a "..." button of 44 points stands for the rest: (300 - 44) / 2 = 128. Three and
    // five actions therefore give the same row.
    const QList<Case> cases{
        {0, {}, {}, -1},
        {1, {QStringLiteral("Action 0")}, {300}, 0},
        {2, {QStringLiteral("Action 0"), QStringLiteral("Action 1")}, {150, 150}, 1},
        {3, {QStringLiteral("Action 0"), QStringLiteral("Action 1"), QStringLiteral("...")}, {128, 128, 44}, 2},
        {5, {QStringLiteral("Action 0"), QStringLiteral("Action 1"), QStringLiteral("...")}, {128, 128, 44}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        const auto banner = bannerWithActions(c.actions);
        const QList<Button*> buttons = banner->actionButtons();
        EXPECT_EQ(titles(buttons), c.titles);
        QList<double> widths;
        for (const Button* button : buttons) {
            widths.append(button->frame().width());
            EXPECT_EQ(button->frame().height(), GVKFloatingAlertView::kActionButtonHeight);
        }
        EXPECT_EQ(widths, c.widths);

        const QList<QLineF> lines = banner->buttonBorderLines();
        if (c.separators < 0) {
            EXPECT_TRUE(lines.isEmpty());
            EXPECT_EQ(banner->buttonContainerView()->frame().height(), 0);
            // With no row there are no lines and no buttons to index, so the checks below do not
            // apply.
            continue;
        }
        // The lowest 10 points of the container are margin, so the lower line and the separators
        // end above them.
        const double rowBottom = banner->buttonContainerView()->bounds().bottom() - 10;
        ASSERT_EQ(lines.size(), 2 + c.separators);
        EXPECT_EQ(lines[0], QLineF(0, 0, 300, 0));
        EXPECT_EQ(lines[1], QLineF(0, rowBottom, 300, rowBottom));
        for (int i = 1; i <= c.separators; ++i)
            EXPECT_EQ(lines[1 + i], QLineF(buttons[i]->frame().left(), 0, buttons[i]->frame().left(), rowBottom));
        // The banner ends with the row's bottom margin.
        EXPECT_EQ(banner->sizeThatFits(QSizeF(300, 0)).height(), banner->buttonContainerView()->frame().bottom());
    }
}

TEST(FloatingAlertView, TapsReportTheButtonIndexAndTheCloseButtonReportsTheLargestIndex)
{
    const auto banner = bannerWithActions(4);
    banner->setCloseable(true);
    // The close button has no width until a closeable banner is laid out, so this comes before the
    // taps.
    banner->layoutIfNeeded();
    RecordingDelegate delegate;
    banner->setDelegate(&delegate);

    testsupport::tap(banner->actionButtons()[1]);
    testsupport::tap(banner->actionButtons()[2]);
    testsupport::tap(banner->closeButton());

    // Four actions give buttons 0 and 1 plus the overflow button at 2, which reports its own
    // position like the others.
    EXPECT_EQ(banner->overflowButtonIndex(), 2u);
    // The close button shares the callback with the actions, and the largest qint64 cannot be
    // mistaken for a position in the row.
    EXPECT_EQ(delegate.indices, (QList<qint64>{1, 2, std::numeric_limits<qint64>::max()}));
}

TEST(FloatingAlertView, ImageAndCloseColumnsCollapseWhenNotNeeded)
{
    const auto banner = bannerWithActions(0);
    banner->titleLabel()->setText(QStringLiteral("Title"));
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->imageView()->frame().width(), 0);
    EXPECT_EQ(banner->closeButton()->frame().width(), 0);
    EXPECT_FALSE(banner->isCloseable());
    // With both columns collapsed the title runs from margin to margin: 10 to 300 - 10.
    EXPECT_EQ(banner->titleLabel()->frame().left(), 10);
    EXPECT_EQ(banner->titleLabel()->frame().right(), 290);

    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    banner->imageView()->setImage(platform::ui::Image(picture));
    banner->setCloseable(true);
    // Layout is asked for explicitly, so the checks do not depend on whether the setters do so
    // themselves.
    banner->setNeedsLayout();
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->imageView()->frame().width(), GVKFloatingAlertView::kImageColumnWidth);
    // The picture column and its gap push the title 62 points to the right, from 10 to 72.
    EXPECT_EQ(banner->titleLabel()->frame().left(), 10 + 54 + 8);
    EXPECT_EQ(banner->closeButton()->frame().width(), GVKFloatingAlertView::kCloseButtonColumnWidth);
    // The title now ends at 270 instead of 290, which leaves the close button its room.
    EXPECT_EQ(banner->titleLabel()->frame().right(), 300 - 30);
}

TEST(FloatingAlertView, NewLayoutShowsFromTheNextLayoutPass)
{
    const auto banner = bannerWithActions(1);
    const auto look = GVKFloatingAlertLayout::warningLayout();
    banner->setFloatingAlertLayout(look);
    // Setting a look does not touch the buttons already there; they keep the old colour until the
    // next pass.
    EXPECT_NE(banner->actionButtons()[0]->titleColorForState(Button::Normal), look->actionButtonTitleColor());

    banner->setNeedsLayout();
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->actionButtons()[0]->titleColorForState(Button::Normal), look->actionButtonTitleColor());
    EXPECT_EQ(banner->titleLabel()->textColor(), look->titleColor());

    // The same object again is no change, even after it was edited.
    look->setTitleColor(platform::ui::Color::blueColor());
    banner->setFloatingAlertLayout(look);
    banner->setNeedsLayout();
    banner->layoutIfNeeded();
    // Still the red that was taken over first, although the look object now says blue. Even a
    // forced layout pass does not read the edited object again, so a changed look has to be set as
    // a new object.
    EXPECT_EQ(banner->titleLabel()->textColor(), platform::ui::Color(1.0f, 0, 0));
}
