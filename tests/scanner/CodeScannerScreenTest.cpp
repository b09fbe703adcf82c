#include "ScannerScreenFixture.h"

#include "ArticleRoutes.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBackendService.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRAlertController.h"
#include "MZRArticlePagerStandIn.h"
#include "MZRCodeScannerComponentViewController.h"
#include "MZRNextScanViewController.h"
#include "MZRCodeScannerResultsButtonContainerView.h"
#include "MZRCodeScannerResultsCollectionViewCell.h"
#include "MZRCodeScannerResultsCollectionViewController.h"
#include "MZRCodeScannerResultsPagingDataSource.h"
#include "MZRMachineReadableCodeObject.h"
#include "MZRScanResultsContainerView.h"
#include "MZRToastView.h"
#include "MZRUserSettings.h"

#include "analytics/UsageEventReporter.h"
#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

#include "SyntheticTap.h"

using scannerscreens::ScannerScreenTest;
using scanresults::Articles;

namespace {

struct LoggedEvent {
    QString name;
    QVariantMap attributes;
};

class RecordingReporter : public platform::analytics::UsageEventReporter {
public:
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override { events.append({name, attributes}); }
    QList<LoggedEvent> events;
};

// Counts the codes handed on to the lookup.
class CountingScreen : public MZRCodeScannerComponentViewController {
public:
    void didReadCode(const QString& code) override
    {
        codes << code;
        MZRCodeScannerComponentViewController::didReadCode(code);
    }
    QStringList codes;
};

class CodeScannerScreen : public ScannerScreenTest {
protected:
    void SetUp() override
    {
        ScannerScreenTest::SetUp();
        m_previousReporter = platform::analytics::UsageEventReporter::setShared(reporter);
        m_previousHooks = MZRArticleFeatureHooks::shared();
    }
    void TearDown() override
    {
        ScannerScreenTest::TearDown();
        // Shown screens went with their window; the first one goes here when a test made its own.
        delete m_firstScreen.data();
        MZRArticleFeatureHooks::shared() = m_previousHooks;
        platform::analytics::UsageEventReporter::setShared(m_previousReporter);
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
    }

    void showScreen(const QSizeF& size = QSizeF(375, 667))
    {
        show(screen, size);
        ASSERT_TRUE(runUntil([&] { return screen->scannerView() && !screen->scannerView()->isHidden(); }));
    }
    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto& article : screen->resultsDataSource()->articles())
            ids << QString::number(article->artikelId().toLongLong()) + (article->deprecated() ? "!" : "");
        return ids;
    }
    QStringList toasts() const
    {
        QStringList titles;
        for (MZRToastView* toast : window->findChildren<MZRToastView*>())
            titles << toast->title();
        return titles;
    }
    int eanRequests() const
    {
        int count = 0;
        for (const auto& request : backend.requests())
            count += request.path.rfind("/rest/articles/ean/", 0) == 0 ? 1 : 0;
        return count;
    }
    // Five seconds on, the camera is off and a frame delivered is not read.
    void expectTheCameraStaysOff(MZRScannerView* scanner)
    {
        home.clock().advance(5);
        testsupport::drainEvents();
        EXPECT_FALSE(scanner->isScanning());
        const quint64 read = scanner->barcodeReader().framesRead();
        camera->deliverNextFrame();
        testsupport::drainEvents();
        EXPECT_EQ(scanner->barcodeReader().framesRead(), read);
    }
    // Waits for the lookup's answer; through a failed first attempt the clock moves on
    // to the service's retry.
    bool answered(bool throughRetry = false)
    {
        return runUntil([&] {
            if (screen->isRestartPending())
                return true;
            if (throughRetry)
                moveToRetry();
            return false;
        });
    }
    // Moves the clock to its next due call, as long as that is no later than the retry.
    void moveToRetry()
    {
        const double due = home.clock().secondsUntilNextDue();
        if (due >= 0 && due <= 2.0)
            home.clock().advance(due);
    }
    static void expectNear(const QRectF& actual, const QRectF& expected)
    {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
        EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
        EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
    }

    MZRCodeScannerComponentViewController* screen = new MZRCodeScannerComponentViewController;
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();

private:
    QPointer<platform::ui::ViewController> m_firstScreen{screen};
    std::shared_ptr<platform::analytics::UsageEventReporter> m_previousReporter;
    MZRArticleFeatureHooks m_previousHooks;
};

