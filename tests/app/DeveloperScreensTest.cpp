// Developer builds open a tab and a screen for a look from the command line, for a
// screenshot: in the tab bar itself, and with the real program.
#include "AppTestFixture.h"
#include "LocalBackend.h"
#include "ShopProgram.h"

#include "MZRAppDelegate.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleDetailViewController.h"
#include "MZRArticleDetailViewController_iPad.h"
#include "MZRAuthorArticlesCollectionViewDataSource.h"
#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRBackendNotifications.h"
#include "MZRDeveloperScreenOpener.h"
#include "MZRFirstLoadReporting.h"
#include "MZRFormSheetViewController.h"
#include "MZRImageManager.h"
#include "MZRLoginTableViewController.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRWebService.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRViewController_iPad.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"

#include "foundation/Clock.h"
#include "foundation/Device.h"
#include "foundation/NotificationCenter.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <typeinfo>

namespace {

// Registered by the test fixture itself, so it also shows that the opener finds screens added to
// the registry from outside the kit's samples.
const QString kLoadingSample = QStringLiteral("MZRLoadingSampleScreen");
// Serves both as the tab name given to the opener and as the identifier by which the tab bar finds
// the cart's navigation controller.
const QString kCart = QStringLiteral("MZRShoppingCartViewController");

// A list screen whose first page is still on its way.
class LoadingSampleScreen : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    // Stays true until the test calls endFirstLoad(), so the test alone decides when the screen
    // counts as loaded.
    bool isLoadingFirstContent() const override { return m_loading; }
    void endFirstLoad()
    {
        // The flag changes before the notice goes out, so that whoever is told and then asks
        // isLoadingFirstContent() again reads false.
        m_loading = false;
        firstLoadDidFinish();
    }

private:
    bool m_loading = true;
};

// A screen that asks for a picture as it appears, as a list's cells ask for their covers.
class PictureSampleScreen : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit PictureSampleScreen(QUrl picture) : m_picture(std::move(picture)) {}
    bool pictureCame() const { return m_pictureCame; }

protected:
    // The load starts while the screen is being shown, so it is already under way when open()
    // returns and the opener has something to wait for.
    void viewWillAppear(bool animated) override
    {
        MZRBaseViewController::viewWillAppear(animated);
        // The callback writes into this screen, so the screen must live until the load has ended;
        // the test using it waits for that before it lets go. A null image leaves the flag false,
        // so pictureCame() means a real picture and not just an answer.
        MZRImageManager::sharedInstance().loadImageWithURL(m_picture, nullptr, [this](const auto& image, const auto&) {
            m_pictureCame = !image.isNull();
        });
    }

private:
    QUrl m_picture;
    bool m_pictureCame = false;
};

// What the opener's completion reported. `calls` is a count and not a flag, so that a second
// report is noticed; `status` and `message` hold the latest one.
struct Outcome {
    int calls = 0;
    int status = -1;
    QString message;
};

// Adds the sample screens to the tab bar fixture. They are registered after the base set-up, and
// the loading sample is taken out again before the base tear-down, because the registry is shared
// by the whole process and would carry the name into later tests.
class DeveloperScreensTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        MZRDeveloperScreenOpener::registerKitSampleScreens();
        // The registry gets a factory, so each opening builds a new screen that is still loading,
        // whatever an earlier test did with its own.
        MZRSampleScreenRegistry::registerScreen(kLoadingSample, []() { return new LoadingSampleScreen; });
    }
    void TearDown() override
    {
        MZRSampleScreenRegistry::unregisterScreen(kLoadingSample);
        AppTestFixture::TearDown();
    }

    // The completion writes through a reference, so the Outcome has to live for as long as the
    // opener may still report.
    MZRDeveloperScreenOpener::Completion recordInto(Outcome& outcome)
    {
        return [&outcome](int status, const QString& message) {
            ++outcome.calls;
            outcome.status = status;
            outcome.message = message;
        };
    }
};

