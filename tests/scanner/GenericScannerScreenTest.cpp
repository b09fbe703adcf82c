#include "ScannerScreenFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Button.h"

using scannerscreens::ScannerScreenTest;

namespace {

// The two hooks just record, so the size of answers tells how often a check or a refusal has been
// reported. The layout override has to call the base, which does the real arranging.
class RecordingScanner : public MZRGenericCodeScannerViewController {
public:
    void didReadCode(const QString& code) override { codes << code; }
    void didFinishRequestingAccess(bool granted) override { answers << granted; }
    void layout() override
    {
        ++layouts;
        MZRGenericCodeScannerViewController::layout();
    }
    QStringList codes;
    QList<bool> answers;
    int layouts = 0;
};

class GenericScannerScreen : public ScannerScreenTest {
protected:
    // Looks at the screen that scanner points to now, so a test that makes another screen has to
    // assign it there first. Null means that the notice is not shown.
    const GVKFloatingAlert* notice() const
    {
        return scanner->floatingAlertsViewController()->floatingAlertWithIdentifier(kMZRFAScannerNotAvailableIdentifier);
    }
    // The base goes first: a first screen that was shown is destroyed with the window, the
    // QPointer is then null and the delete does nothing. Deleting first would take a screen out of
    // a window still in use.
    void TearDown() override
    {
        ScannerScreenTest::TearDown();
        // Shown screens went with their window; the first one goes here when a test made its own.
        delete m_firstScanner.data();
    }

