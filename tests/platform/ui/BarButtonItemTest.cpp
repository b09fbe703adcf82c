/*
 * Checks how a navigation bar places, replaces and removes the buttons, custom views and badges of
 * its items, and how a navigation controller feeds the bar. Changes are made on the navigation
 * items, and the bar is expected to follow them. Frames are read only after a layout pass, because
 * a change to an item does not have to move its view at once. The final test covers enabling and
 * disabling an item without a bar.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/BarButton.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

View* boxOfSize(double width, double height) { return new View(QRectF(0, 0, width, height)); }

class BarItems : public ::testing::Test {
protected:
    // The top item is the one shown, and the item below it gives the back button its title. The
    // bar is declared after both, so it is built last and destroyed first and never outlives the
    // items it points to.
    BarItems() { bar.setItems(&top, &below); }

    QRectF frameOf(BarButtonItem* item)
    {
        // Runs any pending layout first, so the frame returned reflects the latest change to the
        // items.
        bar.layoutIfNeeded();
        return item->view()->frame();
    }

    NavigationItem below;
    NavigationItem top;
    NavigationBar bar{QRectF(0, 0, 320, 44)};
};

TEST_F(BarItems, RightItemsLineUpFromTheRightEdgeOutermostFirst)
{
    int taps = 0;
    auto* titled = new BarButtonItem(QStringLiteral("Teilen"), [&] { ++taps; });
    auto* cart = new BarButtonItem(boxOfSize(40, 30));
    auto* heart = new BarButtonItem(boxOfSize(20, 20));
    // The first item in the list is the outermost, at the right edge, and the rest follow towards
    // the left. The spaces are items too and take their place in the same order.
    top.setRightBarButtonItems({titled, BarButtonItem::fixedSpace(30), cart, BarButtonItem::fixedSpace(0), heart});

    const QRectF first = frameOf(titled);
    EXPECT_EQ(first.right(), 320) << "a made button brings its own padding";
    EXPECT_EQ(first.height(), 44);
    // From the left edge of the titled button come the 30 of the space, then a margin of 8, then
    // the view's own 40. It is centred in the bar's height: (44 - 30) / 2 = 7. The next view adds
    // 8 and 20 more, as its space is 0, and sits at (44 - 20) / 2 = 12.
    EXPECT_EQ(frameOf(cart), QRectF(first.left() - 30 - 8 - 40, 7, 40, 30)) << "a view of the caller's keeps its size";
    EXPECT_EQ(frameOf(heart), QRectF(first.left() - 30 - 8 - 40 - 8 - 20, 12, 20, 20));
    // The title has to end before the innermost right item, or a long one would run under the
    // buttons.
    EXPECT_LE(bar.titleLabel()->frame().right(), frameOf(heart).left());
    EXPECT_EQ(bar.rightButton(), titled->button());

    testsupport::tap(bar.rightButton());
    EXPECT_EQ(taps, 1);

    // Fewer items: the views that left the bar are taken out, not deleted.
    QPointer<View> cartView = cart->view();
    top.setRightBarButtonItems({heart});
    bar.layoutIfNeeded();
    // The QPointer turns null if the view is deleted, so this has to be checked before its
    // superview is read.
    ASSERT_FALSE(cartView.isNull());
    EXPECT_EQ(cartView->superview(), nullptr);
    // With the heart outermost, the margin for a caller's view applies at the bar's edge. The
    // titled button before it had reached 320 because it brings its own padding.
    EXPECT_EQ(frameOf(heart).right(), 320 - NavigationBar::kCustomViewMargin);
    EXPECT_EQ(bar.rightButton(), nullptr) << "the outermost item shows a view of the caller's";
}

TEST_F(BarItems, TheLeftSideShowsTheLeftItemOrABackButtonNamedAfterTheItemBelow)
{
    below.setTitle(QStringLiteral("Start"));
    EXPECT_FALSE(bar.backButton()->isHidden());
    EXPECT_EQ(bar.backButton()->currentTitle(), "Start");
    // The back item belongs to the item below, the screen that the button leads to, and it takes
    // precedence over that item's title.
    below.setBackBarButtonItem(new BarButtonItem(QStringLiteral("Zurück zum Start")));
    EXPECT_EQ(bar.backButton()->currentTitle(), "Zurück zum Start");
    // Without its arrow a titled back button reads as the screen's title.
    bar.layoutIfNeeded();
    // The order matters: the bar's layout gives the button its size, and only then can the button
    // place its arrow and title inside it.
    bar.backButton()->layoutIfNeeded();
    ASSERT_FALSE(bar.backButton()->currentImage().isNull());
    const QRectF arrow = bar.backButton()->imageView()->frame();
    const QRectF words = bar.backButton()->titleLabel()->frame();
    EXPECT_GT(arrow.left(), 0) << "off the bar's edge";
    EXPECT_GE(words.left(), arrow.right() + 4) << "the title follows the arrow";
    EXPECT_LE(words.right(), bar.backButton()->bounds().right()) << "and fits the button";

    auto* close = new BarButtonItem(BarButtonItem::SystemItem::Stop);
    top.setLeftBarButtonItem(close);
    EXPECT_TRUE(bar.backButton()->isHidden());
    EXPECT_EQ(frameOf(close).left(), 0);
    EXPECT_FALSE(close->button()->currentImage().isNull()) << "the cross";
    EXPECT_EQ(close->button()->currentImage().size(), QSizeF(22, 22));

    // The item below is removed before the left item. Once the left item is gone as well, the only
    // reason left for hiding the back button is that there is nothing beneath the top item.
    bar.setItems(&top, nullptr);
    top.setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(bar.backButton()->isHidden()) << "nothing to go back to";
}

// A name too long for the back button keeps its beginning ("Petra Sonnenf…"), not its two
// ends with the middle gone, which reads as another name.
TEST_F(BarItems, ALongBackTitleIsCutAtItsEnd)
{
    below.setTitle(QStringLiteral("Petra Sonnenfeld-Bauerfeld"));
    bar.layoutIfNeeded();
    const Label* title = bar.backButton()->titleLabel();
    EXPECT_EQ(title->lineBreakMode(), Label::LineBreakMode::TruncateTail);
    EXPECT_EQ(title->numberOfLines(), 1);
}

TEST_F(BarItems, ABadgeSitsAtItsOriginOverTheItemsViewAndGoesWithoutText)
{
    auto* cart = new BarButtonItem(boxOfSize(30, 30));
    top.setRightBarButtonItems({cart});
    // The label does not exist until there is text to show.
    EXPECT_EQ(cart->badgeLabel(), nullptr);

    cart->setBadgeOrigin(QPointF(30, 5));
    cart->setBadgeText(QStringLiteral("3"));
    const QRectF item = frameOf(cart);
    Label* badge = cart->badgeLabel();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->superview(), &bar) << "free to reach beyond the item's view";
    // The origin counts from the top left corner of the item's view, while the label's frame is in
    // the bar's coordinates, so the two are added. With x = 30 on a view 30 wide, the badge starts
    // right at the view's edge.
    EXPECT_EQ(badge->frame().topLeft(), item.topLeft() + QPointF(30, 5));
    EXPECT_EQ(badge->text(), "3");
    EXPECT_GE(badge->frame().width(), badge->frame().height()) << "a pill, never narrower than high";

    cart->setBadgeText(QStringLiteral("128"));
    // Longer text has to widen the pill beyond its height, or the digits would not fit.
    EXPECT_GT(cart->badgeLabel()->frame().width(), BarButtonItem::kBadgeHeight);

    cart->setBadgeText(QString());
    bar.layoutIfNeeded();
    EXPECT_EQ(cart->badgeLabel(), nullptr);
}

TEST_F(BarItems, BarLookAndSize)
{
    // The offered width is taken as it is, while the height stays at 44 whatever is offered.
    EXPECT_EQ(bar.sizeThatFits(QSizeF(500, 300)), QSizeF(500, 44));
    EXPECT_FALSE(bar.isTranslucent());
    bar.setTranslucent(true);
    EXPECT_TRUE(bar.isTranslucent());
    // The bar tint fills the bar's background. It is separate from the tint colour set further
    // down, which colours the buttons.
    bar.setBarTintColor(Color(0, 0.5f, 0));
    EXPECT_EQ(bar.backgroundColor(), Color(0, 0.5f, 0));

    auto* tinted = new BarButtonItem(QStringLiteral("OK"));
    tinted->setTintColor(Color(1, 0, 0));
    top.setRightBarButtonItems({tinted});
    // The bar's tint is set after the item's and must still not replace it.
    bar.setTintColor(Color(0, 0, 1));
    bar.layoutIfNeeded();
    EXPECT_EQ(tinted->button()->tintColor(), Color(1, 0, 0)) << "the item's tint beats the bar's";
}

// Adds nothing to its base. The Q_OBJECT macro gives it a type of its own at run time, which
// qobject_cast needs to tell it from a plain NavigationBar.
class GreenBar : public NavigationBar {
    Q_OBJECT
};

TEST(NavigationBarItems, TheControllerMakesItsBarClassAndFollowsTheTopItem)
{
    auto* root = new ViewController;
    root->setTitle(QStringLiteral("Start"));
    // The controller gets the bar's class and not a finished bar, so it makes and keeps the bar
    // itself. The cast below confirms that it did not fall back on the plain class.
    NavigationController navigation(NavigationController::navigationBarClass<GreenBar>(), root);
    navigation.view()->setFrame(QRectF(0, 0, 320, 480));
    NavigationBar* bar = navigation.navigationBar();
    ASSERT_NE(qobject_cast<GreenBar*>(bar), nullptr);
    EXPECT_EQ(bar->topItem(), root->navigationItem());

    auto* search = new BarButtonItem(QStringLiteral("Suche"));
    // The item is already on show when its buttons change, so the bar has to react to the change
    // itself and not only to a push or pop.
    root->navigationItem()->setRightBarButtonItems({search});
    navigation.view()->layoutIfNeeded();
    EXPECT_EQ(search->view()->superview(), bar) << "the bar follows a change of the shown item";

    auto* detail = new ViewController;
    navigation.pushViewController(detail, false);
    navigation.view()->layoutIfNeeded();
    // Pushing takes the button out of the bar but must leave its view usable, because the pop
    // below puts it back.
    EXPECT_EQ(search->view()->superview(), nullptr);
    EXPECT_EQ(bar->backButton()->currentTitle(), "Start");
    navigation.popViewController(false);
    navigation.view()->layoutIfNeeded();
    EXPECT_EQ(search->view()->superview(), bar);
}

} // namespace

#include "BarButtonItemTest.moc"

// A disabled item takes no taps, also through a button made before it was disabled, and
// takes them again once enabled.
TEST(BarButtonItemEnabled, ADisabledItemRunsNothing)
{
    int runs = 0;
    BarButtonItem early(QStringLiteral("Senden"), [&runs] { ++runs; });
    // Asking for the view creates the button while the item is still enabled. The other item is
    // disabled first and makes its button afterwards, so both orders are covered.
    early.view();
    early.setEnabled(false);
    BarButtonItem late(QStringLiteral("Senden"), [&runs] { ++runs; });
    late.setEnabled(false);
    for (BarButtonItem* item : {&early, &late}) {
        EXPECT_FALSE(item->view()->isEnabled());
        testsupport::tap(item->view());
        // trigger() runs the item's action without going through the button, so a disabled button
        // alone would not stop it; the item has to check its own state.
        item->trigger();
    }
    EXPECT_EQ(runs, 0);
    early.setEnabled(true);
    testsupport::tap(early.view());
    EXPECT_EQ(runs, 1);
}
