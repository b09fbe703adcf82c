/*
 * Checks the controller that stacks floating alert banners, newest on top, inside a real window.
 * Alerts go in by push and out by pop, by identifier or by a banner's close button, and the view
 * takes its height from the stack on layout. The delegate writes every notice as a line of text,
 * so tests can compare what happened and in which order. Many tests clear those lines after their
 * set-up, so that only the step under test is compared.
 */
#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "MZRAutoLayoutLabel.h"
#include "MZRFloatingAlertLayout.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/PopoverPresentationController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using platform::ui::AlertController;
using platform::ui::Button;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;

namespace {

// All kinds of notice go into one list, which is what makes their order comparable.
class RecordingDelegate : public GVKFloatingAlertsViewControllerDelegate {
public:
    void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                        const std::shared_ptr<GVKFloatingAlertAction>& action) override
    {
        notices << QStringLiteral("will ") + action->title();
    }
    void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                       const std::shared_ptr<GVKFloatingAlertAction>& action) override
    {
        notices << QStringLiteral("did ") + action->title();
    }
    void didCloseFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert* alert) override
    {
        // The alert may be missing here, which is written as "-".
        notices << QStringLiteral("close ") + (alert ? alert->identifier() : QStringLiteral("-"));
    }
    void didAddFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert& alert) override
    {
        notices << QStringLiteral("add ") + alert.identifier();
    }
    void didRemoveFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert* alert) override
    {
        notices << QStringLiteral("remove ") + (alert ? alert->identifier() : QStringLiteral("-"));
    }
    QStringList notices;
};

// A banner of a fixed height, to check the stack's arithmetic.
class FixedHeightBanner : public GVKFloatingAlertView {
public:
    explicit FixedHeightBanner(double height) : m_height(height) {}
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), m_height); }

private:
    double m_height;
};

// Banners take their height from the alert's title, when it is a number.
class FixedHeightController : public GVKFloatingAlertsViewController {
public:
    // Heights for the coming banners, taken from the front, one for each banner loaded; the
    // alert's title plays no part. Once the list is empty the base class's own banners are used.
    // It is mutable because the const loader removes entries from it.
    mutable QList<double> heights;

protected:
    GVKFloatingAlertView* loadFloatingAlertView() const override
    {
        return heights.isEmpty() ? GVKFloatingAlertsViewController::loadFloatingAlertView()
                                 : new FixedHeightBanner(heights.takeFirst());
    }
};

// A phone window whose root screen holds the alerts controller at the top of its view.
class AlertStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<Window>(QRectF(QPointF(), platform::Device::screenSize()));
        m_root = new ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
        controller = new FixedHeightController;
        m_root->addChildViewController(controller);
        // The view starts with no height, since its height is to come from the stack.
        controller->view()->setFrame(QRectF(0, 0, 320, 0));
        m_root->view()->addSubview(controller->view());
        controller->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The window goes while the delegate member still exists, so a late notice would still
        // find it.
        m_window.reset();
        // Objects released with deleteLater() wait for an event loop, and none is running here.
        // This delivers the pending deletions now, so they do not spill into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads the controller's list of alerts, while bannerTitles() reads the banners on screen.
    // Comparing both shows whether the two stay in step.
    QStringList shownIdentifiers() const
    {
        QStringList identifiers;
        for (const GVKFloatingAlert& alert : controller->floatingAlerts())
            identifiers << alert.identifier();
        return identifiers;
    }
    QStringList bannerTitles() const
    {
        QStringList titles;
        for (const GVKFloatingAlertView* banner : controller->floatingAlertViews())
            titles << banner->titleLabel()->text();
        return titles;
    }
    double stackHeight() const
    {
        // The view gets its height during layout, so a height read without this could be out of
        // date.
        controller->view()->layoutIfNeeded();
        return controller->view()->frame().height();
    }

    static GVKFloatingAlert alert(const QString& identifier, const QString& title = {})
    {
        GVKFloatingAlert result(identifier);
        // Only a null title falls back to the identifier. An empty one that is not null stays
        // empty.
        result.setTitle(title.isNull() ? identifier : title);
        return result;
    }

    FixedHeightController* controller = nullptr;
    RecordingDelegate delegate;

private:
    std::unique_ptr<Window> m_window;
    ViewController* m_root = nullptr;
};

} // namespace