// Every answer: the veil goes, and the camera takes the next code a second later.
TEST_F(CodeScannerScreen, TheRoadOfARead)
{
    const QString notFound = platform::localizedString(QStringLiteral("code_scanner_no_articles_found"));
    const QString offline = platform::localizedString(QStringLiteral("generic_no_connection"));
    const QString noService = platform::localizedString(QStringLiteral("offline_no_service_title"));
    samplebackend::Fault serverError;
    serverError.status = 500;
    serverError.count = 2; // the client asks once more
    samplebackend::Fault lost;
    lost.count = 2;
    lost.drop = true;
    samplebackend::Fault malformed;
    malformed.body = "[{";
    // The record names the article by the code it carries: another article's record is no
    // find, whatever its id; the codes compare as the digits of one GTIN.
    const auto answer = [](const char* record) {
        samplebackend::Fault fault;
        fault.body = std::string("[") + record + "]";
        return fault;
    };
    const samplebackend::Fault otherArticle = answer(R"({"artikelId": 2001, "titel": "Der Sommer", "ean": "9783000020019"})");
    const samplebackend::Fault noCode = answer(R"({"artikelId": 4101, "titel": "Die letzte Fähre"})");
    const samplebackend::Fault noId = answer(R"({"titel": "Die letzte Fähre", "ean": "4000000041016"})");
    const samplebackend::Fault idAsText = answer(R"({"artikelId": "4101", "titel": "Die letzte Fähre", "ean": "4000000041016"})");
    const samplebackend::Fault byISBN = answer(R"({"artikelId": 1101, "titel": "Das Erbe", "isbn13": "978-3-00-001101-7"})");
    const samplebackend::Fault upcAsEAN = answer(R"({"artikelId": 3001, "titel": "Der Fluss", "ean": "0012345678905"})");
    struct Case {
        const char* name;
        QString code;
        std::optional<samplebackend::Fault> fault;
        QStringList list;
        QStringList toasts;
        QString event;
        int requests;
    };
    const std::vector<Case> cases = {
        {"one article", "4000000041016", {}, {"4101", "1001"}, {}, "Article scan successfull", 1},
        {"none", "4006381333931", {}, {"1001"}, {notFound}, "Article scan failed", 1},
        {"lost connection", "4000000041016", lost, {"1001"}, {offline}, {}, 2},
        {"server error", "4000000041016", serverError, {"1001"}, {noService}, {}, 2},
        {"malformed answer", "4000000041016", malformed, {"1001"}, {noService}, {}, 1},
        {"two articles", samplebackend::kTwoArticlesEAN, {}, {"1001"}, {}, {}, 1},
        {"another article's record", "4000000041016", otherArticle, {"1001"}, {noService}, {}, 1},
        {"a record without a code", "4000000041016", noCode, {"1001"}, {noService}, {}, 1},
        {"a record without an id", "4000000041016", noId, {"1001"}, {noService}, {}, 1},
        {"a record whose id is text", "4000000041016", idAsText, {"1001"}, {noService}, {}, 1},
        {"found by its ISBN", "9783000011017", byISBN, {"1101", "1001"}, {}, "Article scan successfull", 1},
        {"twelve digits of a thirteen-digit EAN", "012345678905", upcAsEAN, {"3001", "1001"}, {}, "Article scan successfull", 1},
        {"blanks around", " 4000000041016\t", {}, {"4101", "1001"}, {}, "Article scan successfull", 1},
        {"not an EAN", "12,34", {}, {"1001"}, {notFound}, "Article scan failed", 0},
        {"too short", "1234567", {}, {"1001"}, {notFound}, "Article scan failed", 0},
        {"eight digits", "12345670", {}, {"1001"}, {notFound}, "Article scan failed", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRCodeScannerComponentViewController::persistArticles(fetch({"1001"}));
        screen = new MZRCodeScannerComponentViewController;
        showScreen();
        reporter->events.clear();
        backend.clearRequests();
        if (c.fault) {
            samplebackend::Fault fault = *c.fault;
            fault.path = "/rest/articles/ean/" + c.code.trimmed().toStdString() + "/detail";
            backend.addFault(fault);
        }
        screen->scannerView()->stop(); // as after a taken code
        screen->didReadCode(c.code);
        EXPECT_FALSE(screen->activityIndicatorContainerView()->isHidden());
        ASSERT_TRUE(answered(c.fault && (c.fault->drop || c.fault->status >= 500)));
        EXPECT_TRUE(screen->activityIndicatorContainerView()->isHidden());
        EXPECT_EQ(shownIds(), c.list);
        EXPECT_EQ(storedIds(), c.list);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(eanRequests(), c.requests);
        if (c.event.isEmpty()) {
            EXPECT_TRUE(reporter->events.isEmpty());
        } else {
            ASSERT_EQ(reporter->events.size(), 1);
            EXPECT_EQ(reporter->events.at(0).name, c.event);
            EXPECT_EQ(reporter->events.at(0).attributes.value("EAN-Code").toString(), c.code.trimmed());
        }
        EXPECT_FALSE(screen->scannerView()->isScanning());
        home.clock().advance(0.99);
        EXPECT_FALSE(screen->scannerView()->isScanning());
        home.clock().advance(0.01);
        EXPECT_TRUE(screen->scannerView()->isScanning());
        backend.clearFaults();
    }
    ASSERT_FALSE(reporter->events.isEmpty());
}

// A UPC-E symbol holds the short form of a UPC-A: the lookup asks for the UPC-A, which a
// record carries as its EAN-13; its eight digits would be asked for as an EAN-8, another
// article's number.
TEST(MachineReadableCode, AUPCECodeIsLookedUpByItsUPCA)
{
    const struct {
        const char* upcE;
        const char* upcA;
    } cases[] = {{"01234565", "012345000065"}, {"04252614", "042100005264"}, {"01234505", "012000003455"},
                 {"01234535", "012300000455"}, {"01234545", "012340000055"},
                 // Not the form of a UPC-E: as it is.
                 {"21234565", "21234565"}, {"0123456", "0123456"}};
    for (const auto& c : cases) {
        const MZRMachineReadableCodeObject code(QString::fromLatin1(c.upcE), platform::capture::BarcodeFormat::UPCE, {}, {});
        EXPECT_EQ(code.lookupValue(), QString::fromLatin1(c.upcA)) << c.upcE;
    }
    const MZRMachineReadableCodeObject ean8(QStringLiteral("01234565"), platform::capture::BarcodeFormat::EAN8, {}, {});
    EXPECT_EQ(ean8.lookupValue(), QStringLiteral("01234565")) << "an EAN-8 stays";
}

TEST_F(CodeScannerScreen, AFilmedUPCECodeIsAskedForByItsUPCA)
{
    camera->setPictures(
        {testsupport::codePicture(scannerscreens::kFrameSize, {{ZXing::BarcodeFormat::UPCE, "01234565", QRect(220, 160, 200, 150)}})});
    showScreen();
    film(screen->scannerView());
    ASSERT_TRUE(answered());
    EXPECT_EQ(backend.requestsTo("/rest/articles/ean/012345000065/detail").size(), 1u);
    EXPECT_EQ(eanRequests(), 1);
}

TEST_F(CodeScannerScreen, AFoundArticleIsReportedWithItsTitleAndId)
{
    showScreen();
    screen->didReadCode(QStringLiteral("4000000041016"));
    ASSERT_TRUE(answered());
    ASSERT_EQ(reporter->events.size(), 1);
    EXPECT_EQ(reporter->events.at(0).attributes.value("Article").toString(), QStringLiteral("Die letzte Fähre"));
    EXPECT_EQ(reporter->events.at(0).attributes.value("Article Id").toLongLong(), 4101);
}

// A find that is already at the front changes nothing, and its card's reading-sample
// button pulses to show where it is.
TEST_F(CodeScannerScreen, AFindAlreadyInFrontStaysAndItsSampleButtonPulses)
{
    MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001"}));
    showScreen();
    // The grid reloads with the find, so its first card is asked for anew each time.
    const auto sampleButton = [&]() -> platform::ui::Button* {
        window->layoutIfNeeded();
        auto* cell = qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(
            screen->resultsCollectionViewController()->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(0, 0)));
        return cell ? cell->buttonContainer()->readingButton() : nullptr;
    };
    ASSERT_TRUE(sampleButton() && !sampleButton()->isHidden());
    const QRectF rest = sampleButton()->frame();

    screen->addArticleToResults(fetchOne("1001"));
    // The pulse starts when the grid's batch has ended: watch a second in small steps.
    double widest = 0;
    for (int step = 0; step < 40; ++step) {
        testsupport::drainEvents();
        home.clock().advance(0.025);
        ASSERT_TRUE(sampleButton());
        widest = std::max(widest, sampleButton()->frame().width());
        EXPECT_EQ(sampleButton()->frame().center(), rest.center());
    }
    EXPECT_NEAR(widest, rest.width() * 1.3, 0.01);
    EXPECT_EQ(sampleButton()->frame(), rest);
    EXPECT_EQ(shownIds(), QStringList({"1001", "2001"}));
    EXPECT_EQ(storedIds(), QStringList({"1001", "2001"}));
}

