/*
 * Covers two kinds of activity indicator: one for a whole screen, where a container covers the
 * screen's view and holds the spinner, and one for a single view, where the spinner itself fills
 * the view. Free functions show and hide them, while a storage object tied to the screen or view
 * keeps the pieces, so a later show reuses them. The tests look that storage up with existingFor,
 * which gives null until something has been made. Time is moved by hand through the fixture's
 * clock, so animation is checked without waiting.
 */
#include "MZRViewActivityIndicator.h"
#include "MZRViewControllerActivityIndicator.h"

#include "TestSupport.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>

using platform::ui::ActivityIndicatorView;
using platform::ui::Color;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// A screen whose root view is itself scrollable, so its own coordinates move with the content. The
// content height of 2000 leaves room for the offsets of 600 and 900 used below.
class TableScreen : public ViewController {
protected:
    void loadView() override
    {
        auto* table = new platform::ui::TableView(QRectF(0, 0, 320, 480));
        table->setContentSize(QSizeF(320, 2000));
        setView(table);
    }
};

class ActivityIndicator : public ::testing::Test {
protected:
    // Moves the clock and then handles the events that are waiting, so the effects of the step are
    // visible on return.
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // Containers and spinners on screen, wherever they sit.
    static int shownContainers(View* view)
    {
        // Counts direct subviews with a spinner somewhere beneath them. A subview with several
        // spinners counts once, and a spinner added directly, without a container, counts as none.
        int count = 0;
        for (View* subview : view->subviews())
            count += subview->findChildren<ActivityIndicatorView*>().isEmpty() ? 0 : 1;
        return count;
    }

    testsupport::TemporaryHome home{true};
};

TEST_F(ActivityIndicator, ScreenShowsOnceCoversTheViewAndOneHideEndsAnyNumberOfShows)
{
    ViewController screen;
    screen.view()->setFrame(QRectF(0, 0, 320, 480));
    mzr_showActivityIndicatorWithBackgroundColor(screen, Color::redColor());
    mzr_showActivityIndicator(screen);

    auto* storage = MZRViewControllerActivityIndicator::existingFor(screen);
    ASSERT_NE(storage, nullptr);
    View* container = storage->activityIndicatorContainerView();
    ActivityIndicatorView* spinner = storage->activityIndicator();
    EXPECT_EQ(shownContainers(screen.view()), 1);
    EXPECT_EQ(container->backgroundColor(), Color::redColor()) << "a second show keeps the first colour";
    EXPECT_EQ(container->frame(), QRectF(0, 0, 320, 480));
    EXPECT_EQ(spinner->style(), ActivityIndicatorView::Style::WhiteLarge);
    EXPECT_EQ(spinner->center(), QPointF(160, 240));
    EXPECT_TRUE(spinner->isAnimating());
    // The phase is saved first, because a change over a clock step shows that the animation really
    // runs.
    const int phase = spinner->phase();
    advance(0.25);
    EXPECT_NE(spinner->phase(), phase);

    // It keeps to the screen as the screen changes size, and stays on top of later views.
    screen.view()->setFrame(QRectF(0, 0, 480, 320));
    EXPECT_EQ(container->frame(), QRectF(0, 0, 480, 320));
    EXPECT_EQ(spinner->center(), QPointF(240, 160));

    mzr_hideActivityIndicator(screen);
    EXPECT_EQ(shownContainers(screen.view()), 0);
    // The spinner can still be asked after the hide, as the storage holds on to it.
    EXPECT_FALSE(spinner->isAnimating());

    // The same objects come back, with the new colour.
    screen.view()->addSubview(new View(QRectF(0, 0, 10, 10)));
    // The small view was added while the container was off screen, so being last again shows that
    // a new show puts the container on top.
    mzr_showActivityIndicatorWithTransparentBackground(screen);
    EXPECT_EQ(storage->activityIndicatorContainerView(), container);
    EXPECT_EQ(storage->activityIndicator(), spinner);
    EXPECT_EQ(container->backgroundColor(), Color::clearColor());
    EXPECT_EQ(screen.view()->subviews().last(), container);
}

TEST_F(ActivityIndicator, HidingBeforeAnyShowMakesNothing)
{
    ViewController screen;
    mzr_hideActivityIndicator(screen);
    EXPECT_EQ(MZRViewControllerActivityIndicator::existingFor(screen), nullptr);
    // Asking for the screen's view would load it, so hiding must find out that there is nothing to
    // hide without doing that.
    EXPECT_FALSE(screen.isViewLoaded());

    View view(QRectF(0, 0, 40, 40));
    mzr_hideActivityIndicator(view);
    EXPECT_EQ(MZRViewActivityIndicator::existingFor(view), nullptr);
    EXPECT_TRUE(view.subviews().isEmpty());
}

TEST_F(ActivityIndicator, OnAScrolledTableTheContainerCoversTheVisibleRowsAtTheMomentOfShowing)
{
    TableScreen screen;
    auto* table = qobject_cast<platform::ui::TableView*>(screen.view());
    table->setContentOffset(QPointF(0, 600));
    mzr_showActivityIndicator(screen);

    View* container = MZRViewControllerActivityIndicator::existingFor(screen)->activityIndicatorContainerView();
    EXPECT_EQ(container->superview(), table);
    // The container sits inside the table, so covering the visible part means starting at the
    // offset: y = 600, not 0.
    EXPECT_EQ(container->frame(), QRectF(0, 600, 320, 480));

    table->setContentOffset(QPointF(0, 900));
    EXPECT_EQ(container->frame(), QRectF(0, 600, 320, 480)) << "it does not follow later scrolling";
}

