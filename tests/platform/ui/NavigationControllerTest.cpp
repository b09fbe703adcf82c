/*
 * Drives a navigation controller through pushes, pops and whole-stack changes, and checks which
 * view is showing, what the bar reads and who owns the screens. The fixture gives each test one
 * root screen in a view of 320 by 480. Screens are held in QPointers, which turn null on deletion,
 * so a test can tell a screen that was merely popped from one that is gone. Deletion comes only as
 * events are drained, which is why the checks are split before and after that call.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/BarButton.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

ViewController* screen(const QString& title)
{
    auto* controller = new ViewController;
    controller->setTitle(title);
    return controller;
}

class Navigation : public ::testing::Test {
protected:
    void SetUp() override { navigation.view()->setFrame(QRectF(0, 0, 320, 480)); }

    // Must stay declared before the navigation controller: members are initialised in declaration
    // order, and its constructor takes this screen.
    QPointer<ViewController> root = screen(QStringLiteral("Start"));
    NavigationController navigation{root};
};

TEST_F(Navigation, OnlyTheTopScreenShowsBelowTheBar)
{
    QPointer<ViewController> first = screen(QStringLiteral("Eins"));
    QPointer<ViewController> second = screen(QStringLiteral("Zwei"));
    navigation.pushViewController(first, true);
    navigation.pushViewController(second, true);
    // At this point the screen lies under another one, so the push has to leave both the order and
    // the top alone.
    navigation.pushViewController(first, true);

    EXPECT_EQ(navigation.viewControllers(), (QList<ViewController*>{root, first, second}))
        << "a screen already on the stack is not pushed twice";
    EXPECT_EQ(navigation.topViewController(), second);
    EXPECT_EQ(navigation.visibleViewController(), second);
    EXPECT_EQ(second->navigationController(), &navigation);
    EXPECT_EQ(second->view()->superview(), navigation.view());
    // The bar takes the upper 44, which leaves 480 - 44 = 436 for the screen; with the bar hidden
    // the screen gets all 480.
    EXPECT_EQ(second->view()->frame(), QRectF(0, 44, 320, 436));
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(root->view()->superview(), nullptr);

    navigation.setNavigationBarHidden(true);
    EXPECT_TRUE(navigation.navigationBar()->isHidden());
    EXPECT_EQ(second->view()->frame(), QRectF(0, 0, 320, 480));
}

TEST_F(Navigation, PoppedScreensAreDeletedOnceTheLoopRunsUnlessTakenOver)
{
    QPointer<ViewController> a = screen(QStringLiteral("A"));
    QPointer<ViewController> b = screen(QStringLiteral("B"));
    QPointer<ViewController> c = screen(QStringLiteral("C"));
    navigation.pushViewController(a, false);
    navigation.pushViewController(b, false);
    navigation.pushViewController(c, false);

    EXPECT_EQ(navigation.popViewController(false), c);
    EXPECT_EQ(navigation.topViewController(), b);
    EXPECT_FALSE(c.isNull()) << "the caller may still take the popped screen";
    EXPECT_EQ(navigation.popToRootViewController(false), (QList<ViewController*>{a, b}));
    // Has to happen before the events are drained. It takes this screen out of the pending
    // deletion, while the one popped in the same call still goes, and it leaves the test to delete
    // the screen itself.
    b->setParent(nullptr); // taken over
    testsupport::drainEvents();
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(a.isNull());
    ASSERT_FALSE(b.isNull());
    delete b.data();

    EXPECT_EQ(navigation.popViewController(false), nullptr) << "the root stays";
    EXPECT_TRUE(navigation.popToRootViewController(false).isEmpty());
    EXPECT_EQ(navigation.viewControllers(), QList<ViewController*>{root});
    testsupport::drainEvents();
    EXPECT_FALSE(root.isNull());
}

TEST_F(Navigation, ReplacingTheStackKeepsTheScreensThatStay)
{
    QPointer<ViewController> a = screen(QStringLiteral("A"));
    QPointer<ViewController> b = screen(QStringLiteral("B"));
    navigation.pushViewController(a, false);
    // One call covers three cases: a screen that is dropped, one that is new, and the root, which
    // moves from the bottom to the top and must be shown again.
    navigation.setViewControllers({b, root}, false);
    EXPECT_EQ(navigation.viewControllers(), (QList<ViewController*>{b, root}));
    EXPECT_EQ(root->view()->superview(), navigation.view());

    testsupport::drainEvents();
    EXPECT_TRUE(a.isNull());
    EXPECT_FALSE(b.isNull());

    // Moving a stack to another controller hands the screens over at once.
    NavigationController other(nullptr);
    EXPECT_TRUE(other.viewControllers().isEmpty());
    // Taking the screens empties the first controller without deleting them. Draining afterwards
    // would bring out a deletion left pending by the hand-over.
    other.appendViewControllers(navigation.takeViewControllers());
    testsupport::drainEvents();
    EXPECT_TRUE(navigation.viewControllers().isEmpty());
    EXPECT_EQ(navigation.topViewController(), nullptr);
    EXPECT_EQ(other.viewControllers(), (QList<ViewController*>{b, root}));
    EXPECT_EQ(root->navigationController(), &other);
}

TEST_F(Navigation, TheBarShowsTitlesAndItsButtonsWork)
{
    NavigationBar* bar = navigation.navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Start");
    EXPECT_TRUE(bar->backButton()->isHidden()) << "nothing to go back to";
    EXPECT_EQ(root->tabBarItem()->title(), "Start") << "the title names the tab too";

    // Pushed without a title and named only afterwards, so the bar has to follow changes to the
    // screen on top and not just read the title at the push.
    QPointer<ViewController> detail = screen(QString());
    navigation.pushViewController(detail, true);
    detail->setTitle(QStringLiteral("Artikel"));
    int rightTaps = 0;
    detail->setRightBarButton(QStringLiteral("Teilen"), [&] { ++rightTaps; });
    navigation.view()->layoutIfNeeded();
    EXPECT_EQ(bar->titleLabel()->text(), "Artikel");
    EXPECT_FALSE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->backButton()->currentTitle(), "Start");
    EXPECT_FALSE(bar->rightButton()->isHidden());

    testsupport::tap(bar->rightButton());
    EXPECT_EQ(rightTaps, 1);

    // The back button names the screen below, so emptying that title while the other screen is on
    // top must switch the button to the default text at once.
    root->setTitle(QString());
    EXPECT_EQ(bar->backButton()->currentTitle(), NavigationController::kDefaultBackTitle);

    testsupport::tap(bar->backButton());
    EXPECT_EQ(navigation.viewControllers(), QList<ViewController*>{root});
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->rightButton(), nullptr) << "the right button belongs to the popped screen";
    testsupport::drainEvents();
    EXPECT_TRUE(detail.isNull());
}

// A title view takes the title's place: one with a size of its own keeps it, centred on
// the bar; one without fills the room between the items.
TEST_F(Navigation, ATitleViewTakesTheTitlesPlace)
{
    NavigationBar* bar = navigation.navigationBar();
    root->setRightBarButton(QStringLiteral("Teilen"), [] {});

    auto* logo = new View(QRectF(0, 0, 120, 30));
    root->navigationItem()->setTitleView(logo);
    navigation.view()->layoutIfNeeded();
    EXPECT_TRUE(bar->titleLabel()->isHidden());
    EXPECT_EQ(logo->superview(), bar);
    // Centred in the bar of 320 by 44: (320 - 120) / 2 = 100 and (44 - 30) / 2 = 7.
    EXPECT_EQ(logo->frame(), QRectF(100, 7, 120, 30));

    auto* field = new View;
    root->navigationItem()->setTitleView(field);
    navigation.view()->layoutIfNeeded();
    EXPECT_EQ(field->superview(), bar);
    // Without a size of its own the view starts 8 from the left and ends 8 before the right
    // button, hence the two subtractions, and it takes the bar's full height.
    EXPECT_EQ(field->frame(), QRectF(8, 0, bar->rightButton()->frame().left() - 8 - 8, bar->bounds().height()));

    root->navigationItem()->setTitleView(nullptr);
    navigation.view()->layoutIfNeeded();
    EXPECT_FALSE(bar->titleLabel()->isHidden());
    EXPECT_EQ(bar->titleLabel()->text(), "Start");
}

} // namespace
