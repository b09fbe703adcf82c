// The developer tab: the environment picker and its field and reset button, applying an
// environment (stored, backend reset, logout answered, process ended, in that order), the
// refusal of an untrusted custom URL, the switches, the community-profile alert, the
// tablet wrapper.
#include "ServiceTestSupport.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRAlertController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRDeveloperScreens.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"
#include "MZROAuth2Manager.h"
#include "MZRScreenRegistry.h"
#include "MZRTestDebugSettings.h"
#include "MZRTestDebugViewController.h"
#include "MZRTestDebugViewController_iPad.h"
#include "MZRUserAuthenticationManager.h"

#include "foundation/UserDefaults.h"
#include "oauth/OAuthCredential.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TabBarItem.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace {

// A custom address that the apply check accepts. Tests store it to see whether it is shown, kept
// or replaced.
const QString kCustomURL = QStringLiteral("https://dev.mzr-shop.example/rest/bootstrap");

// Fixture that puts a recorder in place of ending the process, which is what applying an
// environment leads to. When the screen asks for the end, recordTermination notes what has been
// done by then, and the tests compare that record. Tests that need stored settings call
// relaunchWith before showScreen, then use pick and type to work the screen with mouse and keys.
class TestDebugViewControllerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        servicetest::ServiceTest::SetUp();
        // The handler belongs to the class and outlives a single screen, and this one captures the
        // fixture. The previous handler is kept so that TearDown can put it back before the
        // fixture goes.
        previousTermination = MZRTestDebugViewController::setTerminationHandler([this] { recordTermination(); });
    }
    void TearDown() override
    {
        // The screen goes while the recorder is still in place, so an end it asks for at the last
        // moment does not reach the real handler.
        window.reset();
        testsupport::drainEvents();
        MZRTestDebugViewController::setTerminationHandler(previousTermination);
        servicetest::ServiceTest::TearDown();
    }

    // What was already done when the process was told to end.
    struct Termination {
        int calls = 0;
        unsigned storedEnvironment = 0;
        // This and the two flags below start as the opposite of what a finished reset leaves, so a
        // test cannot pass on the defaults if no end was recorded.
        bool loggedIn = true;
        bool bootstrapLoaded = true;
        bool mandantSet = true;
        // The refresh tokens the local backend was asked to revoke.
        QStringList revokedTokens;
        bool keychainAnswered = false;
    };

    // Runs inside the request to end the process, so it catches the state at that moment; anything
    // done later does not show in the record.
    void recordTermination()
    {
        // Counted instead of flagged, so that a second request to end would be noticed.
        ++termination.calls;
        // Read from the stored defaults and not from the settings object, because just the stored
        // value survives the end of a process. A missing entry reads as 0.
        termination.storedEnvironment =
            home.defaults().objectForKey(QStringLiteral("kMZRBackendEnvironmentPreverencesKey")).toUInt();
        termination.loggedIn = MZRBackendService::isUserAuthenticated();
        termination.bootstrapLoaded = MZRBootstrap::applicationBootstrap() != nullptr;
        termination.mandantSet = MZRMandant::applicationMandant() != nullptr;
        // The backend's requests are read in full each time, so without clearing, a second call
        // would list the same tokens twice.
        termination.revokedTokens.clear();
        for (const auto& request : requestsTo("/oauth/revoke"))
            termination.revokedTokens << QUrlQuery(QString::fromStdString(request.body)).queryItemValue(QStringLiteral("token"));
        // True if the keychain has nothing left to do, which means the removal of the login item
        // was not cut off.
        termination.keychainAnswered = keychain->idle();
    }

    // A launch with these stored developer settings.
    void relaunchWith(std::optional<unsigned> environment, const QString& customURL = {})
    {
        auto& defaults = home.defaults();
        // No value removes the key, which is not the same as storing 0: the first stands for a
        // device on which nothing was ever chosen.
        if (environment)
            defaults.setObject(QStringLiteral("kMZRBackendEnvironmentPreverencesKey"), *environment);
        else
            defaults.removeObjectForKey(QStringLiteral("kMZRBackendEnvironmentPreverencesKey"));
        if (customURL.isEmpty())
            defaults.removeObjectForKey(QStringLiteral("kMZRBackendEnvironmentCustomBootstrapURL"));
        else
            defaults.setObject(QStringLiteral("kMZRBackendEnvironmentCustomBootstrapURL"), customURL);
        // The port of the local backend is set on the settings object, so it is saved here and
        // given to the new one, which could not reach the test's server otherwise.
        const int port = MZRTestDebugSettings::sharedInstance().localBackendPort();
        // Dropping the shared object makes the next call to sharedInstance create one that reads
        // the defaults written above, as a real launch does.
        MZRTestDebugSettings::setSharedInstance(nullptr);
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(port);
    }

    // Any relaunchWith has to come before this, as the screen starts from the settings it finds
    // when it opens.
    MZRTestDebugViewController& showScreen()
    {
        window = std::make_unique<platform::ui::Window>();
        auto* screen = new MZRTestDebugViewController;
        window->setRootViewController(new MZRNavigationController(screen));
        window->makeKeyAndVisible();
        screen->view();
        testsupport::drainEvents();
        return *screen;
    }

    // As the user picks a row: a click on it.
    static void pick(MZRTestDebugViewController& screen, int row)
    {
        auto* list = screen.backendEnvironmentPicker()->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // A row outside the visible part has no place on the viewport to click, so it is scrolled
        // into view before its rectangle is asked for.
        list->scrollToItem(list->item(row));
        // Item views take their mouse events on the viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Sends real key strokes between gaining and giving up the focus, so the screen sees the same
    // editing events as from a user; setting the text from code might skip them.
    static void type(MZRTestDebugViewController& screen, const QString& text)
    {
        platform::ui::TextField* field = screen.bootstrapURLTextField();
        field->becomeFirstResponder();
        auto* edit = field->findChild<QLineEdit*>();
        edit->selectAll();
        // Deletes the old text on its own, since typing an empty string sends no key and would
        // leave the old text standing.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        field->resignFirstResponder();
    }

    // Takes the expected address from the configuration, so the tests need not repeat it.
    static QString urlOf(unsigned environment)
    {
        return MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(environment).toString();
    }

    std::unique_ptr<platform::ui::Window> window;
    Termination termination;
    // The handler found at SetUp, put back in TearDown.
    MZRTestDebugViewController::TerminationHandler previousTermination;
};