// The clock of one test, put back at its end.
class InstalledVirtualClock {
public:
    // Installing the clock returns the one in force before, which the destructor puts back. The
    // object's scope is therefore the stretch in which time stands still unless the test advances
    // it.
    InstalledVirtualClock() : m_previous(platform::Clock::setCurrent(m_clock)) {}
    ~InstalledVirtualClock() { platform::Clock::setCurrent(m_previous); }
    // Gives access to the virtual clock itself, so a test writes (*clock).advance(0.5) to let half
    // a second pass.
    platform::VirtualClock& operator*() const { return *m_clock; }

private:
    // Must stay declared above m_previous: members are initialised in the order of declaration,
    // and the initialiser of m_previous hands m_clock to setCurrent(). The other way round it
    // would pass on a pointer that is not yet constructed.
    std::shared_ptr<platform::VirtualClock> m_clock = std::make_shared<platform::VirtualClock>();
    std::shared_ptr<platform::Clock> m_previous;
};

TEST_F(DeveloperScreensTest, AScreenPushedOntoATabOfTheMoreListIsReadyOnlyOnceItsFirstLoadHasEnded)
{
    MZRViewController& tabBar = showTabBar();
    MZRDeveloperScreenOpener opener(kCart, kLoadingSample);
    Outcome outcome;
    opener.open(tabBar, recordInto(outcome));

    // The screen exists as soon as open() returns; it is the completion that waits for the
    // content. The cast also proves that the factory registered for this name was used.
    auto* screen = qobject_cast<LoadingSampleScreen*>(opener.openedScreen());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isAppearing());
    // On the phone the cart lives in the More list: the screen lands above the cart's root.
    auto* cart = qobject_cast<MZRNavigationController*>(tabBar.viewControllerForIdentifier(kCart));
    EXPECT_EQ(tabBar.selectedViewController(), cart);
    const QList<platform::ui::ViewController*> shown = tabBar.moreNavigationController()->viewControllers();
    // Two entries are needed at the least, the cart's root and the screen above it, and the index
    // size() - 2 below relies on that.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.last(), screen);
    EXPECT_EQ(shown.at(shown.size() - 2), cart->rootViewController());

    // Lets a completion that was queued too early come out, so that the count of 0 means "still
    // waiting" and not "not yet delivered".
    testsupport::drainEvents();
    EXPECT_EQ(outcome.calls, 0) << "ready before its content";
    screen->endFirstLoad();
    ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady);
    EXPECT_EQ(outcome.message, QString());
}

TEST_F(DeveloperScreensTest, AFirstLoadThatDoesNotEndFailsAfterTheTimeOutAndOnlyOnce)
{
    MZRViewController& tabBar = showTabBar();
    // Installed once the tab bar is up and before open(), so the time-out starts and ends on this
    // clock and the test need not wait for real seconds.
    InstalledVirtualClock clock;
    // Declared outside the block that holds the opener, so that a report made while the opener is
    // being destroyed would still be counted by the last check.
    Outcome outcome;
    {
        MZRDeveloperScreenOpener opener(QString(), kLoadingSample);
        opener.open(tabBar, recordInto(outcome));
        auto* screen = qobject_cast<LoadingSampleScreen*>(opener.openedScreen());
        ASSERT_TRUE(screen);
        // Without --tab the first tab takes the screen.
        EXPECT_EQ(screen->navigationController(), tabBar.viewControllers().value(0));

        (*clock).advance(MZRDeveloperScreenOpener::kFirstLoadTimeout - 0.5);
        // With the 20 s limit named in the message below, the clock now stands at 19.5 s and no
        // report is due.
        testsupport::drainEvents();
        EXPECT_EQ(outcome.calls, 0);
        (*clock).advance(0.5);
        // The extra half second brings the clock to exactly 20 s, so the failure is due at the
        // limit itself and not some time after it.
        testsupport::drainEvents();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusFailed);
        EXPECT_EQ(outcome.message, QStringLiteral("MZRLoadingSampleScreen has not finished its first load after 20 s."));

        // A load that ends after the failure was reported must not turn into a second report,
        // neither now nor when the opener goes away.
        screen->endFirstLoad();
        testsupport::drainEvents();
    }
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(DeveloperScreensTest, UnknownNamesEndWithStatus2AndListWhatCanBeOpened)
{
    // `heading` is the whole first line of the message. A name in `listed` must be a line of its
    // own, indented by two spaces, while a name in `notListed` may not occur anywhere in the text.
    struct Case {
        QString tab;
        QString screen;
        QString heading;
        QStringList listed;
        QStringList notListed;
    };
    // The second case asks for a root screen as if it were a sample. Its name stands in the
    // heading, so it cannot itself be tested as not listed; the cart, another root screen, takes
    // that part.
    const QList<Case> cases{
        {QStringLiteral("MZRNoSuchViewController"), QString(),
         QStringLiteral("Unknown tab \"MZRNoSuchViewController\". Tabs:"),
         {QStringLiteral("MZRInspirationViewController"), kCart},
         {}},
        // Only the screens for a look, not every root screen.
        {kCart, QStringLiteral("MZRInspirationViewController"),
         QStringLiteral("Unknown screen \"MZRInspirationViewController\". Screens for a look:"),
         {QStringLiteral("MZRKitSampleBaseScreen"), QStringLiteral("MZRKitSampleNavigationItems"), kLoadingSample},
         {kCart}},
    };
    MZRViewController& tabBar = showTabBar();
    for (const Case& known : cases) {
        SCOPED_TRACE(known.heading.toStdString());
        MZRDeveloperScreenOpener opener(known.tab, known.screen);
        Outcome outcome;
        opener.open(tabBar, recordInto(outcome));
        ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusUnknownName);
        const QStringList lines = outcome.message.split(u'\n');
        EXPECT_EQ(lines.value(0), known.heading);
        for (const QString& name : known.listed)
            EXPECT_TRUE(lines.contains(QStringLiteral("  ") + name)) << outcome.message.toStdString();
        for (const QString& name : known.notListed)
            EXPECT_FALSE(outcome.message.contains(name)) << outcome.message.toStdString();
        // Holds for the second case too, where the tab is known: an unknown screen name must not
        // leave anything half opened.
        EXPECT_EQ(opener.openedScreen(), nullptr);
    }
}

