/*
 * Checks how screens and their containers work together: finding the container, laying out tabs,
 * presenting and dismissing, the appearance calls, and setting properties by key. Containers hold
 * their screens as child controllers, and questions such as who presents a screen are answered by
 * going up that chain. A dismissal takes effect at once, but completions wait for the event loop
 * and the deletion for deferred-delete events, so tests drain or flush before looking. Recorders
 * write into lists owned by the test, which are declared ahead of the window showing the screens.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

#include "foundation/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Dismissed screens go with deleteLater(), which needs a turn of a running event loop.
void deleteDismissed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The chain is screen, navigation, tabs. The screen finds both containers along it, the tab
// controller through the navigation controller.
TEST(ViewController, FindsTheNearestContainersOfEachKind)
{
    auto* screen = new ViewController;
    auto* navigation = new NavigationController(screen);
    TabBarController tabs;
    tabs.setViewControllers({navigation});

    EXPECT_EQ(screen->navigationController(), navigation);
    EXPECT_EQ(screen->tabBarController(), &tabs);
    // The search starts at the parent; starting at the controller itself would return navigation
    // here.
    EXPECT_EQ(navigation->navigationController(), nullptr) << "a controller is not its own container";
    EXPECT_EQ(navigation->topViewController(), screen);

    screen->removeFromParentViewController();
    EXPECT_EQ(screen->navigationController(), nullptr);
    EXPECT_EQ(screen->tabBarController(), nullptr);
    // Taken out of its container, the screen has no owner left to delete it.
    delete screen;
}

TEST(ViewController, TheSelectedScreenFillsTheSpaceAboveTheTabBar)
{
    auto* first = new ViewController;
    auto* second = new ViewController;
    TabBarController tabs;
    tabs.setViewControllers({first, second});
    tabs.view()->setFrame(QRectF(0, 0, 320, 480));

    // With a bar 49 high, the bar starts at 480 - 49 = 431, which is also the height left for the
    // screen.
    EXPECT_EQ(tabs.tabBar()->frame(), QRectF(0, 480 - TabBarController::kTabBarHeight, 320, 49));
    EXPECT_EQ(first->view()->superview(), tabs.view());
    EXPECT_EQ(first->view()->frame(), QRectF(0, 0, 320, 431));

    tabs.setSelectedIndex(1);
    EXPECT_EQ(tabs.selectedViewController(), second);
    // The screen not selected leaves the view tree altogether instead of lying hidden under the
    // other.
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->superview(), tabs.view());
}

// Puts an empty root screen into a visible window, so a test starts with something that can
// present.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    Window window{QRectF(0, 0, 320, 480)};
    // Does not own the screen; it reads as null should the screen be deleted.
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
    // Turns null when the screen is deleted, which is how the end of the test can tell.
    QPointer<ViewController> modal = new ViewController;
    bool shown = false;
    root->presentViewController(modal, [&] { shown = true; });
    EXPECT_FALSE(shown) << "the completion never runs inside the call";
    testsupport::drainEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    // The view goes into the window itself, not into the presenter's view.
    EXPECT_EQ(modal->view()->superview(), &window);
    EXPECT_EQ(modal->view()->frame(), window.bounds());

    // The presented screen closes itself here. The link from root is cut within the call, while
    // the object lives on until the deferred deletion runs.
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
    // Ignored while first is up: second gets no presenter and nobody takes it over, so the test
    // deletes it.
    root->presentViewController(second);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    delete second;
}

TEST_F(Presentation, AnAlertButtonClosesTheAlertAndThenRunsItsAction)
{
    QPointer<AlertController> alert = new AlertController(QStringLiteral("Anrufen?"), QString());
    QStringList ran;
    // Runs from the event loop after the tap, and looks at root from inside to prove the order:
    // alert closed, then action.
    alert->addAction(QStringLiteral("Anrufen"), AlertController::ActionStyle::Default, [&] {
        ran << QStringLiteral("call");
        EXPECT_EQ(root->presentedViewController(), nullptr) << "closed before the action runs";
    });
    alert->addAction(QStringLiteral("Abbrechen"), AlertController::ActionStyle::Cancel);
    root->presentViewController(alert);
    // The button frames compared below exist only after a layout.
    alert->view()->layoutIfNeeded();

    // Indexes follow the order of addAction(), not the place on screen: cancel was added second
    // but sits on the left.
    Button* cancel = alert->buttonForAction(1);
    Button* call = alert->buttonForAction(0);
    EXPECT_LT(cancel->frame().x(), call->frame().x()) << "cancel sits on the left of two buttons";

    testsupport::tap(call);
    testsupport::drainEvents();
    // Exactly one entry: one tap runs the action once.
    EXPECT_EQ(ran, QStringList{QStringLiteral("call")});
    deleteDismissed();
    EXPECT_TRUE(alert.isNull());
}

// A screen inside a presented container (the root of a presented navigation stack, a
// screen pushed onto it, a child of one) closes that presentation, as a Done button in
// such a screen does; one that presents something closes only what it presents.
TEST_F(Presentation, AScreenInsideAPresentedContainerClosesThatPresentation)
{
    // The values 0, 1 and 2 index the askers array below, so both must keep the same order.
    enum Asker { StackRoot, PushedScreen, ChildOfPushedScreen };
    // The stack is deleted at the end of a pass, so each asker gets a new one.
    for (const Asker asker : {StackRoot, PushedScreen, ChildOfPushedScreen}) {
        SCOPED_TRACE(int(asker));
        auto* stackRoot = new ViewController;
        QPointer<NavigationController> stack = new NavigationController(stackRoot);
        auto* pushed = new ViewController;
        stack->pushViewController(pushed, false);
        auto* child = new ViewController;
        pushed->addChildViewController(child);
        root->presentViewController(stack);
        ViewController* const askers[] = {stackRoot, pushed, child};
        ViewController* const screen = askers[asker];

        auto* sheet = new ViewController;
        screen->presentViewController(sheet);
        // The first dismissal finds the asker's own sheet and closes that. With the sheet gone,
        // the same call further down goes up to the stack and closes it through root.
        screen->dismissViewController();
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(root->presentedViewController(), stack) << "the screen's own sheet went, not the stack";

        bool done = false;
        screen->dismissViewController([&] { done = true; });
        EXPECT_EQ(root->presentedViewController(), nullptr);
        testsupport::drainEvents();
        EXPECT_TRUE(done);
        deleteDismissed();
        // The stack was presented and is deleted as a whole. Its screens go with it, so the pass
        // deletes none of them itself.
        EXPECT_TRUE(stack.isNull());
    }
}

// A screen inside a presented container answers the presenter of the nearest presented
// ancestor, also inside a stack presented by a screen that is itself presented.
TEST_F(Presentation, AScreenInsideAPresentedContainerReportsThatContainersPresenter)
{
    auto* stackRoot = new ViewController;
    auto* stack = new NavigationController(stackRoot);
    auto* pushed = new ViewController;
    stack->pushViewController(pushed, false);
    auto* child = new ViewController;
    pushed->addChildViewController(child);
    root->presentViewController(stack);
    // A second presentation on top of the first: pushed, itself inside the stack that root
    // presents, presents inner.
    auto* innerRoot = new ViewController;
    auto* inner = new NavigationController(innerRoot);
    pushed->presentViewController(inner);
    // A stack that is never presented, for the case with no presenter to find.
    auto* outside = new ViewController;
    auto* holder = new NavigationController(outside);

    // The answer comes from the nearest presented ancestor. From child the way leads over pushed
    // to stack, which root presents; from innerRoot it stops at inner, which pushed presents, and
    // does not go on to root.
    const struct {
        const char* name;
        ViewController* screen;
        ViewController* presenting;
    } cases[] = {
        {"the presented stack", stack, root},
        {"its root", stackRoot, root},
        {"a screen pushed onto it", pushed, root},
        {"a child of that screen", child, root},
        {"the root of a stack that screen presents", innerRoot, pushed},
        {"a screen in no presentation", outside, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.screen->presentingViewController(), c.presenting) << c.name;

    // Closes the stack together with what is presented inside it. No event runs before the checks,
    // so the screens still exist and can be asked.
    root->dismissViewController();
    EXPECT_EQ(stackRoot->presentingViewController(), nullptr) << "a dismissed stack's screens";
    EXPECT_EQ(innerRoot->presentingViewController(), nullptr);
    // Never presented and without a parent, so no dismissal deletes it.
    delete holder;
}

TEST_F(Presentation, AScreenOutsideAnyPresentationClosesNothing)
{
    // Sits three containers deep, under navigation, tabs and holder, none of which is presented.
    auto* screen = new ViewController;
    QPointer<ViewController> modal = new ViewController;
    auto* tabs = new TabBarController;
    tabs->setViewControllers({new NavigationController(screen)});
    root->presentViewController(modal);
    auto* holder = new ViewController;
    holder->addChildViewController(tabs);

    // Going up from screen ends at holder without meeting a presentation. The modal that root
    // shows is unrelated and has to stay.
    screen->dismissViewController();
    EXPECT_EQ(root->presentedViewController(), modal);
    delete holder;
}

// Records its appearance calls in a shared log, as "<name> <call>".
class Recorder : public ViewController {
public:
    // Keeps a reference to the log, so the list must outlive the recorder.
    Recorder(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    void viewWillAppear(bool) override { m_log << m_name + " willAppear"; }
    void viewDidAppear(bool) override { m_log << m_name + " didAppear"; }
    void viewWillDisappear(bool) override { m_log << m_name + " willDisappear"; }
    void viewDidDisappear(bool) override { m_log << m_name + " didDisappear"; }

private:
    QString m_name;
    QStringList& m_log;
};

TEST(ViewControllerAppearance, ContainersTellScreensWhenTheyStartAndStopShowing)
{
    QStringList log;
    auto* home = new Recorder("home", log);
    auto* detail = new Recorder("detail", log);
    auto* search = new Recorder("search", log);
    auto* navigation = new NavigationController(home);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({navigation, search});
    // Building containers and filling them is not showing: the calls start with the window.
    EXPECT_TRUE(log.isEmpty()) << "nothing shows before the window does";

    Window window(QRectF(0, 0, 320, 480));
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    // Just the top screen of the selected tab is told. The search tab is silent, and detail has
    // not been pushed yet.
    EXPECT_EQ(log, (QStringList{"home willAppear", "home didAppear"}));

    // The steps build on one another and cannot be reordered. In a change of screens both "will"
    // calls come first, the leaving screen's ahead, then both "did" calls in the same order.
    const struct {
        const char* step;
        std::function<void()> action;
        QStringList calls;
    } steps[] = {
        {"push", [&] { navigation->pushViewController(detail, true); },
         {"home willDisappear", "detail willAppear", "home didDisappear", "detail didAppear"}},
        {"other tab", [&] { tabs->setSelectedIndex(1); },
         {"detail willDisappear", "search willAppear", "detail didDisappear", "search didAppear"}},
        {"pop while hidden", [&] { navigation->popViewController(true); }, {}},
        {"back", [&] { tabs->setSelectedIndex(0); },
         {"search willDisappear", "home willAppear", "search didDisappear", "home didAppear"}},
        {"same tab again", [&] { tabs->setSelectedIndex(0); }, {}},
    };
    for (const auto& step : steps) {
        log.clear();
        // The log is cleared just before, so the comparison holds the calls of this step alone.
        step.action();
        EXPECT_EQ(log, step.calls) << step.step;
    }
}

// A screen below the top of a stack presents over the window, as a screen on top does:
// the presented screen shows at once and hears it appears, and its dismissal tells it it
// disappears, so a screen kept for the next time appears again then.
TEST(ViewControllerAppearance, AScreenBelowTheTopOfAStackPresentsOverTheWindow)
{
    QStringList log;
    auto* below = new ViewController;
    auto* top = new ViewController;
    auto* navigation = new NavigationController(below);
    navigation->pushViewController(top, false);
    Window window(QRectF(0, 0, 320, 480));
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    QPointer<Recorder> modal = new Recorder("modal", log);
    // Without this the first dismissal would delete the screen, and the next two passes could not
    // present it.
    modal->setKeptAfterDismissal(true);
    // Going from below to top and back shows that the kept screen takes a new presenter after each
    // dismissal.
    for (ViewController* presenter : {below, top, below}) {
        log.clear();
        presenter->presentViewController(modal);
        // The view of below is out of the window while top covers it, so a modal placed in that
        // view would not be seen. The test stops here on failure because mapTo() needs the window
        // as an ancestor.
        ASSERT_EQ(modal->view()->window(), &window) << "in the window, not in a view out of it";
        EXPECT_TRUE(modal->view()->isVisible());
        // Mapped into window coordinates, so it holds wherever in the window's tree the view was
        // put.
        EXPECT_EQ(QRect(modal->view()->mapTo(&window, QPoint(0, 0)), modal->view()->size()), window.rect());
        EXPECT_EQ(log, (QStringList{"modal willAppear", "modal didAppear"}));
        log.clear();
        presenter->dismissViewController();
        EXPECT_EQ(log, (QStringList{"modal willDisappear", "modal didDisappear"}));
    }
    // Dismissing a kept screen does not delete it, so that falls to the test.
    delete modal.data();
}

// A screen sets up what it shows (its bar items, say) when its view loads, and refreshes
// it before each appearance: the load comes first, whoever shows the screen.
class LoadRecorder : public ViewController {
public:
    explicit LoadRecorder(QStringList& log) : m_log(log) {}
    void viewDidLoad() override { m_log << "didLoad"; }
    void viewWillAppear(bool) override { m_log << "willAppear"; }

private:
    QStringList& m_log;
};

TEST(ViewControllerAppearance, AScreenHasLoadedItsViewBeforeItWillAppear)
{
    // One list for the pushed screen and one for the tab, as the two containers show their screens
    // in separate ways.
    QStringList pushed;
    QStringList tab;
    auto* navigation = new NavigationController(new ViewController);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({navigation, new LoadRecorder(tab)});
    Window window(QRectF(0, 0, 320, 480));
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();

    // Navigation is the visible tab, so the push shows its screen at once. The screen in the other
    // tab first shows when it is selected.
    navigation->pushViewController(new LoadRecorder(pushed), false);
    tabs->setSelectedIndex(1);
    // Comparing the whole list also rules out a second load.
    EXPECT_EQ(pushed, (QStringList{"didLoad", "willAppear"}));
    EXPECT_EQ(tab, (QStringList{"didLoad", "willAppear"}));
}

// Has one property that can be written and one that cannot. Q_OBJECT in a source file needs the
// .moc include at the end.
class Product : public ViewController {
    Q_OBJECT
    Q_PROPERTY(int stock READ stock WRITE setStock)
    Q_PROPERTY(QString code READ code)

public:
    int stock() const { return m_stock; }
    void setStock(int stock) { m_stock = stock; }
    // Has no WRITE accessor, so setting it by key has to fail although the name is known.
    QString code() const { return QStringLiteral("B-1"); }

    int m_stock = 0;
};

class Lenient : public Product {
    Q_OBJECT

public:
    // Takes in a key that names no property. Returning true accepts it, so nothing is logged; the
    // value is kept for the test to compare.
    bool setValueForUndefinedKey(const QString& key, const QVariant& value) override
    {
        undefined.insert(key, value);
        return true;
    }
    QVariantMap undefined;
};

TEST(ViewControllerValuesByKey, PropertiesAreSetByNameAndOtherKeysAreReported)
{
    QStringList lines;
    const platform::log::Sink previous = platform::log::setSink([&](const QString& line) { lines << line; });
    // A shared_ptr runs its deleter even for a null pointer, so the old sink returns on leaving
    // the test, also when an ASSERT leaves early. Declared after lines, it is destroyed first,
    // before the list the sink writes to.
    const std::shared_ptr<void> restoreSink(nullptr, [&](void*) { platform::log::setSink(previous); });

    Product product;
    EXPECT_TRUE(product.setValueForKey("stock", 7));
    // Product declares no title of its own; the key reaches an inherited property whose setter
    // passes the text on to the tab bar item.
    EXPECT_TRUE(product.setValueForKey("title", QStringLiteral("Roman")));
    EXPECT_EQ(product.stock(), 7);
    EXPECT_EQ(product.tabBarItem()->title(), "Roman") << "the setter runs, not just the field";
    EXPECT_EQ(product.valueForKey("code").toString(), "B-1");
    EXPECT_TRUE(lines.isEmpty());

    EXPECT_FALSE(product.setValueForKey("code", "X")) << "read-only";
    EXPECT_FALSE(product.setValueForKey("price", 9));
    EXPECT_FALSE(product.valueForKey("price").isValid());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith("ERROR: ")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains("Product is not key value coding-compliant for the key price"))
        << lines.at(1).toStdString();
    // QObject::setProperty() adds a dynamic property for a name it does not know. An unknown key
    // must not end up there, or the typo would look like a success.
    EXPECT_FALSE(product.property("price").isValid()) << "no dynamic property made up";

    Lenient lenient;
    // Splits by key: stock has a property and goes to its setter, kategorie has none and reaches
    // the override.
    lenient.setValuesForKeysWithDictionary({{"stock", 3}, {"kategorie", "Krimi"}});
    EXPECT_EQ(lenient.stock(), 3);
    EXPECT_EQ(lenient.undefined, (QVariantMap{{"kategorie", "Krimi"}}));
    // Still the three lines from product, since the override accepted the key.
    EXPECT_EQ(lines.size(), 3) << "the override decides what an undefined key means";
}

} // namespace

#include "ViewControllerTest.moc"