// The camera never restarts for a screen that is gone or covered by its results, nor
// while the app is in the background.
TEST_F(CodeScannerScreen, NoFrameIsReadAfterLeavingDuringALookup)
{
    playCode("4000000041016");
    const std::vector<const char*> cases = {"leave before the answer", "leave after the answer", "fullscreen",
                                            "background"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        screen = new MZRCodeScannerComponentViewController;
        showScreen();
        MZRScannerView* camera = screen->scannerView();
        film(camera); // takes the code and starts the lookup
        ASSERT_FALSE(camera->isScanning());
        const std::string name = c;
        if (name == "leave before the answer") {
            navigation->pushViewController(new platform::ui::ViewController, false);
            ASSERT_TRUE(runUntil([&] { return screen->activityIndicatorContainerView()->isHidden(); }));
        } else if (name == "leave after the answer") {
            ASSERT_TRUE(answered());
            navigation->pushViewController(new platform::ui::ViewController, false);
        } else if (name == "fullscreen") {
            screen->toggleFullscreen();
            ASSERT_TRUE(runUntil([&] { return screen->activityIndicatorContainerView()->isHidden(); }));
        } else {
            Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
            ASSERT_TRUE(answered());
        }
        expectTheCameraStaysOff(camera);
        if (name == "background") {
            Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
            EXPECT_TRUE(camera->isScanning());
        }
    }
}

// Back in front before the lookup's answer, the camera waits for it: filming under the veil
// took the same code again and looked it up twice.
TEST_F(CodeScannerScreen, BackBeforeTheAnswerTheCameraWaitsForIt)
{
    playCode("4000000041016");
    for (const char* c : {"background", "another screen"}) {
        SCOPED_TRACE(c);
        screen = new MZRCodeScannerComponentViewController;
        showScreen();
        MZRScannerView* camera = screen->scannerView();
        backend.addFault({.path = "/rest/articles/ean/4000000041016/detail", .hold = true});
        film(camera); // takes the code and starts the lookup
        if (std::string(c) == "background") {
            Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
            Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
        } else {
            navigation->pushViewController(new platform::ui::ViewController, false);
            navigation->popViewController(false);
            testsupport::drainEvents();
        }
        expectTheCameraStaysOff(camera);
        backend.releaseHeldRequests();
        ASSERT_TRUE(answered());
        home.clock().advance(MZRCodeScannerComponentViewController::kRestartDelay);
        testsupport::drainEvents();
        EXPECT_TRUE(camera->isScanning()) << "a second after the answer";
        EXPECT_EQ(backend.requestCountTo("/rest/articles/ean/4000000041016/detail"), 1u);
        backend.clearRequests();
    }
}

