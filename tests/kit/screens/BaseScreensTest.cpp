/*
 * Puts the plain, table and collection base screens into real windows and checks their hooks,
 * insets and layout, along with the keys a navigation container accepts. Small subclasses record
 * the hook calls or count passes, and TabWindow shows a screen in a navigation stack inside a tab,
 * whose bar accounts for the 49 in the expected bottom insets. An alert that is pushed or removed
 * changes the insets only in a later turn of the main queue, so those tests wait or drain events
 * before they read. Where a test needs the theme or a temporary home, it declares them before its
 * screens so that they outlive them.
 */
#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "MZRBaseCollectionViewController.h"
#include "MZRBaseTableViewController.h"
#include "MZRBaseViewController.h"
#include "MZRFloatingAlertLayout.h"
#include "MZRNavigationController.h"

#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::Application;
using platform::ui::NavigationController;
using platform::ui::TabBarController;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;

// Table and collection screens of a tablet, by their class names.
class MZRSampleTableViewController_iPad : public MZRBaseTableViewController {
    Q_OBJECT
};

// Q_OBJECT gives the class its own name in the meta-object. Without it metaObject()->className()
// would report the nearest base class that has the macro, and the tablet ending would be lost.
class MZRSampleCollectionViewController_iPad : public MZRBaseCollectionViewController {
    Q_OBJECT
};

namespace {

using testsupport::IdiomScope;

// Notes every text size it hears of and every inset proposal it takes.
class ListeningScreen : public MZRBaseViewController, public MZRContentInsetsHook {
    Q_OBJECT

public:
    ListeningScreen()
    {
        // Set up before the appearance entry is read: an absent entry must leave it.
        ViewController::tabBarItem()->setImage(platform::ui::Image(QImage(4, 4, QImage::Format_ARGB32)));
    }
    // Repeated values are noted as well, so the length of the list is the number of calls.
    void contentSizeDidChangeToSizeCategory(const QString& category) override { categories << category; }
    // Only notes the proposal and applies nothing, so the test sees the raw values in the order
    // they came.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override { proposals << insets; }

    // A plain member and not a Q_PROPERTY; the test of refused keys at the end depends on that.
    QStringList categories;
    QList<QMarginsF> proposals;
};

// Counts its layout passes.
class CountingTableScreen : public MZRBaseTableViewController {
public:
    int layoutPasses = 0;

protected:
    void viewDidLayoutSubviews() override
    {
        // The base class runs first, so its own work in the pass still happens and the count
        // covers complete passes.
        MZRBaseTableViewController::viewDidLayoutSubviews();
        ++layoutPasses;
    }
};

// Three rows of plain cells.
class RowsTableScreen : public MZRBaseTableViewController {
public:
    qsizetype numberOfRowsInSection(platform::ui::TableView&, qsizetype) override { return 3; }
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath&) override
    {
        platform::ui::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        // There is no cell to reuse at first, so one is made under the same identifier, which lets
        // a later dequeue find it.
        return cell ? cell : new platform::ui::TableViewCell(platform::ui::TableViewCell::Style::Default, QStringLiteral("row"));
    }
};

class CountingReloads : public MZRBaseCollectionViewControllerDelegate {
public:
    void collectionViewControllerDidReloadData(MZRBaseCollectionViewController&) override { ++reloads; }
    int reloads = 0;
};

GVKFloatingAlert alertNamed(const QString& identifier)
{
    // The identifier is what the alert is later removed by; title and message give it some height.
    GVKFloatingAlert alert(identifier);
    alert.setTitle(QStringLiteral("Keine Verbindung"));
    alert.setMessage(QStringLiteral("Bitte später noch einmal versuchen."));
    return alert;
}