TEST_F(DeveloperScreensTest, OpensOnceTheFirstSetUpHasEndedWhateverItGave)
{
    MZRViewController& tabBar = showTabBar();
    // Both results of the set-up must lead to an opened screen. The rounds share one tab bar but
    // have an opener and an Outcome each, so the count starts at 0 again.
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success ? "set-up succeeded" : "set-up failed");
        MZRDeveloperScreenOpener opener(kCart, QStringLiteral("MZRKitSampleBaseScreen"));
        Outcome outcome;
        opener.openAfterBackendSetup(tabBar, recordInto(outcome));
        testsupport::drainEvents();
        EXPECT_EQ(opener.openedScreen(), nullptr) << "opened before the set-up ended";

        // Posted by hand, so the test fixes both the moment at which the set-up ends and the
        // result it carries.
        platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr,
                                                           {{MZRNotificationResultsKey, success}});
        ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady) << outcome.message.toStdString();
        platform::ui::ViewController* opened = opener.openedScreen();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isAppearing());

        // Later set-ups (each activation starts one) open nothing more.
        platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr,
                                                           {{MZRNotificationResultsKey, true}});
        testsupport::drainEvents();
        // Compared by address, so a second screen of the same class would be noticed as well.
        EXPECT_EQ(opener.openedScreen(), opened);
        EXPECT_EQ(outcome.calls, 1);
    }
}

// A picture is taken once the covers a screen asked for have come, not with placeholders.
TEST_F(DeveloperScreensTest, AScreenIsReadyOnlyOnceThePicturesItAskedForHaveCome)
{
    // A manager of its own makes loadsInFlight() count the loads of this test alone, whatever
    // earlier tests left in the shared one.
    const auto previousImages = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
    const QString name = QStringLiteral("MZRPictureSampleScreen");
    const QUrl picture = backend.url("/images/covers/77.png");
    MZRSampleScreenRegistry::registerScreen(name, [picture]() { return new PictureSampleScreen(picture); });
    // The delay keeps the picture on its way while the events are drained below; with an instant
    // answer the check for a report that comes too early would show nothing.
    backend.addFault({.path = "/images/covers/77.png", .delayMs = 300});
    MZRViewController& tabBar = showTabBar();
    {
        MZRDeveloperScreenOpener opener(kCart, name);
        Outcome outcome;
        opener.open(tabBar, recordInto(outcome));
        auto* screen = qobject_cast<PictureSampleScreen*>(opener.openedScreen());
        ASSERT_TRUE(screen);
        testsupport::drainEvents();
        EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1);
        EXPECT_EQ(outcome.calls, 0) << "ready while its picture is on its way";
        ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady);
        EXPECT_TRUE(screen->pictureCame());
    }
    // Comes after the block above, so the opener is gone before the name of its screen and the
    // image manager are taken away.
    MZRSampleScreenRegistry::unregisterScreen(name);
    MZRImageManager::setSharedInstance(previousImages);
}