// A frame with two codes looks up both; the veil and the camera's rest last until the
// second answer, or the camera took the codes again while one was still out.
TEST_F(CodeScannerScreen, TwoCodesInOneFrameKeepTheCameraAtRestUntilBothAreAnswered)
{
    const std::string found = "4000000041016";
    const std::string unknown = "4006381333931";
    camera->setPictures({testsupport::codePicture(scannerscreens::kFrameSize, {{ZXing::BarcodeFormat::EAN13, found, QRect(220, 120, 200, 110)},
                                                               {ZXing::BarcodeFormat::EAN13, unknown, QRect(220, 250, 200, 110)}})});
    showScreen();
    backend.addFault({.path = "/rest/articles/ean/" + unknown + "/detail", .hold = true});
    film(screen->scannerView());
    ASSERT_TRUE(runUntil([&] { return shownIds().contains("4101"); })) << "the first answer is in";
    ASSERT_EQ(backend.openRequestsTo("/rest/articles/ean/" + unknown + "/detail"), 1) << "both codes were read";
    EXPECT_FALSE(screen->activityIndicatorContainerView()->isHidden()) << "a lookup is still out";
    expectTheCameraStaysOff(screen->scannerView());

    backend.releaseHeldRequests();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(screen->activityIndicatorContainerView()->isHidden());
    home.clock().advance(MZRCodeScannerComponentViewController::kRestartDelay);
    testsupport::drainEvents();
    EXPECT_TRUE(screen->scannerView()->isScanning()) << "a second after the last answer";
    EXPECT_EQ(backend.requestCountTo("/rest/articles/ean/" + found + "/detail"), 1u);
    EXPECT_EQ(backend.requestCountTo("/rest/articles/ean/" + unknown + "/detail"), 1u);
}

// A find stored by another screen (the graph's scanner) while this one is away stays when a
// lookup of this one is answered after it.
TEST_F(CodeScannerScreen, ALookupAnsweredWhileAwayKeepsWhatWasStoredMeanwhile)
{
    MZRCodeScannerComponentViewController::persistArticles(fetch({"1001"}));
    playCode("4000000041016");
    showScreen();
    backend.addFault({.path = "/rest/articles/ean/4000000041016/detail", .hold = true});
    film(screen->scannerView()); // takes the code and starts the lookup
    navigation->pushViewController(new platform::ui::ViewController, false);
    Articles meanwhile = MZRCodeScannerComponentViewController::storedArticles();
    meanwhile.push_back(fetch({"2001"}).front());
    MZRCodeScannerComponentViewController::persistArticles(meanwhile);
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&] { return screen->activityIndicatorContainerView()->isHidden(); }));
    EXPECT_EQ(storedIds(), QStringList({"4101", "1001", "2001"}));
}

// A logout or a shop switch clears the stored results: a find looked up before is not the
// next user's.
TEST_F(CodeScannerScreen, AFindAnsweredAfterTheResultsWereClearedIsNotStored)
{
    for (const quint32 clearing : {quint32(MZRLocalUserDataAllButFavorites), quint32(0xFFFFFFFF)}) {
        SCOPED_TRACE(clearing);
        MZRCodeScannerComponentViewController::persistArticles(fetch({"1001"}));
        playCode("4000000041016");
        screen = new MZRCodeScannerComponentViewController;
        showScreen();
        backend.addFault({.path = "/rest/articles/ean/4000000041016/detail", .hold = true});
        film(screen->scannerView());
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/rest/articles/ean/4000000041016/detail") == 1; }));
        MZRBackendService::clearLocalUserDataWithOptions(clearing);
        backend.releaseHeldRequests();
        ASSERT_TRUE(runUntil([&] { return screen->activityIndicatorContainerView()->isHidden(); }));
        EXPECT_TRUE(storedIds().isEmpty());
        EXPECT_TRUE(shownIds().isEmpty());
        backend.clearFaults();
    }
}

// A logout (a login form's cancel after a refused token) clears the results under the form
// presented over the screen: they are gone once it went.
TEST_F(CodeScannerScreen, ResultsClearedByALogoutUnderAPresentedFormAreGoneOnceItWent)
{
    MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001"}));
    showScreen();
    ASSERT_EQ(shownIds(), QStringList({"1001", "2001"}));
    screen->presentViewController(new platform::ui::ViewController);
    testsupport::drainEvents();
    MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
    platform::NotificationCenter::defaultCenter().post(MZRUserLoggedOutNotification);
    screen->dismissViewController();
    testsupport::drainEvents();
    EXPECT_TRUE(shownIds().isEmpty());
}

