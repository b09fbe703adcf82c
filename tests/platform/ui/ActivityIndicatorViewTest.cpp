/*
 * Pins down the spinner's size, colour, visibility and stepping, and the two layout helpers that
 * pin or centre a view in its superview. The tests that need time create a TemporaryHome first and
 * advance its clock by hand, so a step depends on simulated time and not on waiting. Each spinner
 * is put in a small view tree, because its visibility and its ticking also depend on the views
 * above it.
 */
#include "ui/ActivityIndicatorView.h"

#include "TestSupport.h"
#include "ui/ViewLayout.h"

#include <gtest/gtest.h>

using platform::ui::ActivityIndicatorView;
using platform::ui::Color;
using platform::ui::View;

TEST(ActivityIndicatorView, StylesGiveSizeAndColour)
{
    const struct {
        ActivityIndicatorView::Style style;
        QSizeF size;
        Color color;
    } cases[] = {
        {ActivityIndicatorView::Style::WhiteLarge, QSizeF(37, 37), Color::whiteColor()},
        {ActivityIndicatorView::Style::White, QSizeF(20, 20), Color::whiteColor()},
        {ActivityIndicatorView::Style::Gray, QSizeF(20, 20), Color::grayColor()},
    };
    for (const auto& c : cases) {
        ActivityIndicatorView indicator(c.style);
        EXPECT_EQ(indicator.frame().size(), c.size);
        EXPECT_EQ(indicator.color(), c.color);
        // An explicit colour replaces the style's, and a default-constructed Color removes it
        // again: the gray spinner goes gray, red, gray.
        indicator.setColor(Color::redColor());
        EXPECT_EQ(indicator.color(), Color::redColor());
        indicator.setColor(Color());
        EXPECT_EQ(indicator.color(), c.color);
    }
}

TEST(ActivityIndicatorView, TurnsOnTheClockAndHidesWhenStopped)
{
    testsupport::TemporaryHome home(true);
    View root(QRectF(0, 0, 320, 480));
    auto* indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge);
    root.addSubview(indicator);
    platform::ui::centerInSuperview(*indicator);
    // Centring keeps half points instead of rounding: (320 - 37) / 2 = 141.5 and (480 - 37) / 2 =
    // 221.5.
    EXPECT_EQ(indicator->frame(), QRectF(141.5, 221.5, 37, 37));
    EXPECT_TRUE(indicator->isHidden()) << "stopped from the start";

    // The second start must change nothing. If it added a second tick, half a second would make
    // twelve steps instead of six and bring the phase back to where it began.
    indicator->startAnimating();
    indicator->startAnimating();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    // The phase runs from 0 to 11 and wraps, so half a second from phase 8 ends at (8 + 6) % 12 =
    // 2.
    const int before = indicator->phase();
    home.clock().advance(0.5);
    EXPECT_EQ(indicator->phase(), (before + 6) % 12) << "one step per twelfth of a second";

    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_TRUE(indicator->isHidden());
    const int stopped = indicator->phase();
    home.clock().advance(1.0);
    EXPECT_EQ(indicator->phase(), stopped);

    indicator->setHidesWhenStopped(false);
    EXPECT_FALSE(indicator->isHidden()) << "a stopped spinner that does not hide shows";
    indicator->startAnimating();
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isHidden());
}

// A spinner out of sight (its cell put back in a list's pool, started there, or under a
// hidden window) does not wake the clock; it turns again once it shows, still animating.
TEST(ActivityIndicatorView, ASpinnerOutOfSightStopsTickingAndTurnsAgainWhenShown)
{
    testsupport::TemporaryHome home(true);
    View root(QRectF(0, 0, 320, 480));
    auto* cell = new View(QRectF(0, 0, 100, 100));
    root.addSubview(cell);
    auto* indicator = new ActivityIndicatorView;
    cell->addSubview(indicator);
    root.show();
    indicator->startAnimating();

    // The cell is hidden, not the spinner itself, so the spinner has to notice a change in a view
    // above it. Its animating state must survive this, as that is what lets it resume later.
    cell->setHidden(true);
    const int hidden = indicator->phase();
    home.clock().advance(1.0);
    EXPECT_EQ(indicator->phase(), hidden);
    EXPECT_LT(home.clock().secondsUntilNextDue(), 0) << "nothing left on the clock";
    EXPECT_TRUE(indicator->isAnimating());

    cell->setHidden(false);
    home.clock().advance(0.5);
    EXPECT_EQ(indicator->phase(), (hidden + 6) % 12);

    // Started while its cell is hidden, it waits for the cell to show.
    indicator->stopAnimating();
    cell->setHidden(true);
    indicator->startAnimating();
    const int waiting = indicator->phase();
    home.clock().advance(1.0);
    EXPECT_EQ(indicator->phase(), waiting);
    cell->setHidden(false);
    home.clock().advance(0.5);
    EXPECT_EQ(indicator->phase(), (waiting + 6) % 12);
}

TEST(ViewLayoutFunctions, PinnedAndCentredViewsFollowTheirSuperview)
{
    View root(QRectF(0, 0, 300, 200));
    auto* pinned = new View;
    auto* centred = new View(QRectF(0, 0, 50, 21));
    auto* loose = new View(QRectF(5, 5, 10, 10));
    // The helper has to accept a view without a superview and leave its frame as it was.
    platform::ui::pinToSuperviewEdges(*loose); // no superview: nothing happens
    EXPECT_EQ(loose->frame(), QRectF(5, 5, 10, 10));
    root.addSubview(pinned);
    root.addSubview(centred);
    root.addSubview(loose);
    platform::ui::pinToSuperviewEdges(*pinned, QMarginsF(10, 20, 10, 0));
    platform::ui::centerInSuperview(*centred);
    // The margins are left, top, right, bottom: 300 - 10 - 10 = 280 wide and 200 - 20 - 0 = 180
    // high. The centred view lands at (300 - 50) / 2 = 125 and (200 - 21) / 2 = 89.5.
    EXPECT_EQ(pinned->frame(), QRectF(10, 20, 280, 180));
    EXPECT_EQ(centred->frame(), QRectF(125, 89.5, 50, 21));

    // The helpers are not called again here; the earlier calls must keep holding when the
    // superview's size changes. The pinned view grows to 400 - 20 by 600 - 20, while the centred
    // one keeps its size and moves.
    root.setFrame(QRectF(0, 0, 400, 600));
    EXPECT_EQ(pinned->frame(), QRectF(10, 20, 380, 580));
    EXPECT_EQ(centred->frame(), QRectF(175, 289.5, 50, 21));
}