// A window showing one screen in a navigation stack inside a tab (tab bar 49 high).
struct TabWindow {
    explicit TabWindow(ViewController* screen)
    {
        auto* tabs = new TabBarController;
        // The screen passes to the controllers here. Tests that go on using it hold it in a
        // QPointer, which turns null should the screen be deleted.
        tabs->setViewControllers({new NavigationController(screen)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // Showing the window brings the appearance calls, the pass sets the frames, and draining
        // afterwards runs what either of them put on the queue.
        window.layoutIfNeeded();
        testsupport::drainEvents();
    }
    Window window;
};

TEST(BaseScreens, TableAndCollectionScreensKeepTheTabletMarkInTheirIdentifier)
{
    InstalledTheme theme;
    MZRSampleTableViewController_iPad table;
    MZRSampleCollectionViewController_iPad collection;
    EXPECT_EQ(table.viewControllerIdentifier(), QStringLiteral("MZRSampleTableViewController_iPad"));
    EXPECT_EQ(collection.viewControllerIdentifier(), QStringLiteral("MZRSampleCollectionViewController_iPad"));
}

TEST(BaseScreens, TheTextSizeHookRunsOnLoadAndOnEveryChangeEvenBeforeTheView)
{
    testsupport::TemporaryHome home;
    const QString initial = Application::preferredContentSizeCategory();
    // The expected counts below need a known starting value. The setting belongs to the whole
    // application, so the test also ends by putting it back.
    EXPECT_EQ(initial, QStringLiteral("UICTContentSizeCategoryL"));
    auto screen = std::make_unique<ListeningScreen>();

    Application::setPreferredContentSizeCategory(QStringLiteral("UICTContentSizeCategoryXL"));
    EXPECT_FALSE(screen->isViewLoaded());
    // The view is not loaded yet, so the screen must already be listening from its construction
    // on.
    EXPECT_EQ(screen->categories, QStringList{QStringLiteral("UICTContentSizeCategoryXL")});

    screen->view();
    // Loading the view calls the hook once more, even though the value is the one it has already
    // heard.
    EXPECT_EQ(screen->categories.size(), 2);
    EXPECT_EQ(screen->categories.last(), QStringLiteral("UICTContentSizeCategoryXL")) << "the current one on load";

    Application::setPreferredContentSizeCategory(QStringLiteral("UICTContentSizeCategoryXL"));
    EXPECT_EQ(screen->categories.size(), 2) << "no change, no notice";
    Application::setPreferredContentSizeCategory(initial);
    EXPECT_EQ(screen->categories.size(), 3);
    EXPECT_EQ(screen->categories.last(), initial);

    // A screen that is gone hears nothing (and nothing crashes).
    screen.reset();
    // Posted by hand, because setting the size to its present value sends no notice and so would
    // prove nothing about the screen that is gone.
    platform::NotificationCenter::defaultCenter().post(Application::kContentSizeCategoryDidChangeNotification, nullptr,
                                                       {{Application::kContentSizeCategoryNewValueKey, initial}});
}

TEST(BaseScreens, AScreenWithoutAppearanceEntryHasAnEmptyTitleAndKeepsItsTabImage)
{
    testsupport::TemporaryHome home;
    ListeningScreen screen;
    EXPECT_TRUE(screen.title().isEmpty());
    EXPECT_TRUE(screen.tabBarItem()->title().isEmpty());
    // The image set in the constructor is still there after title and tab bar item were read
    // through the screen's own accessors.
    EXPECT_FALSE(screen.tabBarItem()->image().isNull());
}

TEST(BaseScreens, PlainScreensTakeTheirInsetsBeforeAppearingAndAfterATurn)
{
    testsupport::TemporaryHome home;
    QPointer<ListeningScreen> screen = new ListeningScreen;
    TabWindow shown(screen);
    // One proposal by the time the screen shows, even though the window was laid out and its
    // events were drained.
    ASSERT_EQ(screen->proposals.size(), 1);
    // QMarginsF takes left, top, right, bottom, so the 49 of the tab bar is the bottom inset.
    EXPECT_EQ(screen->proposals.first(), QMarginsF(0, 0, 0, 49));

    screen->proposals.clear();
    // Swapping width and height stands for turning the device. The list was cleared before, so it
    // holds only what the turn causes.
    shown.window.setFrame(QRectF(QPointF(), shown.window.frame().size().transposed()));
    shown.window.layoutIfNeeded();
    EXPECT_EQ(screen->proposals, QList<QMarginsF>{QMarginsF(0, 0, 0, 49)}) << "once, alongside the new layout";
}

TEST(BaseScreens, TheFloatingAlertsAreaSpansItsParentFromTheTop)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    for (const bool alignBottomEdges : {true, false}) {
        SCOPED_TRACE(alignBottomEdges);
        ListeningScreen screen;
        // The parent starts at y 100, so a frame measured from the screen instead of the parent
        // would show up as a wrong top left corner.
        View* parent = new View(QRectF(0, 100, 320, 400));
        screen.view()->addSubview(parent);
        GVKFloatingAlertsViewController* alerts = screen.setupFloatingAlertsWithParentView(parent, alignBottomEdges);
        ASSERT_TRUE(alerts);
        EXPECT_EQ(alerts->parentViewController(), &screen);
        EXPECT_EQ(alerts->view()->superview(), parent);
        // value() gives an empty pointer when there is no layout for a key, and the cast of that
        // fails the check as well.
        EXPECT_TRUE(std::dynamic_pointer_cast<MZRFloatingAlertLayout>(alerts->alertLayouts().value(0)));
        EXPECT_TRUE(std::dynamic_pointer_cast<MZRFloatingAlertLayout>(alerts->alertLayouts().value(1)));

        alerts->pushFloatingAlert(alertNamed(QStringLiteral("offline")));
        // The parent is widened after the area was set up, from 320 to 500, so the area has to
        // follow it and cannot keep its first width.
        parent->setFrame(QRectF(0, 100, 500, 400));
        parent->layoutIfNeeded();
        const QRectF frame = alerts->view()->frame();
        EXPECT_EQ(frame.topLeft(), QPointF(0, 0));
        EXPECT_EQ(frame.width(), 500);
        if (alignBottomEdges) {
            // With the bottom edges aligned the area fills the parent's 400; otherwise its height
            // comes from the one alert in it.
            EXPECT_EQ(frame.height(), 400);
        } else {
            EXPECT_GT(frame.height(), 20);
            EXPECT_LT(frame.height(), 400) << "as high as its alerts";
        }
    }
}

TEST(BaseScreens, TableInsetsAddTheOffsetsAndTheTabBar)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    QPointer<MZRBaseTableViewController> screen = new RowsTableScreen;
    // Top 10 and bottom 20. The tab bar adds 49 at the bottom, which gives the 69 expected below.
    screen->setInsetOffsets(QMarginsF(0, 10, 0, 20));
    TabWindow shown(screen);
    platform::ui::TableView* table = screen->tableView();
    ASSERT_TRUE(testsupport::runUntil([&] { return table->contentInset() == QMarginsF(0, 10, 0, 69); }))
        << table->contentInset().top() << " " << table->contentInset().bottom();
    EXPECT_EQ(table->scrollIndicatorInsets(), QMarginsF(0, 10, 0, 69));
    EXPECT_EQ(screen->topBarHeight(), 0) << "in a tab, not presented";
    // Without an alert the strip has no height, so the top inset is the offset of 10 alone.
    EXPECT_EQ(screen->floatingAlertsViewController()->view()->frame().height(), 0);