// A screen that does not say when its first load has ended, such as the author's list the
// article page pushes, is pictured once the requests it made as it appeared have ended.
TEST_F(DeveloperScreensTest, AScreenThatDoesNotReportItsLoadIsReadyOnceItsRequestsHaveEnded)
{
    const auto previousImages = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
    MZRViewController& tabBar = showTabBar();
    // Slows the search that fills the author's list, so an opener that did not wait for requests
    // would report while the list is still empty.
    backend.addFault({.path = "/rest/suche/experte/v1", .delayMs = 300});
    MZRDeveloperScreenOpener opener(QString(), QStringLiteral("MZRSearchSampleAuthor"));
    Outcome outcome;
    opener.open(tabBar, recordInto(outcome));
    auto* list = qobject_cast<MZRAuthorArticlesDisplayViewController*>(opener.openedScreen());
    ASSERT_TRUE(list);
    // Should this class report its first load one day, the opener would take its other path and
    // this test would need another screen.
    ASSERT_FALSE(dynamic_cast<MZRFirstLoadReporting*>(list)) << "the case is a screen that does not report";
    ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady) << outcome.message.toStdString();
    // The data source is asked first and the covers after it: the covers can be requested only
    // once the articles are known, so readiness has to outlast two rounds of requests.
    EXPECT_FALSE(list->authorArticlesDataSource()->displayData().isEmpty()) << "ready before the author's articles";
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 0) << "ready before their covers";
    testsupport::drainEvents();
    MZRImageManager::setSharedInstance(previousImages);
}

// Its requests still under way after the time-out, such a screen has not loaded: it fails,
// rather than being pictured as a spinner.
TEST_F(DeveloperScreensTest, AScreenWhoseRequestsOutlastTheTimeOutFails)
{
    MZRViewController& tabBar = showTabBar();
    // A held request stays unanswered until releaseHeldRequests(), so the activity count cannot
    // fall to zero while the clock runs.
    backend.addFault({.path = "/rest/suche/experte/v1", .hold = true});
    InstalledVirtualClock clock;
    MZRDeveloperScreenOpener opener(QString(), QStringLiteral("MZRSearchSampleAuthor"));
    Outcome outcome;
    opener.open(tabBar, recordInto(outcome));
    ASSERT_TRUE(opener.openedScreen());
    // The request has to be under way before the clock is moved. If the time ran out earlier, the
    // screen would have no open request and the case would be a different one.
    ASSERT_TRUE(testsupport::runUntil([] { return MZRWebService::networkActivityCount() > 0; }));
    // 210 steps of 0.1 s make 21 s, one more than the 20 s limit, so rounding in the sum cannot
    // leave the clock short of it. Draining after each small step lets whatever fell due run
    // before time moves on, and the loop stops at the first report.
    for (int step = 0; step < 210 && outcome.calls == 0; ++step) {
        (*clock).advance(0.1);
        testsupport::drainEvents();
    }
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusFailed);
    EXPECT_EQ(outcome.message, QStringLiteral("MZRSearchSampleAuthor still had requests under way after 20 s."));
    // The activity count is shared by the whole process, so the held request is let go and the
    // count awaited at zero before the next test starts.
    backend.releaseHeldRequests();
    EXPECT_TRUE(testsupport::runUntil([] { return MZRWebService::networkActivityCount() == 0; }));
    testsupport::drainEvents();
}

