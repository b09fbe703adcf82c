// The floating-alert demo: the alert it composes, the one alert of its identifier, the
// stored form, the option buttons, and the image that arrives after the alert.
#include "ServiceTestSupport.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRFloatingAlertTestViewController.h"
#include "MZRImageManager.h"
#include "MZRNavigationController.h"
#include "MZRNotImplemented.h"
#include "MZRTestDebugSettings.h"
#include "MZRTestDebugViewController.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/KeyboardNotifications.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QCheckBox>

#include <memory>

namespace {

// Fixture for the demo screen: a test opens the screen with showScreen, fills its fields, taps
// submit and reads the outcome from the alert list through shown. A test that opens more than one
// screen resets the window and drains the events before opening the next, so two of them do not
// overlap.
class FloatingAlertTestViewControllerTest : public servicetest::ServiceTest {
protected:
    void TearDown() override
    {
        // The window goes first and its last events run next, while what the base fixture provides
        // is still there for them; the base tears down after that.
        window.reset();
        testsupport::drainEvents();
        servicetest::ServiceTest::TearDown();
    }

    // The reference is good until the window is reset or showScreen is called again, since both
    // replace the window that holds the screen.
    MZRFloatingAlertTestViewController& showScreen()
    {
        window = std::make_unique<platform::ui::Window>();
        auto* screen = new MZRFloatingAlertTestViewController;
        window->setRootViewController(new MZRNavigationController(screen));
        window->makeKeyAndVisible();
        // The returned view is not used: asking for it makes sure it exists before a test reaches
        // for the fields and switches.
        screen->view();
        testsupport::drainEvents();
        return *screen;
    }

    // Sets every option field, also those the list has no text for: value(index) yields an empty
    // string past the end, so a list with just "Merken" fills the first field and blanks the rest.
    // The blanks count, because the first empty field ends the row of buttons.
    static void fillOptions(MZRFloatingAlertTestViewController& screen, const QStringList& options)
    {
        for (int index = 0; index < screen.optionTextFields().size(); ++index)
            screen.optionTextFields().at(index)->setText(options.value(index));
    }

    // Hands out a copy of the list as it is now, so a test that waits for a change has to call it
    // again on each look.
    static QList<GVKFloatingAlert> shown(MZRFloatingAlertTestViewController& screen)
    {
        return screen.floatingAlertsViewController()->floatingAlerts();
    }