    RecordingScanner* scanner = new RecordingScanner;

private:
    // Declared after scanner because members are initialised in declaration order. It keeps the
    // first screen in reach when a test assigns a new one to scanner.
    QPointer<platform::ui::ViewController> m_firstScanner{scanner};
};

TEST_F(GenericScannerScreen, TheCameraCheckSetsNoticeCameraAndHook)
{
    struct Case {
        const char* name;
        bool present;
        bool refused;
        QString message; // of the notice; none when empty
    };
    const std::vector<Case> cases = {
        {"granted", true, false, {}},
        {"refused", true, true, platform::localizedString(QStringLiteral("code_scanner_camera_not_available_message"))},
        {"no camera", false, false, platform::localizedString(QStringLiteral("code_scanner_no_camera_message"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->present = c.present;
        camera->refused = c.refused;
        // Each row needs a new screen, since one that has its answer does not ask again when it
        // reappears with the same camera.
        scanner = new RecordingScanner;
        show(scanner);
        ASSERT_TRUE(runUntil([&] { return !scanner->answers.isEmpty(); }));
        // The message stands for the outcome. "no camera" has one, so the answer is {false} and
        // the scanner view is hidden, yet access does not count as denied because nothing refused
        // it.
        EXPECT_EQ(scanner->answers, QList<bool>({c.message.isEmpty()}));
        EXPECT_EQ(scanner->scannerView()->isHidden(), !c.message.isEmpty());
        EXPECT_EQ(scanner->isCameraAccessDenied(), c.refused);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(notice());
            continue;
        }
        ASSERT_TRUE(notice());
        EXPECT_EQ(notice()->message(), c.message);
        EXPECT_FALSE(notice()->isClosable());
        EXPECT_TRUE(notice()->actions().isEmpty()); // no settings page to open
    }
}

// The camera may refuse only once started, after the check said yes: the screen says so
// then, as it does for a refusal the check finds.
TEST_F(GenericScannerScreen, ARefusalTheCameraReportsAfterStartingShowsTheNotice)
{
    show(scanner);
    ASSERT_TRUE(runUntil([&] { return !scanner->answers.isEmpty(); }));
    ASSERT_EQ(scanner->answers, QList<bool>({true}));
    ASSERT_FALSE(notice());

    // The refusal comes through the same hook as the check, so the answers grow from {true} to
    // {true, false}.
    camera->refuseNow();
    ASSERT_TRUE(runUntil([&] { return scanner->answers.size() == 2; }));
    EXPECT_EQ(scanner->answers.last(), false);
    EXPECT_TRUE(scanner->isCameraAccessDenied());
    EXPECT_TRUE(scanner->scannerView()->isHidden());
    ASSERT_TRUE(notice());
    EXPECT_EQ(notice()->message(), platform::localizedString(QStringLiteral("code_scanner_camera_not_available_message")));
}

TEST_F(GenericScannerScreen, LaterAppearancesNeitherRebuildNorAskAgain)
{
    show(scanner);
    ASSERT_TRUE(runUntil([&] { return !scanner->answers.isEmpty(); }));
    MZRScannerView* view = scanner->scannerView();
    EXPECT_TRUE(view->isScanning());
    EXPECT_EQ(view->frame(), scanner->view()->bounds());
    // Taken as a baseline: uncovering the screen must lay it out again, although the view and the
    // single answer stay.
    const int layouts = scanner->layouts;

    coverAndUncover();
    EXPECT_EQ(scanner->scannerView(), view);
    EXPECT_EQ(scanner->answers.size(), 1);
    EXPECT_TRUE(view->isScanning());
    EXPECT_GT(scanner->layouts, layouts);
}

TEST_F(GenericScannerScreen, ACameraConnectedLaterIsUsedFromTheNextAppearance)
{
    camera->present = false;
    show(scanner);
    ASSERT_TRUE(runUntil([&] { return !scanner->answers.isEmpty(); }));
    MZRScannerView* missing = scanner->scannerView();
    // Subviews are drawn in their order, so a replacement put at another index could cover what
    // lies above the scanner view.
    const int place = int(scanner->view()->subviews().indexOf(missing));

    // Still none: nothing is rebuilt or asked again.
    coverAndUncover();
    EXPECT_EQ(scanner->scannerView(), missing);
    EXPECT_EQ(scanner->answers, QList<bool>({false}));

    // Connected while the screen was shown: the system's list now names it.
    camera = std::make_shared<scannerscreens::StandInCamera>();
    // The new camera is in place at once, but the shown screen keeps its old view until it appears
    // again. Draining the events would bring out an early swap.
    platform::capture::replaceSharedVideoFrameSource(camera);
    playCode("4000000041016");
    testsupport::drainEvents();
    EXPECT_EQ(scanner->scannerView(), missing);

    coverAndUncover();
    ASSERT_TRUE(runUntil([&] { return scanner->answers.size() == 2; }));
    EXPECT_EQ(scanner->answers.last(), true);
    MZRScannerView* connected = scanner->scannerView();
    ASSERT_NE(connected, missing);
    EXPECT_EQ(connected->frameSource(), camera);
    EXPECT_EQ(scanner->view()->subviews().indexOf(connected), place);
    EXPECT_FALSE(connected->isHidden());
    EXPECT_FALSE(notice());
    EXPECT_EQ(connected->frame(), scanner->view()->bounds());
    EXPECT_TRUE(connected->isScanning());
    // Reading a code through the new view proves that it reports to the same hook as the one it
    // replaced.
    film(connected);
    EXPECT_EQ(scanner->codes, QStringList({"4000000041016"}));
}

TEST_F(GenericScannerScreen, ATakenCodeReachesTheHookAndTheCameraWaits)
{
    playCode("4000000041016");
    show(scanner);
    film(scanner->scannerView());
    EXPECT_EQ(scanner->codes, QStringList({"4000000041016"}));
    EXPECT_FALSE(scanner->scannerView()->isScanning());
    film(scanner->scannerView());
    EXPECT_EQ(scanner->codes.size(), 1);

    // Repeats are not filtered out: after an explicit start the same code is delivered again, and
    // the count goes from 1 to 2.
    scanner->startScanning();
    film(scanner->scannerView());
    EXPECT_EQ(scanner->codes.size(), 2);

    // A covered screen reads nothing.
    scanner->startScanning();
    // Scanning was started just before, so the stop checked below comes from being covered and not
    // from a taken code.
    navigation->pushViewController(new platform::ui::ViewController, false);
    testsupport::drainEvents();
    EXPECT_FALSE(scanner->scannerView()->isScanning());
    film(scanner->scannerView());
    EXPECT_EQ(scanner->codes.size(), 2);
}

TEST_F(GenericScannerScreen, NothingIsFilmedWhileTheAppIsInTheBackground)
{
    playCode("4000000041016");
    show(scanner);
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
    EXPECT_FALSE(scanner->scannerView()->isScanning());
    film(scanner->scannerView());
    EXPECT_TRUE(scanner->codes.isEmpty());

    // Scanning resumes with the signal alone; no startScanning is needed here.
    Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
    film(scanner->scannerView());
    EXPECT_EQ(scanner->codes, QStringList({"4000000041016"}));
}

TEST_F(GenericScannerScreen, TorchButtonOnlyWithATorch)
{
    show(scanner);
    EXPECT_FALSE(scanner->flashlightButton());

    camera->setTorchAvailable(true);
    // Made after the torch became available, because the test does not expect the screen already
    // shown to gain a button.
    auto* withTorch = new RecordingScanner;
    show(withTorch);
    ASSERT_TRUE(withTorch->flashlightButton());
    EXPECT_EQ(withTorch->flashlightButton()->frame().topLeft(), QPointF(10, 10));
    // One button switches both ways, and the state is read from the camera rather than from the
    // button.
    testsupport::tap(withTorch->flashlightButton());
    EXPECT_TRUE(camera->isTorchOn());
    testsupport::tap(withTorch->flashlightButton());
    EXPECT_FALSE(camera->isTorchOn());
}

} // namespace