// The reset button is enabled while the chosen row differs from the stored one, and the field can
// be edited just in the "Custom" row.
TEST_F(TestDebugViewControllerTest, PickerFieldAndResetButtonFollowTheChosenRow)
{
    // A custom address without a stored environment: the screen must start on "Live" and bring out
    // the address when "Custom" is picked.
    relaunchWith(std::nullopt, kCustomURL);
    MZRTestDebugViewController& screen = showScreen();
    platform::ui::PickerView* picker = screen.backendEnvironmentPicker();
    platform::ui::TextField* field = screen.bootstrapURLTextField();
    platform::ui::Button* reset = screen.resetBackendEnvironmentSelectionButton();

    ASSERT_EQ(picker->numberOfRowsInComponent(0), 6);
    const QStringList names{QStringLiteral("Live"),        QStringLiteral("Integration"), QStringLiteral("Static"),
                            QStringLiteral("Static Live"), QStringLiteral("Custom"),      QStringLiteral("Local")};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(screen.titleForRow(*picker, row, 0), names.at(row));

    // One action and what picker, button and field must show right after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        int selectedRow;
        bool resetEnabled;
        bool editable;
        QString text;
    };
    // The steps build on each other and their order matters. The address typed in row 4 is left
    // for row 1 and must be back on returning to row 4; the reset at the end goes from row 5 to
    // row 0, the stored choice, and disables itself.
    const std::vector<Step> steps{
        {"nothing stored", [] {}, 0, false, false, urlOf(MZRBackendEnvironmentLive)},
        {"Custom shows the stored URL", [&] { pick(screen, 4); }, 4, true, true, kCustomURL},
        {"typed URL kept", [&] { type(screen, QStringLiteral("https://other.mzr-shop.example/b")); }, 4, true, true,
         QStringLiteral("https://other.mzr-shop.example/b")},
        {"another row is read-only", [&] { pick(screen, 1); }, 1, true, false, urlOf(MZRBackendEnvironmentIntegration)},
        {"Custom again shows the typed URL", [&] { pick(screen, 4); }, 4, true, true,
         QStringLiteral("https://other.mzr-shop.example/b")},
        {"Local", [&] { pick(screen, 5); }, 5, true, false, urlOf(MZRBackendEnvironmentLocal)},
        {"reset returns to the stored row", [&] { testsupport::tap(reset); }, 0, false, false,
         urlOf(MZRBackendEnvironmentLive)},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(picker->selectedRowInComponent(0), step.selectedRow) << step.what;
        EXPECT_EQ(reset->isEnabled(), step.resetEnabled) << step.what;
        EXPECT_EQ(field->isUserInteractionEnabled(), step.editable) << step.what;
        EXPECT_EQ(field->text(), step.text) << step.what;
    }
    // Choosing, typing and resetting are all harmless until apply is tapped: none of them asks for
    // the end of the process.
    EXPECT_EQ(termination.calls, 0);
    // Nothing is stored before applying.
    EXPECT_EQ(MZRTestDebugSettings::sharedInstance().customBootstrapURLString(), kCustomURL);
}

