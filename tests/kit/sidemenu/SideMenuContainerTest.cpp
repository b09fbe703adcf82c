/*
 * Drives the tablet's side menu container by gestures, button and direct calls, and checks its
 * three states: closed, open over the content, and pinned beside it. The fixture fills a 1024 by
 * 768 window and moves time by hand, so a test can stop in the middle of a slide; settle() lets a
 * slide end and state() turns the view's two flags into one word. The fixture is the container's
 * delegate as well and counts the pinning notices. A separate test at the end checks that content
 * and menu hear the container's appearance calls in a fixed order.
 */
#include "SideMenuFixture.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSideMenuContainerViewControllerDelegate_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "InstalledTheme.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using platform::ui::View;
using platform::ui::ViewController;

namespace {

class Content : public ViewController {
protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(platform::ui::Color::fromWhite(0.85f));
        // At x 300 the label stands clear of the 250 wide panel, so the pictures show it while the
        // panel floats over the content. Once pinned, the content area starts at 250 and takes the
        // label along to the right.
        auto* label = new platform::ui::Label;
        label->setText(QStringLiteral("Content"));
        label->setFrame(QRectF(300, 300, 200, 30));
        view()->addSubview(label);
    }
};

// A container filling a tablet window, on the virtual clock.
class SideMenuContainer : public ::testing::Test, public MZRSideMenuContainerViewControllerDelegate_iPad {
protected:
    SideMenuContainer()
    {
        // A side menu as the pictures should show one.
        sideMenu->setFilters({store.filter("Format", "FORMAT", {{"Taschenbuch", 3, true}, {"E-Book", 2}}),
                              store.filter("Sprache", "SPRACHE", {{"Deutsch", 3}})});
        sideMenu->setSubcategories({"Krimi", "Roman", "Lyrik"});
        sideMenu->setSortOptions({sidemenutest::sortOption("relevance", "Relevanz")});
        sideMenu->m_active = sideMenu->sortOptions().front();
        sideMenu->setTotalNumberOfArticles(10001);
        sideMenu->setSectionExpandedStates({{0, true}, {1, true}});
        container->setDelegate(this);
        container->setContentViewController(content);
        container->setSideMenuViewController(sideMenu);
        window.setRootViewController(container);
        window.makeKeyAndVisible();
        // The gesture and clock helpers work on this view, so it has to be set before a test uses
        // any of them.
        area = container->contentView();
        sideMenu->reloadData();
        // Connected after the children and the window are in place, so the list holds what a test
        // causes and nothing from the set-up.
        QObject::connect(area, &MZRSideMenuContainerView_iPad::optionSliderViewPinnedChanged,
                         [this](bool pinned) { pinnedSignals.append(pinned); });
        area->layoutIfNeeded();
    }
    // The delegate is this fixture, so it is taken out before the fixture goes. Deferred deletions
    // are then run by hand while the members (clock, theme, store) still exist, since members are
    // destroyed after this body.
    ~SideMenuContainer() override
    {
        container->setDelegate(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void sideMenuContainerViewControllerDidChangeSliderPinning(MZRSideMenuContainerViewController_iPad&) override
    {
        ++pinningNotices;
    }

    // The animator's frames come about every 1/60 s; the slide ends on the first one
    // after its 0.3 s.
    void settle()
    {
        // The first step reaches the nominal end of the slide; the further 0.05 s is three frames
        // of 1/60 s, enough for the closing frame to come.
        advance(MZRSideMenuContainerView_iPad::kSlideDuration);
        advance(0.05);
    }
    void advance(double seconds)
    {
        // The order matters: the clock makes frames due, draining the events runs them, and the
        // layout then applies what they changed. With 0 seconds this still runs queued events and
        // the layout.
        home.clock().advance(seconds);
        testsupport::drainEvents();
        area->layoutIfNeeded();
    }
    QString state() const
    {
        // A panel both hidden and pinned should not occur. It gets a word of its own that no
        // expectation uses, so a test that meets it fails with a readable text.
        if (area->isOptionSliderViewPinned())
            return area->isOptionSliderViewHidden() ? "hidden and pinned" : "Pinned";
        return area->isOptionSliderViewHidden() ? "Closed" : "Open";
    }
    // Positive dx goes right. The default start at 500 lies beside the 250 wide panel, while
    // swipe(-80, 200) presses on the panel and lets go at 120.
    void swipe(double dx, double fromX = 500)
    {
        testsupport::pressAndRelease(area, QPointF(fromX, 350), QPointF(fromX + dx, 350));
    }
    // 384 is half the window's height, where the open button is centred, so a tap at the button's
    // x hits it.
    void tapAt(double x) { testsupport::tap(area, QPointF(x, 384)); }
    void snapshot(const QString& name)
    {
        window.layoutIfNeeded();
        testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("side-menu-%1.png").arg(name)));
    }