// A table shown in a sheet gets the sheet's width after it has started to load: its
// spinner moves to the middle of that width, not to the right of it.
TEST_F(ActivityIndicator, OnATableThatNarrowsTheSpinnerStaysInTheMiddle)
{
    TableScreen screen;
    auto* table = qobject_cast<platform::ui::TableView*>(screen.view());
    table->setFrame(QRectF(0, 0, 768, 1024));
    mzr_showActivityIndicator(screen);
    table->setFrame(QRectF(0, 0, 540, 576));
    table->layoutIfNeeded();

    MZRViewControllerActivityIndicator* storage = MZRViewControllerActivityIndicator::existingFor(screen);
    View* container = storage->activityIndicatorContainerView();
    EXPECT_EQ(container->frame(), QRectF(0, 0, 540, 576));
    const QPointF centre = storage->activityIndicator()->frame().center();
    // 540 / 2 = 270 and 576 / 2 = 288. Centring on the first width would have given 384.
    EXPECT_DOUBLE_EQ(centre.x(), 270);
    EXPECT_DOUBLE_EQ(centre.y(), 288);
}

TEST_F(ActivityIndicator, AScreenMayInstallItsOwnContainer)
{
    ViewController screen;
    screen.view()->setFrame(QRectF(0, 0, 320, 480));
    // Unlike existingFor, this call supplies a storage before any show, so the screen can fill it
    // first. The show then uses these two objects instead of making its own.
    auto& storage = MZRViewControllerActivityIndicator::of(screen);
    auto* own = new View;
    auto* spinner = new ActivityIndicatorView;
    own->addSubview(spinner);
    storage.setActivityIndicatorContainerView(own);
    storage.setActivityIndicator(spinner);

    mzr_showActivityIndicatorWithTransparentBackground(screen);
    EXPECT_EQ(own->superview(), screen.view());
    EXPECT_TRUE(spinner->isAnimating());
}

TEST_F(ActivityIndicator, AViewSpinnerSitsInTheMiddleOnTopAndFollowsTheViewsSize)
{
    View button(QRectF(10, 10, 100, 44));
    auto* label = new View(QRectF(0, 0, 100, 44));
    button.addSubview(label);

    mzr_showActivityIndicatorWithColor(button, Color::redColor());
    auto* storage = MZRViewActivityIndicator::existingFor(button);
    ASSERT_NE(storage, nullptr);
    ActivityIndicatorView* spinner = storage->activityIndicator();
    EXPECT_EQ(spinner->style(), ActivityIndicatorView::Style::White) << "the default style is the small white one";
    EXPECT_EQ(spinner->color(), Color::redColor());
    // The frame is in the button's coordinates, so it starts at 0, 0 although the button lies at
    // 10, 10.
    EXPECT_EQ(spinner->frame(), QRectF(0, 0, 100, 44));
    EXPECT_EQ(button.subviews().last(), spinner);
    EXPECT_TRUE(spinner->isAnimating());

    // No layout call follows: the new frame alone has to resize the spinner.
    button.setFrame(QRectF(10, 10, 200, 60));
    EXPECT_EQ(spinner->frame(), QRectF(0, 0, 200, 60));

    // A second show repeats the placement: back on top, colour back to the style's.
    button.addSubview(new View(QRectF(0, 0, 5, 5)));
    mzr_showActivityIndicator(button);
    EXPECT_EQ(button.subviews().last(), spinner);
    // A fresh spinner of the same style supplies the expected colour, so the test doesn't fix a
    // value for it.
    EXPECT_EQ(spinner->color(), ActivityIndicatorView(ActivityIndicatorView::Style::White).color());

    mzr_hideActivityIndicator(button);
    EXPECT_EQ(spinner->superview(), nullptr);
    EXPECT_FALSE(spinner->isAnimating());
    mzr_showActivityIndicator(button);
    EXPECT_EQ(storage->activityIndicator(), spinner);
}

TEST_F(ActivityIndicator, AViewStyleCountsOnlyUntilTheSpinnerIsMade)
{
    View view(QRectF(0, 0, 200, 200));
    MZRViewActivityIndicator::of(view).setActivityIndicatorStyle(ActivityIndicatorView::Style::Gray);
    mzr_showActivityIndicator(view);
    auto* storage = MZRViewActivityIndicator::existingFor(view);
    EXPECT_EQ(storage->activityIndicator()->style(), ActivityIndicatorView::Style::Gray);

    // Only the stored style changes here. The spinner made as Gray is kept through the hide and
    // show, so it doesn't turn into WhiteLarge.
    storage->setActivityIndicatorStyle(ActivityIndicatorView::Style::WhiteLarge);
    mzr_hideActivityIndicator(view);
    mzr_showActivityIndicator(view);
    EXPECT_EQ(storage->activityIndicator()->style(), ActivityIndicatorView::Style::Gray);
}

} // namespace