    // Rows show edge to edge on a clear background.
    const QList<platform::ui::TableViewCell*> cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 3);
    // The row cells are plain ones, so the clear background and the missing insets come from the
    // base screen and not from this test.
    for (const platform::ui::TableViewCell* cell : cells) {
        EXPECT_EQ(cell->separatorInset(), QMarginsF());
        EXPECT_EQ(cell->layoutMargins(), QMarginsF());
        EXPECT_EQ(cell->backgroundColor(), platform::ui::Color::clearColor());
        EXPECT_EQ(cell->contentView()->backgroundColor(), platform::ui::Color::clearColor());
    }
}

TEST(BaseScreens, AnAlertMovesTheContentOnlyAfterTheCurrentMainQueueTurn)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    QPointer<MZRBaseTableViewController> table = new MZRBaseTableViewController;
    QPointer<MZRBaseCollectionViewController> collection = new MZRBaseCollectionViewController;
    TabWindow tableShown(table);
    TabWindow collectionShown(collection);
    struct Screen {
        const char* name;
        GVKFloatingAlertsViewController* alerts;
        platform::ui::ScrollView* scrollView;
    };
    for (const Screen& s : {Screen{"table", table->floatingAlertsViewController(), table->tableView()},
                            Screen{"collection", collection->floatingAlertsViewController(), collection->collectionView()}}) {
        SCOPED_TRACE(s.name);
        // A precondition: with a top inset left from elsewhere, the wait for a value above 0 would
        // end too early.
        ASSERT_EQ(s.scrollView->contentInset().top(), 0);
        View* strip = s.alerts->view();

        s.alerts->pushFloatingAlert(alertNamed(QStringLiteral("offline")));
        // Read directly after the push with no events run in between, so this shows that the
        // change is put off and not made in the call.
        EXPECT_EQ(s.scrollView->contentInset().top(), 0) << "not in the turn of the push";
        ASSERT_TRUE(testsupport::runUntil([&] { return s.scrollView->contentInset().top() > 0; }));
        // The wait ends at the first value above 0; draining lets strip and inset settle before
        // the height is taken as the measure for the rest.
        testsupport::drainEvents();
        const double height = strip->frame().height();
        EXPECT_GT(height, 20);
        EXPECT_EQ(s.scrollView->contentInset().top(), height);
        EXPECT_EQ(s.scrollView->contentInset().bottom(), 49);
        // The strip lies inside the scrolled content but above its start, from -height to 0, and
        // the top inset makes the room in which it can be seen.
        EXPECT_EQ(strip->frame(), QRectF(0, -height, s.scrollView->bounds().width(), height)) << "right above the content";
        EXPECT_EQ(s.scrollView->contentOffset().y(), -height) << "resting at the top, the strip shows";

        s.alerts->removeFloatingAlertWithIdentifier(QStringLiteral("offline"));
        // Removal is put off in the same way: the old inset still stands until the queue has had
        // its turn.
        EXPECT_EQ(s.scrollView->contentInset().top(), height);
        ASSERT_TRUE(testsupport::runUntil([&] { return s.scrollView->contentInset().top() == 0; }));
    }
}

