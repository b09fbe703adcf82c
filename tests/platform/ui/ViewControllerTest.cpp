#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Dismissed screens go with deleteLater(), which needs a turn of a running event loop.
void deleteDismissed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(ViewController, FindsTheNearestContainersOfEachKind)
{
    auto* screen = new ViewController;
    auto* navigation = new NavigationController(screen);
    TabBarController tabs;
    tabs.setViewControllers({navigation});

    EXPECT_EQ(screen->navigationController(), navigation);
    EXPECT_EQ(screen->tabBarController(), &tabs);
    EXPECT_EQ(navigation->navigationController(), nullptr) << "a controller is not its own container";
    EXPECT_EQ(navigation->topViewController(), screen);

    screen->removeFromParentViewController();
    EXPECT_EQ(screen->navigationController(), nullptr);
    EXPECT_EQ(screen->tabBarController(), nullptr);
    delete screen;
}

TEST(ViewController, TheSelectedScreenFillsTheSpaceAboveTheTabBar)
{
    auto* first = new ViewController;
    auto* second = new ViewController;
    TabBarController tabs;
    tabs.setViewControllers({first, second});
    tabs.view()->setFrame(QRectF(0, 0, 320, 480));

    EXPECT_EQ(tabs.tabBar()->frame(), QRectF(0, 480 - TabBarController::kTabBarHeight, 320, 49));
    EXPECT_EQ(first->view()->superview(), tabs.view());
    EXPECT_EQ(first->view()->frame(), QRectF(0, 0, 320, 431));

    tabs.setSelectedIndex(1);
    EXPECT_EQ(tabs.selectedViewController(), second);
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->superview(), tabs.view());
}

class Presentation : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    Window window{QRectF(0, 0, 320, 480)};
    QPointer<ViewController> root = new ViewController;
};

TEST_F(Presentation, TheWindowShowsItsRootScreenAndIsTheKeyWindow)
{
    EXPECT_EQ(Window::keyWindow(), &window);
    EXPECT_EQ(root->view()->superview(), &window);
    EXPECT_EQ(root->view()->frame(), window.bounds());
}

TEST_F(Presentation, APresentedScreenCoversTheWindowUntilDismissed)
{
    QPointer<ViewController> modal = new ViewController;
    bool shown = false;
    root->presentViewController(modal, [&] { shown = true; });
    EXPECT_FALSE(shown) << "the completion never runs inside the call";
    testsupport::drainEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_EQ(modal->view()->superview(), &window);
    EXPECT_EQ(modal->view()->frame(), window.bounds());

    modal->dismissViewController();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    deleteDismissed();
    EXPECT_TRUE(modal.isNull()) << "a dismissed screen is deleted";
}

TEST_F(Presentation, OnlyOneScreenIsPresentedAtATime)
{
    auto* first = new ViewController;
    auto* second = new ViewController;
    root->presentViewController(first);
    root->presentViewController(second);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    delete second;
}

TEST_F(Presentation, AnAlertButtonClosesTheAlertAndThenRunsItsAction)
{
    QPointer<AlertController> alert = new AlertController(QStringLiteral("Anrufen?"), QString());
    QStringList ran;
    alert->addAction(QStringLiteral("Anrufen"), AlertController::ActionStyle::Default, [&] {
        ran << QStringLiteral("call");
        EXPECT_EQ(root->presentedViewController(), nullptr) << "closed before the action runs";
    });
    alert->addAction(QStringLiteral("Abbrechen"), AlertController::ActionStyle::Cancel);
    root->presentViewController(alert);
    alert->view()->layoutIfNeeded();

    Button* cancel = alert->buttonForAction(1);
    Button* call = alert->buttonForAction(0);
    EXPECT_LT(cancel->frame().x(), call->frame().x()) << "cancel sits on the left of two buttons";

    testsupport::tap(call);
    testsupport::drainEvents();
    EXPECT_EQ(ran, QStringList{QStringLiteral("call")});
    deleteDismissed();
    EXPECT_TRUE(alert.isNull());
}

} // namespace
