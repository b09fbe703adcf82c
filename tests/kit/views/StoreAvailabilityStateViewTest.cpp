/*
 * Drives the availability row and its turning icon through their states on a test clock. Setting
 * state 4 starts the icon turning and shows the checking text; another state stops it, stands it
 * upright and swaps the icon, and the answer's text follows in a separate call. The icon spins as
 * a chain of steps, where the completion of one starts the next. A completion also comes when a
 * step is cut, but later, from the event queue, so tests drain events before they judge whether a
 * chain has ended.
 */
#include "MZRStoreAvailabilityStateView.h"
#include "MZRTurningImageView.h"

#include "InstalledTheme.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QString text(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key));
}

class StoreAvailabilityStateView : public ::testing::Test {
protected:
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
};

TEST_F(StoreAvailabilityStateView, EachStateShowsItsLightAndTheTextOrTheUnknownText)
{
    // A number without a light of its own, such as 7, falls back to the same icon as 3.
    const struct {
        uint state;
        QString answer;
        QString icon;
        QString shown;
    } cases[] = {
        {0, "Sofort abholbereit", "ic_vf_gruen", "Sofort abholbereit"},
        {1, "", "ic_vf_gelb", text("wishlist_store_availability_state_unknown")},
        {2, "Nicht vorrätig", "ic_vf_rot", "Nicht vorrätig"},
        {3, "", "ic_vf_rogation", text("wishlist_store_availability_state_unknown")},
        {7, "", "ic_vf_rogation", text("wishlist_store_availability_state_unknown")},
    };
    // Were the lookup to give back the key, the expected and the shown text could agree without
    // any translation being found.
    ASSERT_NE(text("wishlist_store_availability_state_unknown"), "wishlist_store_availability_state_unknown");
    std::unique_ptr<MZRStoreAvailabilityStateView> row(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(true));
    for (const auto& c : cases) {
        // Each from the checking state, as the data sources give them.
        row->setStoreAvailability(4);
        row->setStoreAvailability(c.state);
        row->setAvailabilityText(c.answer);
        EXPECT_EQ(row->statusImageName(), c.icon) << c.state;
        EXPECT_EQ(row->storeAvailabilityLabel()->text(), c.shown) << c.state;
        EXPECT_EQ(row->storeAvailability(), c.state);
        EXPECT_FALSE(row->showsSpinningAnimation());
        EXPECT_EQ(row->storeAvailabilityStatusImageView()->currentAngle(), 0.0) << "upright once it stops";
    }
}

TEST_F(StoreAvailabilityStateView, CheckingTurnsInQuarterStepsAndASecondCheckingKeepsTheOneChain)
{
    std::unique_ptr<MZRStoreAvailabilityStateView> row(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(false));
    MZRTurningImageView* icon = row->storeAvailabilityStatusImageView();
    row->setStoreAvailability(4);
    EXPECT_TRUE(row->showsSpinningAnimation());
    EXPECT_EQ(row->statusImageName(), "ic_vf_pruefen");
    EXPECT_EQ(row->storeAvailabilityLabel()->text(), text("wishlist_store_availability_state_checking"));

    advance(0.25);
    EXPECT_NEAR(icon->currentAngle(), 45.0, 1e-6) << "linear";
    row->setAvailabilityText("Ein Text zwischendurch");
    row->setStoreAvailability(4);
    EXPECT_EQ(row->storeAvailabilityLabel()->text(), "Ein Text zwischendurch") << "checking again changes nothing";
    advance(0.25);
    EXPECT_NEAR(icon->currentAngle(), 90.0, 1e-6) << "a restarted step would stand at 45";
    advance(0.75);
    // In all 1.25 s have passed: two full steps and half of a third, 90 + 90 + 45 = 225. This
    // needs the step that ends inside this advance to hand over at that very moment; a start after
    // the advance would leave the icon at 180.
    EXPECT_NEAR(icon->currentAngle(), 225.0, 1e-6) << "the steps join without pause";

    // Stopping cuts the step and stands the icon upright before the light shows; the cut
    // step's completion starts nothing more.
    row->setStoreAvailability(0);
    EXPECT_EQ(icon->currentAngle(), 0.0);
    EXPECT_FALSE(icon->isTurning());
    // This advance also drains the queue, so the cut step's completion has arrived by the checks
    // below.
    advance(1.0);
    EXPECT_EQ(icon->currentAngle(), 0.0);
    EXPECT_FALSE(icon->isTurning());

    // Stopped and checking again within one turn of the queue: still one chain.
    row->setStoreAvailability(4);
    row->setStoreAvailability(2);
    // The first chain's cut completion is still in the queue when the second chain starts. If it
    // started a step as well, the angles of 90 after 0.5 s and 180 after 1 s could not be relied
    // on.
    row->setStoreAvailability(4);
    advance(0.5);
    EXPECT_NEAR(icon->currentAngle(), 90.0, 1e-6);
    advance(0.5);
    EXPECT_NEAR(icon->currentAngle(), 180.0, 1e-6);
}