// A screen presented over the scanner, by its stack (as the reading sample) or by the
// screen (as the format picker), covers it without its leaving: the camera stops as if it
// had gone, a code taken before it stopped is not looked up, neither a restart after a
// lookup nor a return from the background films under it, and once it has gone the camera
// takes the next code.
TEST_F(CodeScannerScreen, NothingIsReadUnderAPresentedScreen)
{
    playCode("4000000041016");
    enum class Under { Nothing, ACodeAtOnce, ALookupsAnswer, TheBackground };
    struct Case {
        const char* name;
        bool byTheStack;
        Under under;
    };
    const std::vector<Case> cases = {
        {"by the stack, the camera filming", true, Under::Nothing},
        {"by the screen, a code in view at once", false, Under::ACodeAtOnce},
        {"by the stack, a lookup answered under it", true, Under::ALookupsAnswer},
        {"by the screen, back from the background under it", false, Under::TheBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* counting = new CountingScreen;
        screen = counting;
        showScreen();
        MZRScannerView* camera = screen->scannerView();
        ASSERT_TRUE(camera->isScanning());
        if (c.under == Under::ALookupsAnswer)
            film(camera); // takes the code and starts the lookup
        const QStringList looked = counting->codes;
        platform::ui::ViewController* presenter =
            c.byTheStack ? static_cast<platform::ui::ViewController*>(navigation) : screen;
        presenter->presentViewController(new platform::ui::ViewController);
        testsupport::drainEvents();
        switch (c.under) {
        case Under::Nothing:
            break;
        case Under::ACodeAtOnce:
            film(camera);
            break;
        case Under::ALookupsAnswer:
            ASSERT_TRUE(answered());
            break;
        case Under::TheBackground:
            Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
            Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
            break;
        }
        expectTheCameraStaysOff(camera);
        EXPECT_EQ(counting->codes, looked);

        presenter->dismissViewController();
        testsupport::drainEvents();
        home.clock().advance(MZRCodeScannerComponentViewController::kPresentationCheckInterval);
        EXPECT_TRUE(camera->isScanning());
        film(camera);
        EXPECT_EQ(counting->codes, looked + QStringList({"4000000041016"}));
    }
}

TEST_F(CodeScannerScreen, HalvesOfTheScreen)
{
    struct Case {
        const char* name;
        bool landscape;
        QSizeF window;
    };
    const std::vector<Case> cases = {{"portrait", false, {375, 667}}, {"landscape", true, {667, 375}}};
    camera->setTorchAvailable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Device::setOrientation(c.landscape ? platform::Device::Orientation::Landscape
                                                     : platform::Device::Orientation::Portrait);
        screen = new MZRCodeScannerComponentViewController;
        showScreen(c.window);
        const QRectF bounds = screen->view()->bounds();
        const double title = MZRScanResultsContainerView::kTitleBarHeight;
        const QRectF cameraFrame = c.landscape ? QRectF(0, 0, bounds.width() / 2, bounds.height())
                                               : QRectF(0, 0, bounds.width(), bounds.height() / 2 + title);
        EXPECT_EQ(screen->scannerView()->frame(), cameraFrame);
        EXPECT_EQ(screen->resultsContainerView()->frame(),
                  c.landscape ? QRectF(bounds.width() / 2, 0, bounds.width() / 2, bounds.height())
                              : QRectF(0, bounds.height() / 2, bounds.width(), bounds.height() / 2));
        ASSERT_TRUE(screen->flashlightButton());
        EXPECT_FALSE(screen->flashlightButton()->isHidden());

        screen->toggleFullscreen();
        EXPECT_FALSE(screen->scannerView()->isScanning());
        EXPECT_TRUE(screen->scannerView()->isHidden());
        EXPECT_TRUE(screen->flashlightButton()->isHidden());
        // The animation starts with the next frame: a little more than its duration.
        home.clock().advance(MZRCodeScannerComponentViewController::kFullscreenAnimationDuration + 0.1);
        testsupport::drainEvents();
        expectNear(screen->resultsContainerView()->frame(), bounds);
        // Coming back to the screen leaves the camera off under the results.
        coverAndUncover();
        EXPECT_FALSE(screen->scannerView()->isScanning());

        // Selecting the tab brings the camera back.
        screen->resetViewState();
        // The animation starts with the next frame: a little more than its duration.
        home.clock().advance(MZRCodeScannerComponentViewController::kFullscreenAnimationDuration + 0.1);
        ASSERT_TRUE(runUntil([&] { return screen->scannerView()->isScanning(); }));
        EXPECT_FALSE(screen->scannerView()->isHidden());
        EXPECT_FALSE(screen->flashlightButton()->isHidden());
        EXPECT_FALSE(screen->resultsContainerView()->isFullscreen());
        screen->resetViewState(); // in the split view nothing changes
        EXPECT_FALSE(screen->resultsContainerView()->isFullscreen());
    }
}