// Goes through the whole sequence after apply: the choice is stored, login, bootstrap and mandant
// are gone, the token is revoked and its keychain item removed, and just then the end is asked
// for.
TEST_F(TestDebugViewControllerTest, ApplyingStoresTheEnvironmentResetsTheBackendAndThenEndsTheProcess)
{
    ASSERT_TRUE(login());
    auto& authentication = MZRUserAuthenticationManager::sharedUserAuthenticationManager();
    // Token and host are read before applying, because the logout takes the account away and they
    // are needed for the comparisons below.
    const QString refreshToken = authentication.account()->refreshToken;
    const QString tokenHost = authentication.oAuth2Manager()->serviceProviderIdentifier();
    // Replaces the settings but not the login made above, so the logout has a token to revoke.
    // With the local environment stored and shown, the reset button starts disabled.
    relaunchWith(MZRBackendEnvironmentLocal, kCustomURL);
    MZRTestDebugViewController& screen = showScreen();
    EXPECT_FALSE(screen.resetBackendEnvironmentSelectionButton()->isEnabled());
    pick(screen, int(MZRBackendEnvironmentIntegration));
    testsupport::tap(screen.applyButton());

    // Without moving the virtual clock: the end comes from the logout's answers, not the
    // time limit.
    ASSERT_TRUE(testsupport::runUntil([this] { return termination.calls > 0; }));
    EXPECT_EQ(termination.calls, 1);
    EXPECT_EQ(termination.storedEnvironment, unsigned(MZRBackendEnvironmentIntegration));
    EXPECT_FALSE(termination.loggedIn);
    EXPECT_FALSE(termination.bootstrapLoaded);
    EXPECT_FALSE(termination.mandantSet);
    // The old backend has dropped the token, and the keychain its item (named after the old
    // token host, so the next launch never looks at it), before the process ends.
    EXPECT_EQ(termination.revokedTokens, QStringList{refreshToken});
    EXPECT_TRUE(termination.keychainAnswered);
    // Empty means the store has not answered yet; false means it answered that there is no
    // credential. A plain bool could not tell the two apart.
    std::optional<bool> stored;
    platform::oauth::OAuthCredentialStore::retrieveCredentialWithIdentifier(
        tokenHost, [&stored](const auto& credential, const platform::Error&) { stored = credential.has_value(); });
    ASSERT_TRUE(testsupport::runUntil([&stored] { return stored.has_value(); }));
    EXPECT_FALSE(*stored);
    // Another row leaves the stored custom URL alone; the picker shows the stored choice.
    EXPECT_EQ(MZRTestDebugSettings::sharedInstance().customBootstrapURLString(), kCustomURL);
    // After applying, the chosen row is the stored one, which is why the reset button is disabled
    // again.
    EXPECT_EQ(screen.backendEnvironmentPicker()->selectedRowInComponent(0), int(MZRBackendEnvironmentIntegration));
    EXPECT_FALSE(screen.resetBackendEnvironmentSelectionButton()->isEnabled());
    // A new launch reads what was stored.
    MZRTestDebugSettings::setSharedInstance(nullptr);
    EXPECT_EQ(MZRTestDebugSettings::sharedInstance().backendEnvironment(), unsigned(MZRBackendEnvironmentIntegration));
}

