/*
 * Checks that a new window size reaches the view controllers on screen, and that a turn takes
 * place only when the deciding controller allows it. Probe controllers and their views write
 * layouts, sizes and transition steps to a shared log, which the tests compare as a sequence.
 * Windows are resized by frame, by a widget resize or by rotate(). Orientation and idiom belong to
 * the device as a whole, so the tests that change them put them back for whatever runs next.
 */
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/NavigationController.h"
#include "ui/PopoverPresentationController.h"
#include "ui/PresentationContainerView.h"
#include "ui/TabBarController.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::Device;

namespace {

// Writes a line to the log for each layout pass. The log is only pointed to, so it has to outlive
// the view.
class ProbeView : public View {
public:
    ProbeView(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}
    void layoutSubviews() override { m_log->append(QStringLiteral("layout ") + m_name); }

private:
    QString m_name;
    QStringList* m_log;
};

// Writes down the sizes it is told of, and when its layout and its steps run.
class Probe : public ViewController {
public:
    Probe(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}
    void viewWillTransitionToSize(const QSizeF& size, TransitionCoordinator& coordinator) override
    {
        // The base class goes first because it passes the news on to a presented screen. That
        // screen thereby adds its steps ahead of this one's, which is the order the tests expect.
        ViewController::viewWillTransitionToSize(size, coordinator);
        sizes.append(size);
        // The width is read when the step runs, not when it is added, so the logged number shows
        // whether the view already had its new size by then.
        coordinator.animateAlongsideTransition(
            [this] { m_log->append(QStringLiteral("alongside %1 %2").arg(m_name).arg(view()->bounds().width())); },
            [this] { m_log->append(QStringLiteral("completion ") + m_name); });
    }
    QList<QSizeF> sizes;
    // The width of the view each time the screen hears it will appear.
    QList<double> appearingWidths;

protected:
    // The probe's own view is put in place of the standard one, so its layouts reach the same log
    // as the steps.
    void loadView() override { setView(new ProbeView(m_name, m_log)); }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        appearingWidths.append(view()->bounds().width());
    }

private:
    QString m_name;
    QStringList* m_log;
};

// Sets up a window of 320 x 480 with two tabs. The first is a stack in which "top" covers
// "hidden", the second is "other" and is not selected, so just one of the three probes is on
// screen.
class SizeTransition : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* navigation = new NavigationController(hidden);
        navigation->pushViewController(top, false);
        tabs->setViewControllers({navigation, otherTab});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        // Drops the layouts of the first showing, so a test finds only what it caused itself.
        log.clear();
    }

    // Members are destroyed in reverse order: the window goes first and the log last, so whatever
    // the probes write on their way out still has a place to go.
    QStringList log;
    QPointer<Probe> hidden = new Probe(QStringLiteral("hidden"), &log);
    QPointer<Probe> top = new Probe(QStringLiteral("top"), &log);
    QPointer<Probe> otherTab = new Probe(QStringLiteral("other"), &log);
    QPointer<TabBarController> tabs = new TabBarController;
    Window window{QRectF(0, 0, 320, 480)};
};

TEST_F(SizeTransition, ShownScreensHearOfTheNewSizeOnceAndTheirStepsRunAfterTheNewLayout)
{
    QPointer<Probe> presented = new Probe(QStringLiteral("presented"), &log);
    top->presentViewController(presented);
    window.layoutIfNeeded();
    // Presenting lays out views as well; those lines must not count among the six expected below.
    log.clear();

    window.setFrame(QRectF(0, 0, 480, 320));
    window.layoutIfNeeded();
    // A second pass with nothing changed must neither lay out the probes again nor repeat their
    // steps.
    window.layoutIfNeeded();

    // A single entry for each shown screen: hearing of the same size twice would fail as well.
    const QList<QSizeF> once{QSizeF(480, 320)};
    EXPECT_EQ(top->sizes, once);
    EXPECT_EQ(presented->sizes, once);
    EXPECT_TRUE(hidden->sizes.isEmpty()) << "covered by the top of its stack";
    EXPECT_TRUE(otherTab->sizes.isEmpty()) << "in a tab not selected";

    // Layouts of both shown screens come first, in whatever order the views take.
    ASSERT_EQ(log.size(), 6) << log.join(" | ").toStdString();
    // Two layouts, two steps and two completions make the six lines. Each layout is counted within
    // the first two, which leaves their order open but still catches one view laid out twice.
    EXPECT_EQ(QStringList(log.mid(0, 2)).count(QStringLiteral("layout top")), 1);
    EXPECT_EQ(QStringList(log.mid(0, 2)).count(QStringLiteral("layout presented")), 1);
    // The presented screen hears of it inside its presenter's call, before the presenter adds its steps.
    EXPECT_EQ(log.mid(2), (QStringList{"alongside presented 480", "alongside top 480", "completion presented",
                                       "completion top"}));
}