// The category list sample is the screen the category's app URL opens on each device: the
// phone's list, or the tablet's list with side menu in its search-field wrapper. It is
// ready with its first page and the covers of it.
TEST_F(DeveloperScreensTest, TheCategoryListSampleIsTheScreenItsAppURLOpensOnEachDevice)
{
    const auto previousImages = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
    // This is a copy, as auto drops the reference, so it keeps the earlier targets while the next
    // line changes the shared ones. They are assigned back at the end.
    const auto previousTargets = MZRAppURLTargets::shared();
    MZRWebShopCategoryDetailViewController::installAppURLTarget();
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        const bool pad = idiom == platform::Device::Idiom::Pad;
        SCOPED_TRACE(pad ? "tablet" : "phone");
        // Has to come before the tab bar is built, so that the screens made in this round see the
        // right device. Its scope ends with the round.
        testsupport::IdiomScope device(idiom);
        // Both branches give a reference to the phone's class, which the tablet's derives from, so
        // the rest of the round is the same for either. In the second round the call also replaces
        // the phone's window.
        MZRViewController& tabBar = pad ? showTabBar<MZRViewController_iPad>() : showTabBar();
        backend.clearRequests();
        // A first page that takes its time, so that readiness has to wait for it.
        backend.addFault({.path = "/rest/navigation/articles", .delayMs = 300});
        MZRDeveloperScreenOpener opener(QString(), QStringLiteral("MZRShopSampleCategoryList"));
        Outcome outcome;
        opener.open(tabBar, recordInto(outcome));
        ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady) << outcome.message.toStdString();
        platform::ui::ViewController* sample = opener.openedScreen();
        ASSERT_TRUE(sample);

        // The two list classes name their data source differently; taking it out here lets one set
        // of checks serve both devices.
        std::shared_ptr<MZRShopCategoryCollectionViewDataSource> articles;
        if (pad) {
            auto* container = qobject_cast<MZRWebShopCategoryDetailContainerViewController_iPad*>(sample);
            ASSERT_TRUE(container) << mzr_classNameOfViewController(sample).toStdString();
            EXPECT_TRUE(container->searchBar());
            MZRWebShopCategoryDetailViewController_iPad* list = container->categoryDetailViewController();
            EXPECT_TRUE(list->sideMenuViewController());
            articles = list->dataSource();
        } else {
            auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(sample);
            ASSERT_TRUE(list) << mzr_classNameOfViewController(sample).toStdString();
            articles = list->categoryDataSource();
        }
        // The same number is given to the app URL target further down, so both ways are asked for
        // the same category.
        EXPECT_EQ(articles->category()->categoryId(), "100101");
        EXPECT_FALSE(articles->displayData().isEmpty()) << "ready before its first page";
        bool coversAsked = false;
        // A search from position 0 backwards can match at the start alone, so this is a prefix
        // test: "/images/covers/77.png" counts, a path that has the folder further in does not.
        for (const auto& request : backend.requests())
            coversAsked = coversAsked || request.path.rfind("/images/covers/", 0) == 0;
        // Without this the next check would prove little, as no loads are in flight either when no
        // cover was ever asked for.
        EXPECT_TRUE(coversAsked);
        EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 0) << "ready before its covers";

        // The app URL pushes the same screen onto the inspiration tab.
        auto* inspiration = qobject_cast<MZRNavigationController*>(tabBar.viewControllers().value(0));
        // value(0) gives null for an empty list and the cast gives null for another class, so this
        // one check covers both before the pointer is used.
        ASSERT_TRUE(inspiration);
        MZRAppURLTargets::shared().showCategory(*inspiration->rootViewController(), 100101,
                                                MZRAppDelegate::kCategoryURLShopType);
        platform::ui::ViewController* opened = inspiration->topViewController();
        ASSERT_TRUE(opened);
        // typeid of the dereferenced pointers compares the actual classes, so a subclass does not
        // pass as the same screen. Both pointers were checked before, since typeid throws on a
        // null one.
        EXPECT_EQ(typeid(*opened), typeid(*sample));
        testsupport::drainEvents();
    }
    MZRAppURLTargets::shared() = previousTargets;
    MZRImageManager::setSharedInstance(previousImages);
}

// The login form is looked at as the app shows it, presented over everything; the
// tenant list as the form pushes it, with its footer.
TEST_F(DeveloperScreensTest, TheLoginFormAndTenantListSamplesShowTheirScreens)
{
    MZRViewController& tabBar = showTabBar();
    {
        MZRDeveloperScreenOpener opener(QString(), QStringLiteral("MZRLoginTableViewController"));
        Outcome outcome;
        opener.open(tabBar, recordInto(outcome));
        ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady) << outcome.message.toStdString();
        // The form is found as what the tab bar presents and not on the stack of a tab, which is
        // what tells it from the pushed samples.
        auto* sheet = qobject_cast<MZRFormSheetViewController*>(tabBar.presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(qobject_cast<MZRLoginTableViewController*>(sheet->topViewController()));
        // The sheet must be gone before the second sample is opened, or the tenant list would be
        // pushed beneath a form that still covers the tab bar.
        sheet->dismissFromSuperViewAnimated(false);
        testsupport::drainEvents();
    }
    MZRDeveloperScreenOpener opener(QString(), QStringLiteral("MZRMandantSelectionTableViewController"));
    Outcome outcome;
    opener.open(tabBar, recordInto(outcome));
    ASSERT_TRUE(testsupport::runUntil([&outcome] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.status, MZRDeveloperScreenOpener::kStatusReady) << outcome.message.toStdString();
    auto* list = qobject_cast<MZRMandantSelectionTableViewController*>(opener.openedScreen());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->showFooterText());
}

