/*
 * Runs a pulse on a stepped clock, first measuring the frame at four moments, then cutting one
 * pulse with the next to check that the view still returns to its rest frame.
 */
#include "MZRAnimations.h"

#include "TestSupport.h"
#include "ui/View.h"

#include <gtest/gtest.h>

using platform::ui::View;

TEST(MZRAnimations, PulseGrowsAboutTheCentreAndComesBack)
{
    testsupport::TemporaryHome home(true);
    View root(QRectF(0, 0, 320, 480));
    auto* view = new View(QRectF(100, 100, 40, 20));
    auto* above = new View(QRectF(0, 0, 10, 10));
    root.addSubview(view);
    root.addSubview(above);

    mzr_animationPulse(*view);
    EXPECT_EQ(root.subviews().last(), view) << "brought to the front";
    const QPointF centre(120, 110);
    const struct {
        double at;
        QSizeF size;
        double tolerance; // frames move in ticks of about 1/60 s
    } frames[] = {{0.125, QSizeF(46, 23), 1.0},
                  {0.25, QSizeF(52, 26), 0.01},
                  {0.375, QSizeF(46, 23), 1.0},
                  {0.5, QSizeF(40, 20), 0.01}};
    double now = 0;
    for (const auto& f : frames) {
        // The times in the table count from the pulse's start, so the clock moves by the
        // difference, 0.125 s in each round.
        home.clock().advance(f.at - now);
        now = f.at;
        SCOPED_TRACE(f.at);
        EXPECT_NEAR(view->frame().width(), f.size.width(), f.tolerance);
        EXPECT_NEAR(view->frame().height(), f.size.height(), f.tolerance);
        EXPECT_NEAR(view->frame().center().x(), centre.x(), 0.01);
        EXPECT_NEAR(view->frame().center().y(), centre.y(), 0.01);
    }
    EXPECT_FALSE(view->hasAnimations());

    // A second pulse in the middle of the first does not grow from the grown frame.
    mzr_animationPulse(*view);
    home.clock().advance(0.2);
    mzr_animationPulse(*view);
    testsupport::drainEvents(); // the cut first pulse hears of it
    home.clock().advance(0.1);
    mzr_animationPulse(*view);
    testsupport::drainEvents();
    home.clock().advance(0.25);
    // The third pulse has run 0.25 s and stands at its peak, 40 * 1.3 = 52. Had it grown from the
    // frame the second left behind, the peak would be wider.
    EXPECT_NEAR(view->frame().width(), 52, 0.01);
    home.clock().advance(0.25);
    EXPECT_EQ(view->frame(), QRectF(100, 100, 40, 20));
}
