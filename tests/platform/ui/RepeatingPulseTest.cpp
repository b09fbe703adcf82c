#include "ui/RepeatingPulse.h"
#include "ui/View.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::RepeatingPulse;
using platform::ui::View;

namespace {

class RepeatingPulseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_unique<View>(QRectF(0, 0, 320, 480));
        view = new View(QRectF(100, 100, 100, 200));
        root->addSubview(view);
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }

    testsupport::TemporaryHome home{true};
    std::unique_ptr<View> root;
    View* view = nullptr;
};

} // namespace

// Grows about the centre and fades to the turn in one duration, back in the next, endlessly.
TEST_F(RepeatingPulseTest, ScalesAboutTheCentreAndFadesBackAndForthEndlessly)
{
    RepeatingPulse::add(view, 1.05, 0.5, 1.0);
    struct Moment {
        double advance;
        double scale;
        double alpha;
    };
    // Ease-in-ease-out: half way in time is half way in value.
    const Moment moments[] = {
        {0.5, 1.025, 0.75}, {0.5, 1.05, 0.5}, {0.5, 1.025, 0.75}, {0.5, 1.0, 1.0}, {10.0, 1.0, 1.0}, {1.0, 1.05, 0.5},
    };
    double elapsed = 0;
    for (const Moment& moment : moments) {
        advance(moment.advance);
        elapsed += moment.advance;
        SCOPED_TRACE(testing::Message() << "after " << elapsed << " s");
        // Within one frame (1/60 s) of the moment.
        EXPECT_NEAR(view->frame().width(), 100 * moment.scale, 0.2);
        EXPECT_NEAR(view->frame().height(), 200 * moment.scale, 0.4);
        EXPECT_NEAR(view->frame().center().x(), 150, 1e-6);
        EXPECT_NEAR(view->frame().center().y(), 200, 1e-6);
        EXPECT_NEAR(view->alpha(), moment.alpha, 0.03);
    }
}

// Removing all animations stops both at once: the view shows its own frame and alpha.
TEST_F(RepeatingPulseTest, RemovingAllAnimationsStopsScaleAndFade)
{
    RepeatingPulse::add(view, 1.05, 0.5, 1.0);
    // A second pulse replaces the first rather than stacking on its values.
    advance(0.7);
    RepeatingPulse::add(view, 1.05, 0.5, 1.0);
    advance(0.4);
    RepeatingPulse::removeAllAnimations(view);
    EXPECT_EQ(RepeatingPulse::of(view), nullptr);
    EXPECT_EQ(view->frame(), QRectF(100, 100, 100, 200));
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    advance(0.5);
    EXPECT_EQ(view->frame(), QRectF(100, 100, 100, 200));
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
}