TEST_F(SizeTransition, AScreenAwayWhileTheWindowTurnedHasItsNewSizeBeforeItHearsItWillAppear)
{
    // Both have been shown once, so their views are laid out for the upright window.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    // The pop brings "hidden" to the front once and the push covers it again, so it has been on
    // screen at the old width before the window changes.
    navigation->popViewController(false);
    navigation->pushViewController(top, false);
    window.layoutIfNeeded();
    // The showings above were recorded at the old width. Without them, the lists compared below
    // hold exactly the one showing after the turn.
    hidden->appearingWidths.clear();
    otherTab->appearingWidths.clear();

    window.setFrame(QRectF(0, 0, 480, 320));
    window.layoutIfNeeded();

    // No layout of the window is asked for between this switch and the check: the width has to be
    // right by the time viewWillAppear() runs.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(otherTab->appearingWidths, QList<double>{480}) << "in a tab not selected";
    tabs->setSelectedIndex(0);
    navigation->popViewController(false);
    EXPECT_EQ(hidden->appearingWidths, QList<double>{480}) << "covered by the top of its stack";
}

TEST_F(SizeTransition, AWindowResizedByTheDesktopTellsItsScreensToo)
{
    // The widget is resized in points times the device's scale, while the screens hear points. At
    // a scale of 2, for instance, 800 x 1200 is asked for and 400 x 600 is told.
    window.resize(QSize(400, 600) * platform::Device::scale());
    // The size may reach the screens only once events have run, so the test waits for it instead
    // of checking at once.
    ASSERT_TRUE(testsupport::runUntil([&] { return !top->sizes.isEmpty(); }));
    EXPECT_EQ(top->sizes, QList<QSizeF>{QSizeF(400, 600)});
    // Only the last two lines are compared, as the number of layouts before them is left open
    // here.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"alongside top 400", "completion top"}));
}

TEST_F(SizeTransition, TheWindowTurnsOnlyWhenItsRootAgrees)
{
    struct Case {
        bool autorotates;
        int supported;
        bool turns;
    };
    // Both answers have to agree. The second case refuses through shouldAutorotate() although its
    // mask allows all, and the third is willing but supports portrait alone.
    const Case cases[] = {
        {true, ViewController::InterfaceOrientationMaskAll, true},
        {false, ViewController::InterfaceOrientationMaskAll, false},
        {true, ViewController::InterfaceOrientationMaskPortrait, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supported);
        // Answers from plain fields, so one class serves all cases. The fields are set before the
        // window gets its root, and so before it can ask.
        class Root : public Probe {
        public:
            using Probe::Probe;
            bool shouldAutorotate() const override { return autorotates; }
            int supportedInterfaceOrientations() const override { return supported; }
            bool autorotates = true;
            int supported = 0;
        };
        // Declared before the window, so it outlives the views that write to it.
        QStringList rootLog;
        auto* root = new Root(QStringLiteral("root"), &rootLog);
        root->autorotates = c.autorotates;
        root->supported = c.supported;
        Window turning(QRectF(0, 0, 320, 480));
        turning.setRootViewController(root);
        turning.makeKeyAndVisible();
        turning.layoutIfNeeded();
        // The orientation is shared by the whole process. Starting from portrait gives each case
        // the same turn to make, whatever the one before it left behind.
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);

        // The return value, the device, the window's frame and the sizes told must agree: either
        // all show a turn to 480 x 320 or none does. A refused turn tells the root nothing.
        EXPECT_EQ(turning.rotate(), c.turns);
        turning.layoutIfNeeded();
        EXPECT_EQ(platform::Device::isLandscape(), c.turns);
        EXPECT_EQ(turning.frame().size(), c.turns ? QSizeF(480, 320) : QSizeF(320, 480));
        EXPECT_EQ(root->sizes, c.turns ? QList<QSizeF>{QSizeF(480, 320)} : QList<QSizeF>());
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
    }
}