// The results grid lays out the scanner's cards as many to a row as fit; the layout
// toggle switches it to the list, for the other article lists too.
TEST_F(CodeScannerScreen, TheResultsGridPutsCardsSideBySideAndTogglesToTheList)
{
    struct Idiom {
        ~Idiom() { platform::Device::setIdiom(platform::Device::Idiom::Phone); }
    } idiomBack;
    struct Case {
        const char* name;
        platform::Device::Idiom idiom;
        QSizeF window;
        int perRow;
        QString listCell;
    };
    const std::vector<Case> cases = {
        {"phone", platform::Device::Idiom::Phone, {375, 667}, 2, "MZRCodeScannerResultsListCell"},
        {"tablet", platform::Device::Idiom::Pad, {768, 1024}, 3, "MZRShopArticleListCollectionViewCell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Device::setIdiom(c.idiom);
        MZRUserSettings().setLayoutMode(0);
        MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001", "3001", "4001"}));
        screen = new MZRCodeScannerComponentViewController;
        showScreen(c.window);
        platform::ui::CollectionView* grid = screen->resultsCollectionViewController()->collectionView();
        window->layoutIfNeeded();
        const auto cell = [&](int item) { return grid->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(item, 0)); };
        ASSERT_TRUE(cell(0));
        EXPECT_TRUE(qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(cell(0)));
        int perRow = 0;
        for (int item = 0; item < 4 && cell(item) && cell(item)->frame().y() == cell(0)->frame().y(); ++item)
            ++perRow;
        EXPECT_EQ(perRow, c.perRow);

        screen->toggleLayout();
        window->layoutIfNeeded();
        EXPECT_EQ(MZRUserSettings().layoutMode(), 1u);
        ASSERT_TRUE(cell(0));
        EXPECT_EQ(QString::fromLatin1(cell(0)->metaObject()->className()), c.listCell);
        screen->toggleLayout();
        EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);

        // Another list switched the app to its list layout meanwhile: the button shows it,
        // and its first tap brings the cards back.
        navigation->pushViewController(new platform::ui::ViewController, false);
        MZRUserSettings().setLayoutMode(1);
        navigation->popViewController(false);
        window->layoutIfNeeded();
        EXPECT_EQ(screen->layoutToggleButtonState(), 1u);
        screen->toggleLayout();
        window->layoutIfNeeded();
        EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
        ASSERT_TRUE(cell(0));
        EXPECT_TRUE(qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(cell(0)));
    }
}

// The last cards keep clear of the tab bar; on a tablet in landscape the bar above
// counts against it.
TEST_F(CodeScannerScreen, TheResultsKeepClearOfTheTabBar)
{
    struct Idiom {
        ~Idiom() { platform::Device::setIdiom(platform::Device::Idiom::Phone); }
    } idiomBack;
    struct Case {
        const char* name;
        platform::Device::Idiom idiom;
        bool landscape;
        QSizeF window;
    };
    const std::vector<Case> cases = {
        {"phone", platform::Device::Idiom::Phone, false, {375, 667}},
        {"tablet", platform::Device::Idiom::Pad, false, {768, 1024}},
        {"tablet in landscape", platform::Device::Idiom::Pad, true, {1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Device::setIdiom(c.idiom);
        platform::Device::setOrientation(c.landscape ? platform::Device::Orientation::Landscape
                                                     : platform::Device::Orientation::Portrait);
        screen = new MZRCodeScannerComponentViewController;
        navigation = new platform::ui::NavigationController(screen);
        auto* tabs = new platform::ui::TabBarController;
        tabs->setViewControllers({navigation, new platform::ui::ViewController});
        window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), c.window));
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        testsupport::drainEvents();
        const double tabBar = tabs->tabBar()->frame().height();
        ASSERT_GT(tabBar, 0);
        const double expected = c.landscape ? tabBar - navigation->navigationBar()->frame().height() : tabBar;
        platform::ui::CollectionView* grid = screen->resultsCollectionViewController()->collectionView();
        EXPECT_EQ(grid->contentInset(), QMarginsF(0, 0, 0, expected));
        EXPECT_EQ(grid->scrollIndicatorInsets(), QMarginsF(0, 0, 0, expected));
    }
}

// A find the graph's scanner stores while this screen shows its list (the graph opened from
// the tablet's search over this tab) is shown at once, and a removal after it keeps it.
TEST_F(CodeScannerScreen, AFindOfTheGraphsScannerStaysWhenAnEntryIsRemovedAfterIt)
{
    MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001"}));
    showScreen();
    ASSERT_EQ(shownIds(), QStringList({"1001", "2001"}));
    MZRNextScanViewController::persistResult(fetch({"4101"}).front());
    testsupport::drainEvents();
    EXPECT_EQ(shownIds(), QStringList({"1001", "2001", "4101"}));
    screen->removeArticleAtIndex(1);
    testsupport::drainEvents();
    EXPECT_EQ(shownIds(), QStringList({"1001", "4101"}));
    EXPECT_EQ(storedIds(), QStringList({"1001", "4101"}));
}

// The delete cell asks first, with the one question of the screen at every press.
TEST_F(CodeScannerScreen, DeletingAllAsksEveryTime)
{
    MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001"}));
    showScreen();
    const auto ask = [&]() -> platform::ui::AlertController* {
        screen->codeScannerResultsDataSourceDidPressDeleteButton(*screen->resultsDataSource());
        testsupport::drainEvents();
        platform::ui::AlertController* question = screen->alertController() ? screen->alertController()->alertController() : nullptr;
        return question && question->presentingViewController() ? question : nullptr;
    };
    platform::ui::AlertController* question = ask();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), platform::localizedString(QStringLiteral("code_scanner_delete_all_message")));
    testsupport::tap(question->buttonForAction(1)); // cancel
    testsupport::drainEvents();
    // As the app's event loop does after the dismissal: the question is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownIds(), QStringList({"1001", "2001"}));

    question = ask();
    ASSERT_TRUE(question) << "asked again";
    testsupport::tap(question->buttonForAction(0)); // delete
    testsupport::drainEvents();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_TRUE(screen->resultsContainerView()->collectionViewContainer()->isHidden());
}