TEST(BaseScreens, EqualInsetsCauseNoFurtherLayoutPass)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    QPointer<CountingTableScreen> screen = new CountingTableScreen;
    screen->setInsetOffsets(QMarginsF(0, 10, 0, 20));
    TabWindow shown(screen);
    // The alert makes the insets change once more after the first layout, so the count is taken
    // after a real change and not on an idle screen.
    screen->floatingAlertsViewController()->pushFloatingAlert(alertNamed(QStringLiteral("offline")));
    ASSERT_TRUE(testsupport::runUntil([&] { return screen->tableView()->contentInset().top() > 10; }));
    testsupport::drainEvents();
    // A second round, because work done in the first may queue more.
    testsupport::drainEvents();

    const int passes = screen->layoutPasses;
    EXPECT_GT(passes, 0);
    testsupport::drainEvents();
    testsupport::drainEvents();
    // Layout sets the insets and a changed inset asks for layout. If equal values asked for it
    // too, the passes would never stop and this count would go on rising.
    EXPECT_EQ(screen->layoutPasses, passes);
    EXPECT_FALSE(screen->tableView()->needsLayout());

    // Setting the present values again must leave the table unmarked, which is what ends that
    // circle.
    screen->tableView()->setContentInset(screen->tableView()->contentInset());
    screen->tableView()->setScrollIndicatorInsets(screen->tableView()->scrollIndicatorInsets());
    EXPECT_FALSE(screen->tableView()->needsLayout());
}