    // Members are built in this order and destroyed in reverse: clock, idiom and theme are in
    // place before the window and the screens are made.
    testsupport::TemporaryHome home{true};
    testsupport::IdiomScope pad{platform::Device::Idiom::Pad};
    InstalledTheme theme;
    sidemenutest::FilterStore store;
    platform::ui::Window window{QRectF(0, 0, 1024, 768)};
    MZRSideMenuContainerViewController_iPad* container = new MZRSideMenuContainerViewController_iPad;
    Content* content = new Content;
    sidemenutest::TestSideMenu* sideMenu = new sidemenutest::TestSideMenu;
    MZRSideMenuContainerView_iPad* area = nullptr;
    // The delegate's notices and the view's signal are recorded apart, so a test can check that a
    // refused pin shows up in neither.
    int pinningNotices = 0;
    QList<bool> pinnedSignals;
};

TEST_F(SideMenuContainer, EveryStateAnswersEveryRequest)
{
    // The ways from a closed panel to the three starting states. The order is the same as in start
    // and in the columns of after.
    const std::function<void()> reach[] = {
        [] {},
        [this] { area->setOptionSliderViewHidden(false); },
        [this] { container->setSideMenuPinned(true); },
    };
    const QString start[] = {"Closed", "Open", "Pinned"};
    struct Request {
        const char* name;
        std::function<void()> run;
        const char* after[3]; // from Closed, Open, Pinned
    };
    // A pinned panel gives way to nothing but the unpin request: in the third column the last row
    // alone leaves Pinned.
    const Request requests[] = {
        {"right swipe", [this] { swipe(80); }, {"Open", "Open", "Pinned"}},
        {"left swipe", [this] { swipe(-80); }, {"Closed", "Closed", "Pinned"}},
        // Starts on a row of the menu, which takes the press.
        {"left swipe on the panel", [this] { swipe(-80, 200); }, {"Closed", "Closed", "Pinned"}},
        {"tap inside the panel", [this] { tapAt(150); }, {"Closed", "Open", "Pinned"}},
        {"tap beside the panel", [this] { tapAt(600); }, {"Closed", "Closed", "Pinned"}},
        // The button lies under the panel while the panel shows.
        {"open button", [this] { tapAt(area->openOptionSliderButton()->frame().center().x()); }, {"Open", "Open", "Pinned"}},
        {"pin", [this] { container->setSideMenuPinned(true); }, {"Pinned", "Pinned", "Pinned"}},
        {"unpin", [this] { container->setSideMenuPinned(false); }, {"Closed", "Open", "Closed"}},
    };
    for (const Request& request : requests) {
        for (int from = 0; from < 3; ++from) {
            // Back to closed, whatever the last request left. Unpinning may start a slide, and a
            // request during a slide is dropped, so a whole second passes before the panel is
            // hidden; that is well over the 0.3 s a slide takes.
            container->setSideMenuPinned(false);
            // With this flag unpinning ends in Closed, as the table expects. With false the panel
            // would stay open.
            area->setShouldCloseOptionSliderWhenUnpinning(true);
            advance(1);
            area->setOptionSliderViewHidden(true);
            advance(0);
            reach[from]();
            advance(0);
            // An ASSERT, because a result from the wrong starting state would say nothing about
            // the request.
            ASSERT_EQ(state(), start[from]);
            request.run();
            settle();
            EXPECT_EQ(state(), request.after[from]) << request.name << " from " << start[from].toStdString();
        }
    }
}

TEST_F(SideMenuContainer, ARequestDuringASlideIsDroppedAndADisabledPanelIgnoresGestures)
{
    // The second swipe comes 0.1 s into the 0.3 s slide. Had it been carried out or kept for
    // later, the panel would end closed; it ends open.
    swipe(80);
    advance(0.1);
    EXPECT_TRUE(area->isAnimationRunning());
    swipe(-80);
    settle();
    EXPECT_FALSE(area->isAnimationRunning());
    EXPECT_EQ(state(), "Open");

    container->setSliderPanelDisabled(true);
    EXPECT_EQ(state(), "Closed") << "disabling closes a floating panel at once";
    EXPECT_TRUE(area->openOptionSliderButton()->isHidden());
    // The same swipe opened the panel at the start of this test, so staying closed is due to the
    // disabling.
    swipe(80);
    settle();
    EXPECT_EQ(state(), "Closed");

    container->setSliderPanelDisabled(false);
    EXPECT_FALSE(area->openOptionSliderButton()->isHidden());
    container->setSideMenuPinned(true);
    container->setSliderPanelDisabled(true);
    EXPECT_EQ(state(), "Pinned") << "a pinned panel stays";
    EXPECT_TRUE(area->openOptionSliderButton()->isHidden());
}