    std::unique_ptr<platform::ui::Window> window;
};

// A button is made for each option from the first field on until one is empty. A text behind a gap
// is dropped, not moved up.
TEST_F(FloatingAlertTestViewControllerTest, OptionButtonsStopAtTheFirstEmptyField)
{
    struct Case {
        QStringList options;
        QStringList buttons;
    };
    // "Eins", empty, "Drei" gives the one button "Eins"; an empty first field gives no button
    // although two texts follow; three filled fields give three buttons in field order.
    const std::vector<Case> cases{
        {{QStringLiteral("Eins"), QString(), QStringLiteral("Drei")}, {QStringLiteral("Eins")}},
        {{QString(), QStringLiteral("Zwei"), QStringLiteral("Drei")}, {}},
        {{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")},
         {QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}},
    };
    for (const Case& c : cases) {
        MZRFloatingAlertTestViewController& screen = showScreen();
        // From the second round on the screen opens with the form the round before submitted, so
        // options, title and warning switch are set anew each time.
        fillOptions(screen, c.options);
        screen.titleTextField()->setText(QStringLiteral("Titel"));
        screen.warningSwitch()->setOn(true);
        testsupport::tap(screen.submitButton());

        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(shown(screen).size(), 1);
        const GVKFloatingAlert alert = shown(screen).first();
        QStringList titles;
        for (const auto& action : alert.actions())
            titles << action->title();
        // Comparing whole lists checks number and order together. A failure prints the options
        // joined, for example "Eins||Drei" for the gap in the middle.
        EXPECT_EQ(titles, c.buttons) << qPrintable(c.options.join(QLatin1Char('|')));
        EXPECT_EQ(alert.identifier(), QStringLiteral("TestFA"));
        EXPECT_EQ(alert.title(), QStringLiteral("Titel"));
        EXPECT_EQ(alert.style(), GVKFloatingAlert::kWarningStyle);
        // The close switch was not touched and stays off in the stored form too, so the alert must
        // not be closable in any round.
        EXPECT_FALSE(alert.isClosable());
        window.reset();
        testsupport::drainEvents();
    }
}

// Each submit uses the same identifier, so a second one while the first alert is up is dropped: it
// neither replaces the alert nor changes its title.
TEST_F(FloatingAlertTestViewControllerTest, ASecondSubmitWhileTheAlertIsShownAddsNothing)
{
    MZRFloatingAlertTestViewController& screen = showScreen();
    screen.titleTextField()->setText(QStringLiteral("Erster"));
    testsupport::tap(screen.submitButton());
    screen.titleTextField()->setText(QStringLiteral("Zweiter"));
    testsupport::tap(screen.submitButton());
    ASSERT_EQ(shown(screen).size(), 1);
    EXPECT_EQ(shown(screen).first().title(), QStringLiteral("Erster"));
    // The views are counted as well as the list, since a second view on screen would not show in
    // the number of alerts.
    EXPECT_EQ(screen.floatingAlertsViewController()->floatingAlertViews().size(), 1);
}

// The ignored submit must not cancel or take over the load that belongs to the alert already
// shown.
TEST_F(FloatingAlertTestViewControllerTest, ASecondSubmitLeavesTheShownAlertsImageComing)
{
    MZRFloatingAlertTestViewController& screen = showScreen();
    screen.imageTextField()->setText(backend.url(QStringLiteral("/images/covers/42.png")).toString());
    testsupport::tap(screen.submitButton());
    // The load has to be still running when the second tap comes; with the image already there the
    // test would prove nothing.
    ASSERT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1);
    testsupport::tap(screen.submitButton()); // ignored: "TestFA" is still shown
    // The list is read again on each pass, and the isEmpty check keeps first() off an empty list.
    ASSERT_TRUE(runUntil([&] { return !shown(screen).isEmpty() && !shown(screen).first().image().isNull(); }));
    EXPECT_EQ(shown(screen).size(), 1);
}

// Both developer screens watch the keyboard while shown, and the base screen follows the
// text size under the same owner for the screen's whole life.
TEST_F(FloatingAlertTestViewControllerTest, TheDeveloperScreensRemoveOnlyTheirKeyboardObservers)
{
    using platform::ui::Application;
    // Factories instead of finished screens, so that each round creates its screen for its own
    // window.
    const std::function<platform::ui::ViewController*()> makers[] = {
        [] { return new MZRFloatingAlertTestViewController; },
        [] { return new MZRTestDebugViewController; },
    };
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& make : makers) {
        window = std::make_unique<platform::ui::Window>();
        platform::ui::ViewController* screen = make();
        // Both screens run through the same expectations; the trace adds the class name to a
        // failure.
        SCOPED_TRACE(screen->metaObject()->className());
        auto* navigation = new MZRNavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        testsupport::drainEvents();
        ASSERT_TRUE(screen->isAppearing());
        EXPECT_TRUE(center.hasObserver(screen, platform::ui::UIKeyboardDidShowNotification));
        EXPECT_TRUE(center.hasObserver(screen, platform::ui::UIKeyboardWillHideNotification));
        // Registered under the same observer as the two keyboard notifications. Removing all that
        // the screen observes would take this one away too, which the check after the push would
        // catch.
        EXPECT_TRUE(center.hasObserver(screen, Application::kContentSizeCategoryDidChangeNotification));

        // Covers the screen without destroying it, so it runs through its disappearing and can
        // still be asked about its observers.
        navigation->pushViewController(new platform::ui::ViewController, false);
        testsupport::drainEvents();
        EXPECT_FALSE(center.hasObserver(screen, platform::ui::UIKeyboardDidShowNotification));
        EXPECT_FALSE(center.hasObserver(screen, platform::ui::UIKeyboardWillHideNotification));
        EXPECT_TRUE(center.hasObserver(screen, Application::kContentSizeCategoryDidChangeNotification));

        // Uncovering the screen must register the keyboard observer again, as the removal happens
        // on each disappearance and not just at the end.
        navigation->popViewController(false);
        testsupport::drainEvents();
        EXPECT_TRUE(center.hasObserver(screen, platform::ui::UIKeyboardDidShowNotification));
        EXPECT_TRUE(center.hasObserver(screen, Application::kContentSizeCategoryDidChangeNotification));
        window.reset();
        testsupport::drainEvents();
    }
}