TEST_F(StoreAvailabilityStateView, WithoutTitleTheRowHasNoTitleLabelAndIsOneLineHigh)
{
    std::unique_ptr<MZRStoreAvailabilityStateView> titled(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(true));
    std::unique_ptr<MZRStoreAvailabilityStateView> plain(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(false));
    EXPECT_EQ(plain->storeAvailabilityTitleLabel(), nullptr);
    // Counting the labels shows that the title label is not created at all, rather than hidden.
    EXPECT_TRUE(plain->findChildren<platform::ui::Label*>().size() == 1);
    ASSERT_NE(titled->storeAvailabilityTitleLabel(), nullptr);
    EXPECT_FALSE(titled->storeAvailabilityTitleLabel()->text().isEmpty());

    for (auto* row : {titled.get(), plain.get()}) {
        row->setStoreAvailability(0);
        row->setAvailabilityText("Vorrätig");
        row->setFrame(QRectF(0, 0, 240, row->sizeThatFits(QSizeF(240, 0)).height()));
        row->layoutIfNeeded();
    }
    const QRectF titleFrame = titled->storeAvailabilityTitleLabel()->frame();
    EXPECT_LE(titleFrame.bottom(), titled->storeAvailabilityStatusImageView()->frame().top());
    EXPECT_LT(plain->frame().height(), titled->frame().height());
    EXPECT_EQ(plain->storeAvailabilityStatusImageView()->frame().top(), 0.0);
    EXPECT_GT(plain->storeAvailabilityLabel()->frame().left(), plain->storeAvailabilityStatusImageView()->frame().right());
}

// A spinner whose row is put away hidden (a list's pool) keeps spinning, but only one on
// screen keeps the clock ticking: it starts again where it is shown.
TEST_F(StoreAvailabilityStateView, OnlyASpinnerOnScreenKeepsTheClockTicking)
{
    platform::ui::View list;
    list.setFrame(QRectF(0, 0, 40, 40));
    auto* row = new platform::ui::View;
    row->setFrame(QRectF(0, 0, 40, 40));
    list.addSubview(row);
    auto* icon = new MZRTurningImageView;
    icon->setFrame(QRectF(0, 0, 20, 20));
    row->addSubview(icon);
    // Other entries may already be waiting on the clock, so later counts are compared with this
    // one rather than with zero.
    const std::size_t idle = home.clock().pendingCount();
    icon->startSpinning();
    EXPECT_EQ(home.clock().pendingCount(), idle) << "not on screen yet";
    list.show();
    EXPECT_GT(home.clock().pendingCount(), idle);
    // The row is hidden, not the icon itself: the spinner has to notice that an ancestor took it
    // off screen.
    row->setHidden(true);
    EXPECT_TRUE(icon->isSpinning());
    EXPECT_EQ(home.clock().pendingCount(), idle) << "put away hidden";
    row->setHidden(false);
    EXPECT_GT(home.clock().pendingCount(), idle) << "shown again";
    icon->stopSpinning();
    EXPECT_EQ(home.clock().pendingCount(), idle);
}

TEST_F(StoreAvailabilityStateView, ATurningStepEndsOnTheClockOrIsCutOnTheNextTurn)
{
    MZRTurningImageView icon;
    QList<bool> heard;
    icon.turnBy(90, 0.5, [&](bool finished) {
        heard << finished;
        // A cut step reports false; starting a step regardless of that would set a stopped icon
        // turning again.
        if (finished)
            icon.turnBy(90, 0.5, [&](bool again) { heard << again; });
    });
    advance(0.5);
    EXPECT_EQ(heard, QList<bool>{true}) << "from the clock's tick";
    EXPECT_TRUE(icon.isTurning()) << "the next step started on the same moment";
    advance(0.25);
    EXPECT_NEAR(icon.currentAngle(), 135.0, 1e-6);

    icon.removeAllAnimations();
    // The angle drops to 0 at once, while the callback with false waits for the queue. That way it
    // cannot run in the middle of the call that cuts the step.
    EXPECT_EQ(heard.size(), 1) << "never inside the cutting call";
    EXPECT_EQ(icon.currentAngle(), 0.0);
    testsupport::drainEvents();
    EXPECT_EQ(heard, (QList<bool>{true, false}));
}

} // namespace