// Disabled while it slides open (a load failed meanwhile), the panel closes once the slide
// has ended: the content takes touches again.
TEST_F(SideMenuContainer, APanelDisabledWhileItSlidesOpenClosesWhenTheSlideEnds)
{
    swipe(80);
    advance(0.1);
    ASSERT_TRUE(area->isAnimationRunning());
    // The panel cannot close in the middle of a slide, so the close waits for its end. settle()
    // brings the time to 0.45 s, past the 0.3 s slide but too early for a second one to finish, so
    // the waiting close happens without a slide of its own.
    container->setSliderPanelDisabled(true);
    settle();
    EXPECT_FALSE(area->isAnimationRunning());
    EXPECT_EQ(state(), "Closed");
    EXPECT_TRUE(area->contentViewContainer()->isUserInteractionEnabled());
    EXPECT_TRUE(area->openOptionSliderButton()->isHidden());

    // Enabled again before the slide ends: it stays open as the user slid it.
    container->setSliderPanelDisabled(false);
    swipe(80);
    advance(0.1);
    // Disabled and enabled again within the same slide: the setting in force when the slide ends
    // decides, so no close may be left waiting.
    container->setSliderPanelDisabled(true);
    container->setSliderPanelDisabled(false);
    settle();
    EXPECT_EQ(state(), "Open");
}

TEST_F(SideMenuContainer, PanelAndContentTakeTheirPlacesInEachState)
{
    View* panel = area->optionSliderViewContainer();
    View* contentArea = area->contentViewContainer();
    // Closed, the panel is parked one panel width to the left of the area, from -250 to 0, and is
    // hidden as well.
    EXPECT_EQ(panel->frame(), QRectF(-250, 0, 250, 768));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(contentArea->frame(), QRectF(0, 0, 1024, 768));
    const QRectF button = area->openOptionSliderButton()->frame();
    EXPECT_DOUBLE_EQ(button.x(), 0);
    EXPECT_DOUBLE_EQ(button.center().y(), 384);
    EXPECT_DOUBLE_EQ(area->openOptionSliderButton()->alpha(), 1.0);
    EXPECT_EQ(sideMenu->view()->frame(), QRectF(0, 0, 250, 768)) << "the menu fills the panel";
    snapshot("closed");

    swipe(80);
    settle();
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 250, 768));
    EXPECT_EQ(contentArea->frame(), QRectF(0, 0, 1024, 768));
    EXPECT_FALSE(contentArea->isUserInteractionEnabled()) << "a floating panel keeps touches off the content";
    EXPECT_FALSE(area->translucentBackgroundView()->isHidden());
    snapshot("open");

    area->setOptionSliderViewPinned(true);
    // Pinned, the content gives up the panel's width: 1024 - 250 = 774. It no longer lies under
    // the panel, so it takes touches again and the dimming view goes.
    EXPECT_EQ(contentArea->frame(), QRectF(250, 0, 774, 768));
    EXPECT_TRUE(contentArea->isUserInteractionEnabled());
    EXPECT_TRUE(area->translucentBackgroundView()->isHidden());
    snapshot("pinned");

    // Margins run left, top, right, bottom. The panel keeps 768 - 64 = 704 in height, the content
    // 768 - 64 - 49 = 655, and both start at 64.
    area->setOptionSliderViewInset(QMarginsF(0, 64, 0, 0));
    area->setContentViewInset(QMarginsF(0, 64, 0, 49));
    area->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), QRectF(0, 64, 250, 704));
    EXPECT_EQ(contentArea->frame(), QRectF(250, 64, 774, 655));

    for (const double scale : {2.0, 1.0}) {
        testsupport::ScaleScope scaled(scale);
        area->setNeedsLayout();
        area->layoutIfNeeded();
        // The border is one device pixel wide: 1 at scale 1, 0.5 at scale 2, where it starts at
        // 249.5. Its frame is in the panel's coordinates, so it starts at 0 and has the panel's
        // inset height of 704.
        const double width = scale > 1 ? 0.5 : 1.0;
        EXPECT_EQ(area->border()->frame(), QRectF(250 - width, 0, width, 704)) << scale;
        // The last subview is drawn on top. The menu fills the panel and would cover a border
        // placed below it.
        EXPECT_EQ(panel->subviews().last(), area->border());
    }
}