// --- The real program against the local backend ----------------------------------------

TEST(DeveloperScreensProgram, AnUnknownScreenEndsWithStatus2ListingTheScreensForALook)
{
#ifndef MZR_DEVELOPER_BUILD
    // GTEST_SKIP() returns from the test, so in other builds the code below is still compiled but
    // does not run.
    GTEST_SKIP() << "only developer builds open screens by name";
#endif
    testsupport::LocalBackend backend;
    QTemporaryDir home;
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    const apptest::ShopRun run = apptest::runShop(
        home.path(), backend, {QStringLiteral("--screen"), QStringLiteral("MZRNoSuchScreen"), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 2);
    const QString text = run.errorLines.join(u'\n');
    // errorLines is compared line by line, so the heading has to be a whole line. The check for
    // the root screen below searches the joined text instead, to find the name anywhere.
    EXPECT_TRUE(run.errorLines.contains(QStringLiteral("Unknown screen \"MZRNoSuchScreen\". Screens for a look:"))) << text.toStdString();
    EXPECT_TRUE(run.errorLines.contains(QStringLiteral("  MZRKitSampleBaseScreen"))) << text.toStdString();
    EXPECT_TRUE(run.errorLines.contains(QStringLiteral("  MZRKitSampleNavigationItems"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("MZRInspirationViewController"))) << text.toStdString();
    EXPECT_FALSE(QFile::exists(shot));
    // No bootstrap request means that the name was refused before the program turned to the
    // backend, so a mistyped name does not cost a set-up.
    EXPECT_TRUE(backend.requestsTo("/rest/bootstrap").empty()) << "ended before its set-up";
}

// The tablet's start page loads covers while an unknown tab ends the run: a picture decoded
// after the application has gone must not abort it. The race is narrow, so a few runs.
TEST(DeveloperScreensProgram, AnUnknownTabOnTheTabletEndsWithStatus2EveryTime)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds open screens by name";
#endif
    testsupport::LocalBackend backend;
    for (int run = 0; run < 4; ++run) {
        // Each run has a new home directory, so no run finds files that an earlier one has stored.
        QTemporaryDir home;
        const apptest::ShopRun shop = apptest::runShop(
            home.path(), backend,
            {QStringLiteral("--idiom"), QStringLiteral("pad"), QStringLiteral("--tab"), QStringLiteral("MZRNoSuchTab"),
             QStringLiteral("--screenshot"), home.filePath(QStringLiteral("shot.png"))});
        ASSERT_TRUE(shop.finished);
        // An aborted program shows up here as CrashExit; its exit code would then mean nothing,
        // which is why the two are checked separately.
        EXPECT_EQ(shop.status, QProcess::NormalExit) << shop.errorLines.join(u'\n').toStdString();
        EXPECT_EQ(shop.exitCode, 2) << shop.errorLines.join(u'\n').toStdString();
    }
}

// The first backticked name of each row of the table under `heading` in the screens page,
// with the row's second column.
QMap<QString, QString> screensPageTable(const QString& heading)
{
    QFile page(QStringLiteral(MZR_SCREENS_PAGE_PATH));
    // A page that cannot be read gives an empty table. That does not hide the problem, as the
    // callers compare the result with lists that have entries.
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(page.readAll()).split(u'\n');
    QMap<QString, QString> rows;
    qsizetype at = lines.indexOf(heading);
    if (at < 0)
        return rows;
    // The row "| `MZRKitSampleBaseScreen` | both |" gives the name and "both". Padding before the
    // last bar ends up in the second capture and is trimmed below. A name may hold letters alone:
    // with a digit or an underscore the row is passed over.
    static const QRegularExpression row(QStringLiteral("^\\| `([A-Za-z]+)` \\| ([^|]*) \\|"));
    // Starts on the line after the heading and ends at the next one of the same level. A "### "
    // line does not end it, since its third character is not a blank.
    for (++at; at < lines.size() && !lines[at].startsWith(QStringLiteral("## ")); ++at) {
        // Lines that are no table row, and the table's own header and rule, do not match and are
        // skipped. A name that occurs twice keeps its last row.
        if (const QRegularExpressionMatch match = row.match(lines[at]); match.hasMatch())
            rows.insert(match.captured(1), match.captured(2).trimmed());
    }
    return rows;
}

// The screens page lists exactly the screens for a look that the program knows, and exactly
// the article page's actions with the page that has each: neither can drift from the code.
TEST(DeveloperScreensProgram, TheScreensPageNamesEveryScreenAndArticleAction)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds open screens by name";
#endif
    testsupport::LocalBackend backend;
    QTemporaryDir home;
    // An unknown name is asked for on purpose: the refusal lists the registered screens, so the
    // list comes from the program itself and not from a copy kept here.
    const apptest::ShopRun run =
        apptest::runShop(home.path(), backend, {QStringLiteral("--screen"), QStringLiteral("MZRNoSuchScreen")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 2);
    QStringList listed;
    for (const QString& line : run.errorLines)
        if (line.startsWith(QStringLiteral("  ")))
            listed << line.trimmed();
    // Guards the comparison below against agreeing on nothing, as when the program printed no
    // names and the page had no table.
    ASSERT_GE(listed.size(), 10) << run.errorLines.join(u'\n').toStdString();
    QStringList documented = screensPageTable(QStringLiteral("## Screens registered for a look")).keys();
    // Both lists are sorted by the same rule, so the order of registration and the order in the
    // page do not matter, while a missing or extra name does.
    listed.sort();
    documented.sort();
    EXPECT_EQ(documented, listed) << "docs/screens-for-a-look.md and the registered screens differ";

    const QStringList phone = MZRArticleDetailViewController().actionNames();
    const QStringList pad = MZRArticleDetailViewController_iPad().actionNames();
    // Built from both pages: if the phone had the actions a and b and the tablet b and c, the map
    // would hold a as "phone", b as "both" and c as "tablet". The second loop adds the tablet's
    // own names and leaves those already entered alone.
    QMap<QString, QString> expected;
    for (const QString& name : phone)
        expected.insert(name, pad.contains(name) ? QStringLiteral("both") : QStringLiteral("phone"));
    for (const QString& name : pad)
        if (!phone.contains(name))
            expected.insert(name, QStringLiteral("tablet"));
    // Comparing whole maps catches an action that is missing, one that is no longer there, and one
    // with the wrong device beside it.
    EXPECT_EQ(screensPageTable(QStringLiteral("## Article page actions")), expected)
        << "docs/screens-for-a-look.md and the article page's actions differ";
}

TEST(DeveloperScreensProgram, ASampleScreenOnATabIsWrittenAsAPictureOfTheWholeWindow)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds open screens by name";
#endif
    struct Case {
        QStringList device;
        QString tab;
        QSize windowSize;
        QString fileName;
    };
    // Tabs of the More list on either device.
    const QList<Case> cases{
        {{}, kCart, QSize(375, 667), QStringLiteral("mzr-shop-sample-base-phone.png")},
        {{QStringLiteral("--idiom"), QStringLiteral("pad"), QStringLiteral("--landscape")},
         QStringLiteral("MZRImprintViewController"), QSize(1024, 768), QStringLiteral("mzr-shop-sample-base-pad-landscape.png")},
    };
    testsupport::LocalBackend backend;
    for (const Case& device : cases) {
        SCOPED_TRACE(device.fileName.toStdString());
        QTemporaryDir home;
        const QString shot = testsupport::screenshotPath(device.fileName);
        // The picture is written outside the temporary home and stays after the test, so one from
        // an earlier run is removed first; otherwise it could pass for the result of this run.
        QFile::remove(shot);
        const apptest::ShopRun run = apptest::runShop(
            home.path(), backend,
            device.device + QStringList{QStringLiteral("--tab"), device.tab, QStringLiteral("--screen"),
                                        QStringLiteral("MZRKitSampleBaseScreen"), QStringLiteral("--screenshot"), shot});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n').toStdString();
        const QImage image(shot);
        // A null image means that the file is missing or cannot be decoded; its size would then
        // only mislead.
        ASSERT_FALSE(image.isNull()) << "no PNG at " << shot.toStdString();
        EXPECT_EQ(image.size(), device.windowSize);
    }
}