TEST(Turning, AStackPresentedFullScreenDecidesAndNavigationStacksStayUprightOnThePhone)
{
    struct Case {
        platform::Device::Idiom idiom;
        ViewController::ModalPresentationStyle style;
        bool turns;
    };
    using Style = ViewController::ModalPresentationStyle;
    const Case cases[] = {
        {platform::Device::Idiom::Phone, Style::FullScreen, false},
        // On the phone a sheet is full screen too.
        {platform::Device::Idiom::Phone, Style::FormSheet, false},
        {platform::Device::Idiom::Pad, Style::FullScreen, true},
        {platform::Device::Idiom::Pad, Style::FormSheet, true},
    };
    // The idiom is shared too; it is remembered here and put back after the last case.
    const platform::Device::Idiom previousIdiom = platform::Device::idiom();
    for (const Case& c : cases) {
        // Puts idiom and style into one number, the idiom in the tens, so a failure shows which
        // case it belongs to.
        SCOPED_TRACE(int(c.idiom) * 10 + int(c.style));
        platform::Device::setIdiom(c.idiom);
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
        QStringList log;
        auto* root = new Probe(QStringLiteral("root"), &log);
        Window turning(QRectF(QPointF(), platform::Device::screenSize()));
        turning.setRootViewController(root);
        turning.makeKeyAndVisible();
        // A stack's own answer depends on the idiom, even without a root screen: portrait alone on
        // the phone, all orientations on the pad. The cases below rest on this.
        EXPECT_EQ(NavigationController(nullptr).supportedInterfaceOrientations(),
                  c.idiom == platform::Device::Idiom::Pad ? ViewController::InterfaceOrientationMaskAll
                                                          : ViewController::InterfaceOrientationMaskPortrait);

        auto* sheet = new NavigationController(new ViewController);
        sheet->setModalPresentationStyle(c.style);
        root->presentViewController(sheet);
        // The root would agree in each case, so a refusal on the phone can only come from the
        // stack presented over it.
        EXPECT_EQ(turning.rotate(), c.turns);
        EXPECT_EQ(platform::Device::isLandscape(), c.turns);

        // Without the stack the root decides again.
        root->dismissViewController();
        // A pad case has left the device in landscape, so it is set upright again before the next
        // turn is asked for.
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
        // This time the turn succeeds on the phone as well, which shows that the dismissed stack
        // has no more say.
        EXPECT_TRUE(turning.rotate());
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
    }
    platform::Device::setIdiom(previousIdiom);
}

} // namespace

// Moves its button in its step alongside a turn, as a list scrolled to keep its article does.
class MovingAnchor : public ViewController {
public:
    View* button = nullptr;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        // At x 600 the button fits the width of 1024 before the turn. The step moves it to (100,
        // 500), well away, so a popover still placed by the old anchor would be noticed.
        button = new View(QRectF(600, 100, 44, 30));
        view()->addSubview(button);
    }
    void viewWillTransitionToSize(const QSizeF& size, TransitionCoordinator& coordinator) override
    {
        ViewController::viewWillTransitionToSize(size, coordinator);
        coordinator.animateAlongsideTransition([this] { button->setFrame(QRectF(100, 500, 44, 30)); });
    }
};

// The popover is placed again after the turn's steps: its arrow points at where its anchor went.
TEST(SizeTransitionOfAPopover, APopoverFollowsAnAnchorMovedAlongsideTheTurn)
{
    const Device::Idiom idiom = Device::idiom();
    Device::setIdiom(Device::Idiom::Pad);
    {
        // The window lives in a block of its own, so it is gone before the idiom is put back.
        Window window(QRectF(0, 0, 1024, 768));
        auto* screen = new MovingAnchor;
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        auto* popover = new ViewController;
        popover->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
        popover->setPreferredContentSize(QSizeF(200, 200));
        // The button exists only once viewDidLoad() has run. Showing and laying out the window
        // above has loaded the screen, otherwise the source view would be null here.
        popover->popoverPresentationController()->setSourceView(screen->button);
        screen->presentViewController(popover);
        window.layoutIfNeeded();
        // The container was added last by the presentation, so it is the last of the window's
        // subviews.
        auto* container = qobject_cast<PresentationContainerView*>(window.subviews().last());
        ASSERT_TRUE(container);

        window.setFrame(QRectF(0, 0, 768, 1024));
        window.layoutIfNeeded();
        PopoverPresentationController& placing = *popover->popoverPresentationController();
        // The expected frame is worked out afresh from where the button is now and from the new
        // bounds, so no coordinates are fixed here. A popover placed before the button moved would
        // differ from it.
        EXPECT_EQ(container->contentView()->frame(),
                  placing.placePopover(QSizeF(200, 200), placing.anchorRectInView(container), container->bounds()));
    }
    Device::setIdiom(idiom);
}