// The end waits for the logout's answers but has a time limit, so a backend that stays silent
// cannot keep the old process alive.
TEST_F(TestDebugViewControllerTest, ARevocationThatIsNotAnsweredHoldsTheEndForTwoSecondsAtMost)
{
    ASSERT_TRUE(login());
    // The backend takes the request and leaves it open until releaseHeldRequests is called.
    backend.addFault({.path = "/oauth/revoke", .hold = true});
    relaunchWith(MZRBackendEnvironmentLocal);
    MZRTestDebugViewController& screen = showScreen();
    pick(screen, int(MZRBackendEnvironmentIntegration));
    testsupport::tap(screen.applyButton());
    // Waits until the keychain is done and the revocation has arrived, so that the missing answer
    // is the one thing still holding back the end.
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/oauth/revoke") == 1 && keychain->idle(); }));
    testsupport::drainEvents();
    EXPECT_EQ(termination.calls, 0) << "the revocation is still on its way";
    EXPECT_FALSE(screen.applyButton()->isEnabled()) << "a second tap ends nothing sooner";

    // Checks both sides of the limit on the virtual clock: at 1.9 seconds nothing has happened,
    // and the further 0.1 brings it to 2.0, where the end comes once.
    home.clock().advance(1.9);
    EXPECT_EQ(termination.calls, 0);
    home.clock().advance(0.1);
    EXPECT_EQ(termination.calls, 1);
    EXPECT_FALSE(termination.loggedIn);
    // Lets the held request finish, so that it is not still open when the fixture is torn down.
    backend.releaseHeldRequests();
    EXPECT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/oauth/revoke") == 0; }));
}