// The picture is taken only once the list's first page is in: else the run ends with a
// failed first load.
TEST(DeveloperScreensProgram, TheArticleListSamplesArePicturedWithTheirFirstPage)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds open screens by name";
#endif
    testsupport::LocalBackend backend;
    for (const QString& name : {QStringLiteral("MZRKitSampleArticleGrid"), QStringLiteral("MZRKitSampleArticleList")}) {
        SCOPED_TRACE(name.toStdString());
        // The backend serves both rounds. Without this the article request of the grid would
        // satisfy the last check for the list.
        backend.clearRequests();
        QTemporaryDir home;
        const QString shot = home.filePath(QStringLiteral("shot.png"));
        const apptest::ShopRun run = apptest::runShop(
            home.path(), backend, {QStringLiteral("--screen"), name, QStringLiteral("--screenshot"), shot});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n').toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
        EXPECT_FALSE(backend.requestsTo("/rest/navigation/articles").empty());
    }
}

// A run that stays open, as in a window of its own, searched only when it was to quit after
// its set-up: the term waits for the set-up there too, on the phone's search tab as in the
// tablet's modal search.
TEST(DeveloperScreensProgram, ARunThatStaysOpenSearchesItsTermOnEachDevice)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds search from the command line";
#endif
    const QList<QStringList> devices{{}, {QStringLiteral("--idiom"), QStringLiteral("pad"), QStringLiteral("--landscape")}};
    testsupport::LocalBackend backend;
    for (const QStringList& device : devices) {
        SCOPED_TRACE(device.isEmpty() ? "phone" : "tablet");
        backend.clearRequests();
        QTemporaryDir home;
        QProcess shop;
        apptest::startShop(shop, home.path(), backend, device + QStringList{QStringLiteral("--search"), QStringLiteral("Sommer")});
        ASSERT_TRUE(shop.waitForStarted());
        // Looks for the term in the query as well, since a search request for something else would
        // not show that the option reached the search.
        const auto searched = [&backend] {
            for (const samplebackend::RecordedRequest& request : backend.requestsTo("/rest/suche/v1")) {
                if (QString::fromStdString(request.query).contains(QStringLiteral("Sommer")))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(testsupport::runUntil(searched, 30000)) << shop.readAllStandardError().right(2000).toStdString();
        // Tells a program that searched and stayed from one that searched and quit, which is the
        // difference this test is about.
        EXPECT_EQ(shop.state(), QProcess::Running) << "the run ended by itself";
        // The program does not end by itself, so it is stopped here, and waited for so that it is
        // gone before its home directory is deleted.
        shop.kill();
        shop.waitForFinished();
    }
}

// With a login, the term waits for it, so the search shows what the user logged in sees.
TEST(DeveloperScreensProgram, ARunThatLogsInAndStaysOpenSearchesItsTermOnceLoggedIn)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only developer builds log in from the command line";
#endif
    if (!testsupport::privateKeyringSession())
        GTEST_SKIP() << "a login needs the test command's own keyring";
    testsupport::LocalBackend backend;
    QTemporaryDir home;
    QProcess shop;
    // The session bus of the test is handed on explicitly, because the login stores its data in a
    // keyring that the program reaches over that bus.
    apptest::startShop(shop, home.path(), backend,
                       {QStringLiteral("--login-as"), QStringLiteral("kunde"), QStringLiteral("--search"), QStringLiteral("Sommer")},
                       {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")});
    ASSERT_TRUE(shop.waitForStarted());
    const auto searched = [&backend] {
        for (const samplebackend::RecordedRequest& request : backend.requests()) {
            if (request.path == "/rest/suche/v1" && QString::fromStdString(request.query).contains(QStringLiteral("Sommer")))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(testsupport::runUntil(searched, 30000)) << shop.readAllStandardError().right(2000).toStdString();
    // A copy taken once: the program is still running and may add requests, and the two iterators
    // compared below must come from the same, unchanging list.
    const std::vector<samplebackend::RecordedRequest> requests = backend.requests();
    const auto isSearch = [](const samplebackend::RecordedRequest& request) { return request.path == "/rest/suche/v1"; };
    const auto isToken = [](const samplebackend::RecordedRequest& request) { return request.path == "/oauth/token"; };
    // Positions in the list stand for time. With the token at index 3 and the search at 7 the
    // check holds; without a token request the first iterator is the end, which is never less than
    // the second, so a missing login fails as well.
    EXPECT_LT(std::find_if(requests.begin(), requests.end(), isToken), std::find_if(requests.begin(), requests.end(), isSearch))
        << "searched before the login";
    shop.kill();
    shop.waitForFinished();
}

} // namespace

#include "DeveloperScreensTest.moc"