TEST_F(CodeScannerScreen, EmptyListShowsTheHintAndTheCameraMissingLeavesTheList)
{
    camera->present = false;
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->scannerView() && screen->scannerView()->isHidden(); }));
    MZRScanResultsContainerView* results = screen->resultsContainerView();
    EXPECT_FALSE(results->isHidden()); // only a refused camera hides the list
    EXPECT_TRUE(results->collectionViewContainer()->isHidden());
    EXPECT_TRUE(results->titleLabel()->isHidden());
    EXPECT_FALSE(results->layoutToggleButton()->isEnabled());
    EXPECT_FALSE(results->emptyLabel()->isHidden());

    screen->addArticleToResults(fetchOne("1001"));
    EXPECT_FALSE(results->collectionViewContainer()->isHidden());
    EXPECT_TRUE(results->layoutToggleButton()->isEnabled());
}

// The camera notices stand over the camera's half, clear of the results beside it in
// landscape; a refused camera hides the results, and its notice takes the whole width.
TEST_F(CodeScannerScreen, TheCameraNoticesStandOverTheCameraHalf)
{
    struct Case {
        const char* name;
        bool refused;
        bool landscape;
        QSizeF window;
    };
    const std::vector<Case> cases = {
        {"no camera, portrait", false, false, {375, 667}},
        {"no camera, landscape", false, true, {667, 375}},
        {"refused, landscape", true, true, {667, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->present = c.refused;
        camera->refused = c.refused;
        platform::Device::setOrientation(c.landscape ? platform::Device::Orientation::Landscape
                                                     : platform::Device::Orientation::Portrait);
        screen = new MZRCodeScannerComponentViewController;
        show(screen, c.window);
        ASSERT_TRUE(runUntil([&] { return !screen->floatingAlertsViewController()->floatingAlerts().isEmpty(); }));
        window->layoutIfNeeded();
        const QRectF notice = screen->floatingAlertsViewController()->view()->frame();
        const QRectF area = c.refused ? screen->view()->bounds() : screen->scannerView()->frame();
        EXPECT_EQ(notice.left(), area.left());
        EXPECT_EQ(notice.width(), area.width());
        EXPECT_GT(notice.height(), 0);
        if (!c.refused && c.landscape) {
            EXPECT_LE(notice.right(), screen->resultsContainerView()->frame().left());
        }
    }
}

TEST_F(CodeScannerScreen, ARefusedCameraHidesTheList)
{
    camera->refused = true;
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->scannerView() && screen->scannerView()->isHidden(); }));
    EXPECT_TRUE(screen->resultsContainerView()->isHidden());
}