// An accepted address is stored and ends the process. A refused one shows the message and leaves
// settings and bootstrap as they were.
TEST_F(TestDebugViewControllerTest, ACustomURLIsAppliedOnlyWhenTheTrustedHostRuleAllowsIt)
{
    struct Case {
        QString url;
        bool accepted;
    };
    // Accepted are https on a host below the shop's domain and plain http on this machine. Refused
    // are plain http to that same shop host, a host that merely begins with the shop's name, a
    // foreign host, a text that is no address, and an empty field.
    const std::vector<Case> cases{
        {QStringLiteral("https://dev.mzr-shop.example/rest/bootstrap"), true},
        // This machine, plain http: developer builds only, and this screen exists only there.
        {QStringLiteral("http://127.0.0.1:8642/rest/bootstrap"), true},
        {QStringLiteral("http://dev.mzr-shop.example/rest/bootstrap"), false},
        {QStringLiteral("https://mzr-shop.example.attacker.net/rest/bootstrap"), false},
        {QStringLiteral("https://attacker.net/rest/bootstrap"), false},
        {QStringLiteral("not a url"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // An accepted case has reset the bootstrap, so the next round loads it again; after a
        // refused one it is still there and the loading is skipped. The last check of a refused
        // case needs it to be present at the start.
        ASSERT_TRUE(MZRBootstrap::applicationBootstrap() || servicetest::loadLocalBootstrap(backend, [this](std::function<bool()> f) {
                        return runUntil(f);
                    }));
        // The stored address differs from the one in each case, so a changed setting can be told
        // from an untouched one.
        relaunchWith(MZRBackendEnvironmentLocal, QStringLiteral("https://stored.mzr-shop.example/rest/bootstrap"));
        // Starts the count again at 0; the second accepted case would otherwise end with 2 calls.
        termination = {};
        MZRTestDebugViewController& screen = showScreen();
        pick(screen, int(MZRBackendEnvironmentCustom));
        type(screen, c.url);
        testsupport::tap(screen.applyButton());

        auto& settings = MZRTestDebugSettings::sharedInstance();
        if (c.accepted) {
            EXPECT_TRUE(testsupport::runUntil([this] { return termination.calls > 0; })) << qPrintable(c.url);
            EXPECT_EQ(termination.calls, 1) << qPrintable(c.url);
            EXPECT_EQ(settings.backendEnvironment(), unsigned(MZRBackendEnvironmentCustom)) << qPrintable(c.url);
            EXPECT_EQ(settings.customBootstrapURLString(), c.url);
            EXPECT_TRUE(screen.messageLabel()->text().isEmpty());
        } else {
            EXPECT_EQ(termination.calls, 0) << qPrintable(c.url);
            EXPECT_EQ(screen.messageLabel()->text(), MZRTestDebugViewController::kUntrustedCustomURLMessage)
                << qPrintable(c.url);
            EXPECT_EQ(settings.backendEnvironment(), unsigned(MZRBackendEnvironmentLocal)) << qPrintable(c.url);
            EXPECT_EQ(settings.customBootstrapURLString(), QStringLiteral("https://stored.mzr-shop.example/rest/bootstrap"));
            // The check of the address comes before any of the reset, so a refusal must leave the
            // loaded bootstrap in place.
            EXPECT_NE(MZRBootstrap::applicationBootstrap(), nullptr) << "nothing is reset: " << qPrintable(c.url);
        }
        window.reset();
        testsupport::drainEvents();
    }
}

// One switch starts on and the other off, so two switches tied to each other's settings would be
// noticed.
TEST_F(TestDebugViewControllerTest, SwitchesShowAndWriteTheirSettings)
{
    // Set before the screen opens, to see that the switch takes its first state from the settings.
    MZRTestDebugSettings::sharedInstance().setShowMockMetaData(true);
    MZRTestDebugViewController& screen = showScreen();
    EXPECT_TRUE(screen.mockDataSwitch()->isOn());
    EXPECT_FALSE(screen.promptVUVIUrlsSwitch()->isOn());

    // Each click turns the state around: on becomes off here, and off becomes on for the other
    // switch.
    screen.mockDataSwitch()->findChild<QCheckBox*>()->click();
    screen.promptVUVIUrlsSwitch()->findChild<QCheckBox*>()->click();
    EXPECT_FALSE(MZRTestDebugSettings::sharedInstance().showMockMetaData());
    EXPECT_TRUE(MZRTestDebugSettings::sharedInstance().promptNUTSURLs());
}

// The same button is used twice, first with a normal answer and then with a failing backend; both
// results appear in an alert.
TEST_F(TestDebugViewControllerTest, TheCommunityProfileAlertShowsTheAnswerOrTheErrorText)
{
    ASSERT_TRUE(login());
    MZRTestDebugViewController& screen = showScreen();
    // Gives an empty string while there is no alert or it is not built yet, so "not empty" can
    // serve as the sign to stop waiting.
    const auto alertMessage = [&screen]() -> QString {
        auto alert = screen.alertController();
        return alert && alert->alertController() ? alert->alertController()->message() : QString();
    };

    testsupport::tap(screen.dovavuRazuProfileButton());
    ASSERT_TRUE(runUntil([&] { return !alertMessage().isEmpty(); }));
    EXPECT_EQ(screen.alertController()->alertController()->title(), QStringLiteral("Dovavurazu Profile"));
    EXPECT_TRUE(alertMessage().contains(QStringLiteral("Kundin"))) << qPrintable(alertMessage());
    // Keeps hold of the first alert, so that its dismissal can be followed to the end.
    auto first = screen.alertController();
    first->dismiss();
    ASSERT_TRUE(runUntil([&] { return !first->alertController() || !first->alertController()->presentingViewController(); }));
    // Without this the old message would still be found, and the second wait would end before the
    // new answer is there.
    screen.setAlertController(nullptr);

    samplebackend::Fault fault;
    fault.path = "/rest/community/profile";
    fault.count = -1;
    fault.status = 500;
    fault.body = R"({"fehler":"kaputt"})";
    backend.addFault(fault);
    testsupport::tap(screen.dovavuRazuProfileButton());
    ASSERT_TRUE(runUntil([&] { return !alertMessage().isEmpty(); }));
    // The status code has to be part of the text shown when the request fails.
    EXPECT_TRUE(alertMessage().contains(QStringLiteral("500"))) << qPrintable(alertMessage());
}

// The wrapper has the phone screen as its child, fills itself with that screen's view and hands on
// the insets it is given.
TEST_F(TestDebugViewControllerTest, TheTabletWrapperShowsThePhoneScreenAndPassesItsInsetsOn)
{
    // Makes the device count as a tablet until the end of this test.
    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    window = std::make_unique<platform::ui::Window>();
    auto* wrapper = new MZRTestDebugViewController_iPad;
    // Compares pointers: wrapper and phone screen share one tab bar item, so a change to it shows
    // in both.
    EXPECT_EQ(wrapper->tabBarItem(), wrapper->debugViewController()->tabBarItem());
    EXPECT_EQ(wrapper->tabBarItem()->title(), QStringLiteral("Test/Debug"));
    EXPECT_EQ(wrapper->tabBarItem()->accessibilityLabel(), QStringLiteral("MZRTestDebugViewController"));
    EXPECT_EQ(wrapper->tabBarItem()->accessibilityHint(), QStringLiteral("MZRTestDebugViewController"));
    EXPECT_EQ(wrapper->tabBarItem()->accessibilityValue(), QStringLiteral("MZRTestDebugViewController"));
    window->setRootViewController(new MZRNavigationController(wrapper));
    window->makeKeyAndVisible();
    testsupport::drainEvents();

    MZRTestDebugViewController* phone = wrapper->debugViewController();
    EXPECT_EQ(phone->parentViewController(), wrapper);
    EXPECT_EQ(phone->view()->frame(), wrapper->view()->bounds());
    EXPECT_EQ(wrapper->title(), QStringLiteral("Test/Debug"));
    // The order is left, top, right, bottom, so the 56 is room kept free at the bottom edge.
    const QMarginsF insets(0, 0, 0, 56);
    wrapper->setViewContentInsetWithProposedInsets(insets);
    EXPECT_EQ(phone->contentScrollView()->contentInset(), insets);
    // The scroll indicators need the same insets as the content, or they would run on into the
    // part kept free.
    EXPECT_EQ(phone->contentScrollView()->scrollIndicatorInsets(), insets);
}

TEST_F(TestDebugViewControllerTest, TheTestScreensOpenModallyInANavigationController)
{
    MZRTestDebugViewController& screen = showScreen();
    struct Case {
        platform::ui::Button* button;
        const char* className;
    };
    // The buttons are taken from the one open screen, and each round closes what it opened, so the
    // second tap finds the screen free to present again.
    for (const Case& c : {Case{screen.authenticatedButton(), "MZROAuthFlowViewController"},
                          Case{screen.floatingAlertDemoButton(), "MZRFloatingAlertTestViewController"}}) {
        testsupport::tap(c.button);
        testsupport::drainEvents();
        auto* navigation = qobject_cast<MZRNavigationController*>(screen.presentedViewController());
        ASSERT_NE(navigation, nullptr) << c.className;
        // The presented controller is the navigation controller; the test screen is the root
        // inside it and is recognised by its class name.
        EXPECT_STREQ(navigation->rootViewController()->metaObject()->className(), c.className);
        navigation->dismissViewController();
        ASSERT_TRUE(runUntil([&screen] { return !screen.presentedViewController(); })) << c.className;
    }
    settle();
    // The OAuth screen in the first round turned the short-lived mode on when it appeared. It was
    // dismissed from outside and not through its own button, and the mode must be off all the
    // same.
    EXPECT_FALSE(MZRTestDebugSettings::sharedInstance().useShortLivedTokens());
}

TEST_F(TestDebugViewControllerTest, DeveloperBuildsRegisterTheTabForBothDevices)
{
    MZRDeveloperScreens::registerScreens();
    // The registry creates a new controller for the name and the test takes it over, so the smart
    // pointer deletes it at the end.
    std::unique_ptr<platform::ui::ViewController> phone(MZRScreenRegistry::create(QStringLiteral("MZRTestDebugViewController")));
    std::unique_ptr<platform::ui::ViewController> pad(MZRScreenRegistry::create(QStringLiteral("MZRTestDebugViewController_iPad")));
    // The cast gives null for a null pointer as well as for another class, so one check covers a
    // name that is not registered and one tied to the wrong screen.
    EXPECT_NE(qobject_cast<MZRTestDebugViewController*>(phone.get()), nullptr);
    EXPECT_NE(qobject_cast<MZRTestDebugViewController_iPad*>(pad.get()), nullptr);
}

} // namespace