// Submitting stores the form in the developer settings, and a new screen fills itself from there.
// The inner block ends the first screen's reference together with its window.
TEST_F(FloatingAlertTestViewControllerTest, TheLastSubmittedFormFillsTheScreenWhenItOpensAgain)
{
    {
        MZRFloatingAlertTestViewController& screen = showScreen();
        // Nothing stored: the form's own texts, both switches off.
        EXPECT_FALSE(screen.titleTextField()->text().isEmpty());
        EXPECT_FALSE(screen.warningSwitch()->isOn());
        EXPECT_FALSE(screen.closeButtonSwitch()->isOn());
        screen.titleTextField()->setText(QStringLiteral("Gemerkt"));
        // A text the user emptied must come back empty, which differs from a form that was never
        // stored and shows its own texts.
        screen.messageTextField()->setText(QString());
        fillOptions(screen, {QStringLiteral("A"), QStringLiteral("B")});
        // Clicks the check box inside the switch, the way a user changes it, instead of setting
        // the state from code.
        screen.closeButtonSwitch()->findChild<QCheckBox*>()->click();
        testsupport::tap(screen.submitButton());
        window.reset();
        testsupport::drainEvents();
    }
    const QVariantMap stored = MZRTestDebugSettings::sharedInstance().floatingAlertDefinition();
    // Six values although the message and the third option are empty: blank fields keep their
    // place in the list.
    EXPECT_EQ(stored.value(QStringLiteral("textValues")).toList().size(), 6);
    EXPECT_TRUE(stored.value(QStringLiteral("closeButtonSwitch")).toBool());
    EXPECT_FALSE(stored.value(QStringLiteral("warningSwitch")).toBool());

    // Just the screen is new here; the settings object is the one the first screen wrote to.
    MZRFloatingAlertTestViewController& again = showScreen();
    EXPECT_EQ(again.titleTextField()->text(), QStringLiteral("Gemerkt"));
    EXPECT_EQ(again.messageTextField()->text(), QString());
    EXPECT_EQ(again.optionTextFields().at(1)->text(), QStringLiteral("B"));
    EXPECT_EQ(again.optionTextFields().at(2)->text(), QString());
    EXPECT_TRUE(again.closeButtonSwitch()->isOn());
    EXPECT_FALSE(again.warningSwitch()->isOn());
    // Filling the form from the stored values must not submit it.
    EXPECT_TRUE(shown(again).isEmpty());
}

TEST_F(FloatingAlertTestViewControllerTest, AnOptionButtonPostsTheNotImplementedNoticeWithItsTitle)
{
    MZRFloatingAlertTestViewController& screen = showScreen();
    fillOptions(screen, {QStringLiteral("Merken")});
    testsupport::tap(screen.submitButton());
    testsupport::drainEvents();
    // Created before the tap so that it cannot miss the notice, and after the submit so that it
    // counts just what the button posts.
    servicetest::NotificationRecorder notices(MZRNotImplementedNotification);
    const QList<GVKFloatingAlertView*> views = screen.floatingAlertsViewController()->floatingAlertViews();
    ASSERT_EQ(views.size(), 1);
    // One filled option gives one button; the check also guards the first() below.
    ASSERT_EQ(views.first()->actionButtons().size(), 1);
    testsupport::tap(views.first()->actionButtons().first());
    ASSERT_TRUE(runUntil([&] { return notices.count() == 1; }));
    EXPECT_EQ(notices.last().userInfo.value(QStringLiteral("title")).toString(), QStringLiteral("Merken"));
}