TEST_F(SideMenuContainer, PinningFromClosedIsImmediateAndUnpinningSlidesOut)
{
    // The result tells whether the state changed: asking for the same state again gives false and
    // sends no notice.
    EXPECT_TRUE(container->setSideMenuPinned(true));
    EXPECT_FALSE(area->isAnimationRunning());
    EXPECT_EQ(area->optionSliderViewContainer()->frame().x(), 0);
    EXPECT_EQ(pinningNotices, 1);
    EXPECT_EQ(pinnedSignals, QList<bool>{true});
    EXPECT_FALSE(container->setSideMenuPinned(true));
    EXPECT_EQ(pinningNotices, 1);

    // No time passes before the checks below, so they see the first moment of the slide: the
    // content already has its full width while the panel is still on its way out.
    EXPECT_TRUE(container->setSideMenuPinned(false));
    EXPECT_EQ(pinningNotices, 2);
    EXPECT_EQ(area->contentViewContainer()->frame(), QRectF(0, 0, 1024, 768)) << "the content widens at once";
    EXPECT_TRUE(area->isAnimationRunning());

    // A pin asked for while the panel slides out is refused and not reported.
    EXPECT_FALSE(container->setSideMenuPinned(true));
    EXPECT_EQ(pinningNotices, 2);
    EXPECT_EQ(pinnedSignals, (QList<bool>{true, false}));
    settle();
    EXPECT_EQ(state(), "Closed");
    EXPECT_EQ(area->optionSliderViewContainer()->frame().x(), -250);

    // Set after the slide has ended. Pinning from closed needs no slide, so the unpin can follow
    // at once and is not dropped; with the flag off the panel then stays open.
    area->setShouldCloseOptionSliderWhenUnpinning(false);
    container->setSideMenuPinned(true);
    container->setSideMenuPinned(false);
    settle();
    EXPECT_EQ(state(), "Open");
}

TEST_F(SideMenuContainer, SettingTheSameChildAgainChangesNothing)
{
    // The list is compared with its order, and the parent views are checked too, so a child that
    // was taken out and not fully put back would be noticed.
    const auto children = container->childViewControllers();
    container->setContentViewController(content);
    container->setSideMenuViewController(sideMenu);
    EXPECT_EQ(container->childViewControllers(), children);
    EXPECT_EQ(content->view()->superview(), area->contentViewContainer());
    EXPECT_EQ(sideMenu->view()->superview(), area->optionSliderViewContainer());
}

// A screen that writes down the appearance calls it hears, under its name.
class AppearanceRecorder : public ViewController {
public:
    // The list is held by reference and belongs to the test. Both recorders write into the same
    // one, so it shows the order between content and menu as well as within each.
    AppearanceRecorder(QString name, QStringList& calls) : m_name(std::move(name)), m_calls(calls) {}
    void viewWillAppear(bool) override { m_calls << m_name + QStringLiteral(" will appear"); }
    void viewDidAppear(bool) override { m_calls << m_name + QStringLiteral(" did appear"); }
    void viewWillDisappear(bool) override { m_calls << m_name + QStringLiteral(" will disappear"); }
    void viewDidDisappear(bool) override { m_calls << m_name + QStringLiteral(" did disappear"); }

private:
    QString m_name;
    QStringList& m_calls;
};

// The content and the menu load and refresh when they appear, so both hear each
// appearance and disappearance of the container, as its tab is left and chosen again.
TEST(SideMenuContainerAppearance, ContentAndMenuAppearAndDisappearWithTheContainer)
{
    testsupport::TemporaryHome home;
    testsupport::IdiomScope pad{platform::Device::Idiom::Pad};
    InstalledTheme theme;
    // Declared before the window and so destroyed after it, since the recorders refer to this
    // list.
    QStringList calls;
    auto* container = new MZRSideMenuContainerViewController_iPad;
    container->setContentViewController(new AppearanceRecorder(QStringLiteral("content"), calls));
    container->setSideMenuViewController(new AppearanceRecorder(QStringLiteral("menu"), calls));
    auto* tabs = new platform::ui::TabBarController;
    tabs->setViewControllers({container, new ViewController});
    platform::ui::Window window{QRectF(0, 0, 1024, 768)};
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();

    // Builds the expected order: both "will" calls before both "did" calls, and content before
    // menu within each pair. For an appearance that is content will, menu will, content did, menu
    // did.
    const auto heard = [](const char* will, const char* did) {
        return QStringList{QStringLiteral("content %1").arg(QLatin1String(will)),
                           QStringLiteral("menu %1").arg(QLatin1String(will)),
                           QStringLiteral("content %1").arg(QLatin1String(did)),
                           QStringLiteral("menu %1").arg(QLatin1String(did))};
    };
    EXPECT_EQ(calls, heard("will appear", "did appear"));
    calls.clear();
    // No events are drained here: the calls have to be made by the time the tab selection returns.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(calls, heard("will disappear", "did disappear"));
    calls.clear();
    tabs->setSelectedIndex(0);
    EXPECT_EQ(calls, heard("will appear", "did appear"));
}

} // namespace