TEST(BaseScreens, TheTopBarsCountOnlyForPresentedScreensUnderATranslucentBar)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    using Style = ViewController::ModalPresentationStyle;
    struct Case {
        const char* name;
        Device::Idiom idiom;
        bool collection;
        bool presented;
        bool translucent;
        Style style;
        // A table needs a presented screen and a translucent bar to get 44. A collection needs the
        // same, but on the tablet it also gets 0 when shown full screen or over full screen, so
        // only the form sheet gives 44 there.
        double topBarHeight;
    };
    const Case cases[] = {
        {"table in a tab", Device::Idiom::Phone, false, false, true, Style::FullScreen, 0},
        {"table presented, translucent", Device::Idiom::Phone, false, true, true, Style::FullScreen, 44},
        {"table presented, opaque", Device::Idiom::Phone, false, true, false, Style::FullScreen, 0},
        {"table presented on the tablet", Device::Idiom::Pad, false, true, true, Style::FullScreen, 44},
        {"collection presented on the phone", Device::Idiom::Phone, true, true, true, Style::FullScreen, 44},
        {"collection in a form sheet on the tablet", Device::Idiom::Pad, true, true, true, Style::FormSheet, 44},
        {"collection full screen on the tablet", Device::Idiom::Pad, true, true, true, Style::FullScreen, 0},
        {"collection over full screen on the tablet", Device::Idiom::Pad, true, true, true, Style::OverFullScreen, 0},
        {"collection in a form sheet, opaque", Device::Idiom::Pad, true, true, false, Style::FormSheet, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is made and lasting to the end of the turn, so construction,
        // presentation and the reading all happen on the same kind of device.
        IdiomScope idiom(c.idiom);
        // Both arms are cast because the two classes are different types, and the conditional
        // needs one common type for its result.
        ViewController* screen = c.collection ? static_cast<ViewController*>(new MZRBaseCollectionViewController)
                                              : static_cast<ViewController*>(new MZRBaseTableViewController);
        auto* navigation = new NavigationController(screen);
        navigation->navigationBar()->setTranslucent(c.translucent);
        navigation->setModalPresentationStyle(c.style);
        auto* root = new ViewController;
        Window window;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        if (c.presented) {
            root->presentViewController(navigation);
        } else {
            auto* tabs = new TabBarController;
            tabs->setViewControllers({navigation});
            // The tab bar takes the place of the empty root, which is needed only as a presenter.
            window.setRootViewController(tabs);
        }
        window.layoutIfNeeded();

        // The height is not read through ViewController, so the same flag that chose the class
        // picks the cast back to it.
        const double height = c.collection ? static_cast<MZRBaseCollectionViewController*>(screen)->topBarHeight()
                                           : static_cast<MZRBaseTableViewController*>(screen)->topBarHeight();
        EXPECT_EQ(height, c.topBarHeight);
        // A translucent bar lies over the screen, an opaque one above it.
        EXPECT_EQ(screen->view()->frame().y(), c.translucent ? 0 : NavigationController::kNavigationBarHeight);
    }
}

TEST(BaseScreens, ACollectionScreenLoadsWhatIsMissingBeforeEveryAppearance)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    CountingReloads delegate;
    QPointer<MZRBaseCollectionViewController> screen = new MZRBaseCollectionViewController;
    // Set before the window shows anything, as the first reload happens with the first appearance
    // and would otherwise go uncounted.
    screen->setControllerDelegate(&delegate);
    auto* navigation = new NavigationController(screen);
    Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    EXPECT_EQ(delegate.reloads, 1);
    // Pushing a screen on top and popping it again makes the collection appear a second time.
    // Without animation both are done when the calls return.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    EXPECT_EQ(delegate.reloads, 2);
}

TEST(TabContainer, KeysThatNoScreenDeclaresAreRefusedOnTheContainerAndItsRoot)
{
    testsupport::TemporaryHome home;
    auto* root = new ListeningScreen;
    root->setObjectName(QStringLiteral("root"));
    MZRNavigationController container(root);
    // The same refusals are expected from both, so the container must not accept a key on its
    // root's behalf that the root itself would refuse.
    for (ViewController* target : {static_cast<ViewController*>(&container), static_cast<ViewController*>(root)}) {
        SCOPED_TRACE(target->metaObject()->className());
        EXPECT_FALSE(target->setValueForKey(QStringLiteral("objectName"), QStringLiteral("taken"))) << "QObject's own";
        EXPECT_FALSE(target->setValueForKey(QStringLiteral("categories"), QStringLiteral("x"))) << "a member, no property";
        EXPECT_FALSE(target->valueForKey(QStringLiteral("objectName")).isValid());
    }
    EXPECT_EQ(root->objectName(), QStringLiteral("root"));
    // QObject::setProperty() adds a dynamic property when the name is unknown, and reading it back
    // would then give a valid value. An invalid one shows that this did not happen.
    EXPECT_FALSE(root->property("categories").isValid()) << "no property was made up";
    // A key that is accepted, so the refusals above do not come from a container that turns
    // everything down.
    EXPECT_TRUE(container.setValueForKey(QStringLiteral("title"), QStringLiteral("Suche"))) << "the container's own";
    EXPECT_EQ(container.title(), QStringLiteral("Suche"));
}

} // namespace

#include "BaseScreensTest.moc"