// The alert is put up without its image, and the same alert is changed when the load ends.
TEST_F(FloatingAlertTestViewControllerTest, TheAlertComesAtOnceAndTakesItsImageWhenItArrives)
{
    MZRFloatingAlertTestViewController& screen = showScreen();
    fillOptions(screen, {QStringLiteral("Merken"), QStringLiteral("Teilen")});
    screen.closeButtonSwitch()->setOn(true);
    screen.imageTextField()->setText(backend.url(QStringLiteral("/images/covers/42.png")).toString());
    testsupport::tap(screen.submitButton());
    // Shown before the image is there: the window never waits for the network.
    ASSERT_EQ(shown(screen).size(), 1);
    // Read right after the tap, before the test waits for anything.
    EXPECT_TRUE(shown(screen).first().image().isNull());
    ASSERT_TRUE(runUntil([&] { return !shown(screen).isEmpty() && !shown(screen).first().image().isNull(); }));
    EXPECT_EQ(shown(screen).size(), 1);
    // Still one alert with the same identifier: the image went into the shown alert and did not
    // bring a second one.
    EXPECT_EQ(shown(screen).first().identifier(), QStringLiteral("TestFA"));
    testsupport::drainEvents();
    EXPECT_TRUE(testsupport::screenshot(window.get(), testsupport::screenshotPath(QStringLiteral("floating-alert-demo.png"))));
}

TEST_F(FloatingAlertTestViewControllerTest, AnImageThatCannotBeLoadedLeavesTheAlertWithoutOne)
{
    const QStringList urls{QStringLiteral("/images/covers/missing.png"), QStringLiteral("kein url")};
    for (const QString& path : urls) {
        MZRFloatingAlertTestViewController& screen = showScreen();
        // The path with a leading slash becomes an address on the local backend, where the image
        // is missing. "kein url" goes into the field as it stands.
        screen.imageTextField()->setText(path.startsWith(QLatin1Char('/')) ? backend.url(path).toString() : path);
        testsupport::tap(screen.submitButton());
        // Holds at once if the text started no load. Draining afterwards lets a late change reach
        // the alert before its image is checked for absence.
        ASSERT_TRUE(runUntil([] { return MZRImageManager::sharedInstance().loadsInFlight() == 0; }));
        testsupport::drainEvents();
        ASSERT_EQ(shown(screen).size(), 1) << qPrintable(path);
        EXPECT_TRUE(shown(screen).first().image().isNull()) << qPrintable(path);
        window.reset();
        testsupport::drainEvents();
    }
}

// Done has to dismiss the screen, so the navigation controller is presented over another one here;
// showScreen makes it the window's root, where nothing could be dismissed.
TEST_F(FloatingAlertTestViewControllerTest, DoneClosesTheDemo)
{
    window = std::make_unique<platform::ui::Window>();
    auto* root = new MZRNavigationController(new MZRFloatingAlertTestViewController);
    auto* presenter = new platform::ui::ViewController;
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    presenter->presentViewController(root);
    testsupport::drainEvents();
    auto* screen = qobject_cast<MZRFloatingAlertTestViewController*>(root->rootViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("Floating Alerts Demo"));
    platform::ui::BarButtonItem* done = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->systemItem(), platform::ui::BarButtonItem::SystemItem::Done);
    EXPECT_EQ(done->title(), platform::localizedString(QStringLiteral("Done")));
    // action() returns the stored callback and the second pair of parentheses runs it, as a tap on
    // the button would.
    done->action()();
    ASSERT_TRUE(runUntil([&] { return !presenter->presentedViewController(); }));
}

} // namespace