// A refresh that ends while the screen shows the list puts its result on screen, so the
// next change there (a scan) stores the refreshed entries, not those shown before.
TEST_F(CodeScannerScreen, TheNextScanAfterARefreshKeepsTheRefreshedEntries)
{
    Articles list = fetch({"1001"});
    list[0]->setTitel(QStringLiteral("Alt"));
    list.push_back(MZRShopArticle::createWithArticleId(9600001, QString(), QString(), QStringLiteral("Vergriffen")));
    MZRCodeScannerComponentViewController::persistArticles(list);
    showScreen();
    ASSERT_EQ(shownIds(), QStringList({"1001", "9600001"}));

    bool refreshed = false;
    MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion([&] { refreshed = true; });
    ASSERT_TRUE(runUntil([&] { return refreshed; }));
    EXPECT_EQ(shownIds(), QStringList({"1001", "9600001!"})) << "shown as stored";

    screen->didReadCode(QStringLiteral("4000000041016"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(shownIds(), QStringList({"4101", "1001", "9600001!"}));
    EXPECT_EQ(storedIds(), QStringList({"4101", "1001", "9600001!"}));
    EXPECT_EQ(stored().at(1)->titel(), QStringLiteral("Der Sommer am See")) << "the fresh record stays";
    EXPECT_FALSE(MZRCodeScannerComponentViewController::needsArticleUpdate());
}

TEST_F(CodeScannerScreen, TapsOpenThePagerOverTheEntriesThatCanBeOpened)
{
    // The deprecated entry is one the shop no longer has, so the refresh its tap starts
    // keeps it deprecated on screen.
    Articles list = fetch({"1001", "3001", "4001"});
    list.insert(list.begin() + 1, MZRShopArticle::createWithArticleId(9600001, QString(), QString(), QStringLiteral("Vergriffen")));
    list[1]->setDeprecated(true);
    MZRCodeScannerComponentViewController::persistArticles(list);
    showScreen();
    auto* grid = screen->resultsCollectionViewController();
    const auto tap = [&](int item) {
        screen->didSelectArticleAtIndexPath(*grid, screen->resultsDataSource()->displayData().at(item),
                                            platform::ui::IndexPath::forItem(item, 0));
    };

    // A deprecated entry opens nothing but refreshes the list.
    backend.clearRequests();
    tap(1);
    EXPECT_FALSE(screen->isOpeningArticle());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    ASSERT_TRUE(runUntil([&] { return lastUpdate().isValid(); }));

    tap(2);
    tap(3); // while the first opens
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(navigation->topViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->selectedArticleIndex(), 1);
    QStringList paged;
    for (const QVariant& item : screen->detailPagesDataSource()->displayData())
        paged << QString::number(item.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong());
    EXPECT_EQ(paged, QStringList({"1001", "3001", "4001"}));

    navigation->popViewController(false);
    testsupport::drainEvents();
    EXPECT_FALSE(screen->isOpeningArticle());
}

// The card buttons: a detail record that could not be had opens neither the reader nor
// the format picker; the cart's picker leaves out downloads.
TEST_F(CodeScannerScreen, CardButtons)
{
    QStringList opened;
    MZRArticleFeatureHooks& hooks = MZRArticleFeatureHooks::shared();
    hooks.showModalReadingSample = [&](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController&) {
        opened << QStringLiteral("reader %1 %2").arg(article->artikelId().toLongLong()).arg(article->articleSamples().size());
    };
    hooks.presentFormatPicker = [&](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController&,
                                    bool hidesDownloadContent, MZRArticleFeatureHooks::FormatPickerCompletion) {
        opened << QString::fromLatin1(hidesDownloadContent ? "picker without downloads %1" : "picker %1")
                      .arg(article->artikelId().toLongLong());
    };
    const auto bare = [](qint64 id, bool multipleFormats) {
        auto article = MZRShopArticle::createWithArticleId(id, QString(), QString(), QStringLiteral("Artikel"));
        article->setHasReadingSamples(true);
        article->setHasMultipleFormats(multipleFormats);
        article->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityK);
        return article;
    };
    // A lost connection ends with the offline toast: the moment to look.
    samplebackend::Fault lost;
    lost.count = 2;
    lost.drop = true;
    struct Case {
        const char* name;
        std::shared_ptr<MZRShopArticle> article;
        quint64 button;
        bool fails;
        QStringList opened;
    };
    const std::vector<Case> cases = {
        {"sample after the detail record", bare(4001, false), MZRCodeScannerResultsButtonTypeReadingSample, false, {"reader 4001 1"}},
        {"sample, detail record failed", bare(4001, false), MZRCodeScannerResultsButtonTypeReadingSample, true, {}},
        {"cart, formats known", fetchOne("1001"), MZRCodeScannerResultsButtonTypeShoppingCart, false, {"picker without downloads 1001"}},
        {"wish list, formats known", fetchOne("1001"), MZRCodeScannerResultsButtonTypeWishlist, false, {"picker 1001"}},
        {"cart, detail record failed", bare(1001, true), MZRCodeScannerResultsButtonTypeShoppingCart, true, {}},
    };
    showScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        screen->addArticleToResults(c.article);
        window->layoutIfNeeded();
        auto* cell = qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(
            screen->resultsCollectionViewController()->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(0, 0)));
        ASSERT_TRUE(cell);
        if (c.fails) {
            lost.path = "/rest/articles/" + std::to_string(c.article->artikelId().toLongLong()) + "/detail";
            backend.addFault(lost);
        }
        screen->buttonClickedOnCell(*cell, c.button);
        ASSERT_TRUE(runUntil([&] {
            if (c.fails)
                moveToRetry();
            return !opened.isEmpty() || !toasts().isEmpty();
        }));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(toasts().isEmpty(), !c.fails);
        qDeleteAll(window->findChildren<MZRToastView*>());
        backend.clearFaults();
        screen->removeAllArticles();
    }
}

// A detail record that comes after the screen was left (an article opened meanwhile) opens
// neither the reader nor the format picker over what shows now.
TEST_F(CodeScannerScreen, ADetailRecordAnsweredAfterTheScreenWasLeftOpensNothing)
{
    QStringList opened;
    MZRArticleFeatureHooks& hooks = MZRArticleFeatureHooks::shared();
    hooks.showModalReadingSample = [&](const std::shared_ptr<MZRShopArticle>&, platform::ui::ViewController&) {
        opened << QStringLiteral("reader");
    };
    hooks.presentFormatPicker = [&](const std::shared_ptr<MZRShopArticle>&, platform::ui::ViewController&, bool,
                                    MZRArticleFeatureHooks::FormatPickerCompletion) { opened << QStringLiteral("picker"); };
    showScreen();
    for (const quint64 button : {MZRCodeScannerResultsButtonTypeReadingSample, MZRCodeScannerResultsButtonTypeWishlist}) {
        SCOPED_TRACE(button);
        auto article = MZRShopArticle::createWithArticleId(4001, QString(), QString(), QStringLiteral("Artikel"));
        article->setHasReadingSamples(true);
        article->setHasMultipleFormats(true);
        screen->addArticleToResults(article);
        window->layoutIfNeeded();
        auto* cell = qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(
            screen->resultsCollectionViewController()->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(0, 0)));
        ASSERT_TRUE(cell);
        backend.addFault({.path = "/rest/articles/4001/detail", .delayMs = 200});
        screen->buttonClickedOnCell(*cell, button);
        navigation->pushViewController(new platform::ui::ViewController, false);
        ASSERT_TRUE(runUntil([&] {
            return backend.requestCountTo("/rest/articles/4001/detail") == 1 && MZRWebService::networkActivityCount() == 0;
        }));
        testsupport::drainEvents();
        EXPECT_TRUE(opened.isEmpty());
        navigation->popViewController(false);
        testsupport::drainEvents();
        backend.clearFaults();
        backend.clearRequests();
        screen->removeAllArticles();
    }
}

} // namespace