TEST_F(AlertStack, NewestOnTopAndOneAlertPerIdentifier)
{
    controller->pushFloatingAlert(alert("A"));
    controller->pushFloatingAlert(alert("B"));
    controller->pushFloatingAlert(alert("C"));
    EXPECT_EQ(shownIdentifiers(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(bannerTitles(), QStringList({"C", "B", "A"}));

    delegate.notices.clear();
    // "A" is already in the stack, so this push does nothing: the banner keeps its place and its
    // old title, and no notice is sent. New content needs a removal first, as shown further down.
    controller->pushFloatingAlert(alert("A", "new content"));
    EXPECT_EQ(bannerTitles(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(shownIdentifiers().size(), 3);
    EXPECT_TRUE(delegate.notices.isEmpty());

    // Pop takes C from the top, then A goes by name, and the unknown identifier passes without a
    // notice. Only B is left, so the new A lands above it.
    controller->popFloatingAlert();
    controller->removeFloatingAlertWithIdentifier("A");
    controller->removeFloatingAlertWithIdentifier("not shown");
    controller->pushFloatingAlert(alert("A", "new content"));
    EXPECT_EQ(bannerTitles(), QStringList({"new content", "B"}));
    EXPECT_EQ(delegate.notices, QStringList({"remove C", "remove A", "add A"}));
}

TEST_F(AlertStack, RemovalsTellTheDelegateOncePerRequest)
{
    // Pop on an empty stack sends one notice without an alert, while removing all from an empty
    // stack sends none.
    controller->popFloatingAlert();
    controller->removeAllFloatingAlerts();
    EXPECT_EQ(delegate.notices, QStringList({"remove -"})) << "pop on an empty stack removes nothing, once";

    for (const char* identifier : {"A", "B", "C"})
        controller->pushFloatingAlert(alert(identifier));
    delegate.notices.clear();
    controller->removeAllFloatingAlerts();
    // The stack is cleared from the top down, newest first.
    EXPECT_EQ(delegate.notices, QStringList({"remove C", "remove B", "remove A"}));
    EXPECT_TRUE(controller->floatingAlertViews().isEmpty());
    EXPECT_EQ(stackHeight(), 0);
}

TEST_F(AlertStack, OtherViewsInTheStackViewAreNoBanners)
{
    // A screen may put a view of its own (a backdrop, a separator) into the strip; it
    // is neither a banner nor does it shift which banner shows which alert.
    auto* backdrop = new View;
    // This view is there before the banners, and the other is inserted below everything after they
    // have been pushed. Both ways of shifting a banner's position among the subviews are covered.
    controller->view()->addSubview(backdrop);
    controller->pushFloatingAlert(alert("A"));
    controller->pushFloatingAlert(alert("B"));
    controller->view()->insertSubview(new View, 0);
    EXPECT_EQ(bannerTitles(), QStringList({"B", "A"}));
    const QList<GVKFloatingAlertView*> banners = controller->floatingAlertViews();
    ASSERT_EQ(banners.size(), 2);
    // Banner 1 must lead to the second alert in the list even though its position among all
    // subviews is a different one.
    EXPECT_EQ(controller->floatingAlertOfFloatingAlertView(banners.at(1))->identifier(), QStringLiteral("A"));
    controller->view()->layoutIfNeeded();

    delegate.notices.clear();
    controller->removeFloatingAlertWithIdentifier("A");
    controller->popFloatingAlert();
    controller->pushFloatingAlert(alert("C"));
    controller->removeAllFloatingAlerts();
    EXPECT_EQ(delegate.notices, QStringList({"remove A", "remove B", "add C", "remove C"}));
    // The two left over are the backdrop and the view inserted at position 0.
    EXPECT_EQ(controller->view()->subviews().size(), 2) << "the screen's own views stay";
    EXPECT_EQ(backdrop->superview(), controller->view());
    EXPECT_EQ(stackHeight(), 0);
}

TEST_F(AlertStack, BannerWidthFollowsTheViewWidth)
{
    // At 320 and 548 the banner is 20 points narrower than the view, 10 on each side. At 549 and
    // above it takes 80 per cent as a whole number: 549 * 0.8 = 439.2 gives 439, and 1024 * 0.8 =
    // 819.2 gives 819. The pair 548 and 549 pins the switch.
    const QList<std::pair<double, double>> cases{{320, 300}, {548, 528}, {549, 439}, {768, 614}, {1024, 819}};
    controller->pushFloatingAlert(alert("A"));
    for (const auto& [viewWidth, bannerWidth] : cases) {
        SCOPED_TRACE(viewWidth);
        controller->view()->setFrame(QRectF(0, 0, viewWidth, 0));
        // The width is worked out from the view's current frame, so it is right even before the
        // layout pass.
        EXPECT_EQ(controller->floatingAlertWidth(), bannerWidth);
        controller->view()->layoutIfNeeded();
        const QRectF frame = controller->floatingAlertViews().first()->frame();
        EXPECT_EQ(frame.width(), bannerWidth);
        // The banner is centred without rounding its position: at 1024 points a banner of 819
        // starts at 102.5.
        EXPECT_EQ(frame.center().x(), viewWidth / 2);
    }
}

TEST_F(AlertStack, ViewIsAsHighAsTheStack)
{
    // An empty stack has no height at all. Otherwise there are 10 points above and 10 below, with
    // 8 between banners: 80 + 20 = 100, and 80 + 60 + 8 + 20 = 168.
    const QList<std::pair<QList<double>, double>> cases{{{}, 0}, {{80}, 100}, {{80, 60}, 168}};
    for (const auto& [heights, expected] : cases) {
        SCOPED_TRACE(expected);
        controller->removeAllFloatingAlerts();
        // The heights must be in place before the pushes, because each push loads its banner and
        // takes the next one.
        controller->heights = heights;
        for (qsizetype i = 0; i < heights.size(); ++i)
            controller->pushFloatingAlert(alert(QString::number(i)));
        EXPECT_EQ(stackHeight(), expected);
    }
    // Newest on top, 8 points apart.
    const QList<GVKFloatingAlertView*> banners = controller->floatingAlertViews();
    EXPECT_EQ(banners[0]->frame(), QRectF(10, 10, 300, 60));
    // The older banner starts below the newer one: 10 + 60 + 8 = 78.
    EXPECT_EQ(banners[1]->frame(), QRectF(10, 78, 300, 80));
}

TEST_F(AlertStack, CloseButtonRemovesOnlyItsBannerBeforeTheCloseNotice)
{
    GVKFloatingAlert closable = alert("A");
    closable.setClosable(true);
    controller->pushFloatingAlert(closable);
    controller->pushFloatingAlert(alert("B"));
    // The close button gets its width in this pass and could not be tapped before it.
    controller->view()->layoutIfNeeded();
    delegate.notices.clear();

    // The newest banner comes first in the list, so the last one belongs to A.
    testsupport::tap(controller->floatingAlertViews().last()->closeButton());

    EXPECT_EQ(shownIdentifiers(), QStringList({"B"}));
    // The close notice comes after the removal and still carries the alert, as it reads "close A"
    // and not "close -".
    EXPECT_EQ(delegate.notices, QStringList({"remove A", "close A"}));
}

TEST_F(AlertStack, ActionsReportTheirStartAndTheirCompletion)
{
    GVKFloatingAlertAction::Completion pending;
    GVKFloatingAlert withActions = alert("A");
    // The first action only stores its completion, so the test decides when it ends. The second
    // has no block.
    withActions.setActions({GVKFloatingAlertAction::create("later", [&](auto done) { pending = std::move(done); }),
                            GVKFloatingAlertAction::create("nothing", {})});
    controller->pushFloatingAlert(withActions);
    controller->view()->layoutIfNeeded();
    const QList<Button*> buttons = controller->floatingAlertViews().first()->actionButtons();
    delegate.notices.clear();

    testsupport::tap(buttons[0]);
    // The end is not reported yet, because the completion has not been called.
    EXPECT_EQ(delegate.notices, QStringList({"will later"}));
    pending();
    testsupport::tap(buttons[1]);
    // An action without a block reports its start but no end, since its completion is never
    // called.
    EXPECT_EQ(delegate.notices, QStringList({"will later", "did later", "will nothing"}));
    EXPECT_EQ(shownIdentifiers(), QStringList({"A"})) << "an action leaves its alert in place";
}

TEST_F(AlertStack, ActionsWithoutButtonAreOfferedInASheet)
{
    GVKFloatingAlert fourActions = alert("A");
    QList<std::shared_ptr<GVKFloatingAlertAction>> actions;
    // Each action completes at once, so its "will" and "did" notices follow each other directly.
    for (int i = 0; i < 4; ++i)
        actions << GVKFloatingAlertAction::create(QStringLiteral("action %1").arg(i), [](auto done) { done(); });
    fourActions.setActions(actions);
    controller->pushFloatingAlert(fourActions);
    controller->view()->layoutIfNeeded();
    GVKFloatingAlertView* banner = controller->floatingAlertViews().first();
    QStringList buttonTitles;
    for (const Button* button : banner->actionButtons())
        buttonTitles << button->titleForState(Button::Normal);
    EXPECT_EQ(buttonTitles, QStringList({"action 0", "action 1", "..."}));
    delegate.notices.clear();

    // Four actions leave two with buttons of their own, so button 2 is the overflow button.
    testsupport::tap(banner->actionButtons()[2]);
    auto* sheet = qobject_cast<AlertController*>(controller->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    QStringList sheetTitles;
    for (const AlertController::Action& action : sheet->actions())
        sheetTitles << action.title;
    // The sheet offers only what the row has no button for, in the alert's order, and ends with
    // its own cancel entry.
    EXPECT_EQ(sheetTitles, QStringList({"action 2", "action 3", platform::localizedString("Cancel")}));
    EXPECT_EQ(sheet->actions().last().style, AlertController::ActionStyle::Cancel);
    ASSERT_NE(sheet->popoverPresentationController(), nullptr);
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), banner->actionButtons()[2])
        << "on the tablet the sheet points at the overflow button";

    // The sheet's buttons need their places before one of them can be tapped.
    sheet->view()->layoutIfNeeded();
    // The index counts within the sheet, which begins with action 2, so 1 stands for "action 3".
    testsupport::tap(sheet->buttonForAction(1));
    // The action may run only after the sheet has closed, so both of its notices are awaited.
    ASSERT_TRUE(testsupport::runUntil([&] { return delegate.notices.size() == 2; }));
    EXPECT_EQ(delegate.notices, QStringList({"will action 3", "did action 3"}));
}

TEST_F(AlertStack, BannerKeepsTheLookOfItsPush)
{
    const auto warning = GVKFloatingAlertLayout::warningLayout();
    controller->setLayoutForFloatingAlertState(warning, GVKFloatingAlert::kWarningStyle);
    GVKFloatingAlert warned = alert("A");
    warned.setStyle(GVKFloatingAlert::kWarningStyle);
    controller->pushFloatingAlert(warned);
    // Replaces the warning look after A was pushed. The banner took its look at the push and must
    // keep that object.
    controller->setLayoutForFloatingAlertState(GVKFloatingAlertLayout::defaultLayout(), GVKFloatingAlert::kWarningStyle);
    GVKFloatingAlert otherStyle = alert("B");
    // No look is registered for style 7, so this banner falls back to the one of the default
    // style.
    otherStyle.setStyle(7);
    controller->pushFloatingAlert(otherStyle);

    // The last banner is A, the older one. The comparison is for the same layout object, not for
    // equal colours.
    EXPECT_EQ(controller->floatingAlertViews().last()->floatingAlertLayout(), warning);
    EXPECT_EQ(controller->floatingAlertViews().first()->floatingAlertLayout(),
              controller->alertLayouts().value(GVKFloatingAlert::kDefaultStyle));
}

TEST_F(AlertStack, ScreenshotsOfBothLooks)
{
    // The app's looks fetch fonts and colours by name, so the theme has to be installed before
    // they are made.
    const InstalledTheme theme;
    controller->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::defaultLayout(), GVKFloatingAlert::kDefaultStyle);
    controller->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::warningLayout(), GVKFloatingAlert::kWarningStyle);
    controller->view()->setFrame(QRectF(0, 0, platform::Device::screenSize().width(), 0));
    controller->view()->superview()->setBackgroundColor(platform::ui::Color::fromWhite(0.9f));

    for (const qint64 style : {GVKFloatingAlert::kDefaultStyle, GVKFloatingAlert::kWarningStyle}) {
        // Clears the banners of the previous style, so that each picture shows one look only. It
        // also frees the identifiers, which are the same in both rounds and would make the second
        // pushes do nothing.
        controller->removeAllFloatingAlerts();
        // The newest banner is on top, so the picture shows 0, 1, 2 and 4 actions from top to
        // bottom. That covers the banner without a row, both even splits and the overflow button.
        for (const int actionCount : {4, 2, 1, 0}) {
            GVKFloatingAlert shown(QStringLiteral("alert %1").arg(actionCount));
            shown.setTitle(QStringLiteral("%1 actions").arg(actionCount));
            shown.setMessage(QStringLiteral("The list could not be loaded. Check the connection and try again."));
            shown.setStyle(style);
            // One banner per picture has a close button, so both title widths can be seen.
            shown.setClosable(actionCount == 2);
            QList<std::shared_ptr<GVKFloatingAlertAction>> actions;
            for (int i = 0; i < actionCount; ++i)
                actions << GVKFloatingAlertAction::create(QStringLiteral("Action %1").arg(i), {});
            shown.setActions(actions);
            controller->pushFloatingAlert(shown);
        }
        controller->view()->layoutIfNeeded();
        // Pending events are handled before the picture is taken, so that it shows the finished
        // state.
        testsupport::drainEvents();
        const QString path = testsupport::screenshotPath(
            QStringLiteral("mzr-kit-floating-alerts-%1.png").arg(style == 0 ? "default" : "warning"));
        ASSERT_TRUE(testsupport::screenshot(controller->view()->window(), path));
        // A rough lower bound for four real banners, more than 160 points in all. Exact heights
        // depend on the fonts and are checked elsewhere with fixed ones.
        EXPECT_GT(stackHeight(), 4 * 40.0);
    }
}
