/*
 * Drives the app delegate as the platform would (launch, activation, background, a URL handed
 * over) and checks what the user or the backend gets to see. The fixture swaps the shared targets
 * and presenters for recorders or for nothing, so whatever a test finds there was put in place by
 * the delegate or by the test itself. URLs pass from the delegate through the shared targets into
 * a list of strings, which the tests compare whole, so a second opening fails as well as a missing
 * one. Set-ups run asynchronously against the fixture's backend, so tests spin the event loop
 * until a counter or a flag changes. A test that changes the bootstrap, the stored files or the
 * keychain has to do so before the window, the relaunch or the activation that reads them.
 */
#include "AppTestFixture.h"

#include "MZRAppDelegate.h"
#include "MZRAppURLTargets.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRListToasts.h"
#include "MZRLoginFormPresenter.h"
#include "MZRNavigationBarItems.h"
#include "MZRNavigationController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShoppingCartBarButtonItem.h"
#include "MZRViewController.h"
#include "MZRNotImplemented.h"
#include "MZRServiceAlert.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "keychain/Keychain.h"
#include "net/URLCache.h"
#include "ui/AlertController.h"

#include <QFile>

namespace {

// Serves both as the key to look up the tab and as the end of the expected category lines, so the
// two cannot drift apart.
const QString kInspiration = QStringLiteral("MZRInspirationViewController");

// Writes down what the app URLs open, instead of opening it.
class AppDelegateTest : public AppTestFixture {
protected:
    // The base fixture is set up first. Each shared value is saved before it is replaced, because
    // TearDown has nothing else to restore it from.
    void SetUp() override
    {
        AppTestFixture::SetUp();
        // A copy, taken before the reference below is written through; a reference here would end
        // up holding the recorders too.
        previousTargets = MZRAppURLTargets::shared();
        auto& targets = MZRAppURLTargets::shared();
        // The depth is the size of the stack at the moment of the call, so "depth=1" shows that
        // only the root screen was left when the article was to open.
        targets.showArticle = [this](const QString& id, platform::ui::NavigationController& navigationController) {
            opened << QStringLiteral("article %1 depth=%2").arg(id).arg(navigationController.viewControllers().size());
        };
        targets.showCategory = [this](platform::ui::ViewController& root, qint64 id, int shopType) {
            const auto* base = dynamic_cast<MZRBaseViewControllerProtocol*>(&root);
            opened << QStringLiteral("category %1 shopType=%2 on %3").arg(id).arg(shopType).arg(base->viewControllerIdentifier());
        };
        targets.showBookseller = [this](const QString& id, platform::ui::NavigationController&) {
            opened << QStringLiteral("bookseller %1").arg(id);
        };
        // Saved before the delegate exists, since a launch points the bar buttons at its own
        // window's tabs.
        previousBarTargets = MZRNavigationBarItemTargets::shared();
        delegate = std::make_unique<MZRAppDelegate>();
        // Passing null empties the slot and hands back the former object. With the slot empty, a
        // list notice that shows up after a launch comes from what the launch installed.
        previousListToasts = MZRListToasts::setShared(nullptr);
        previousLoginForm = MZRLoginFormPresenter::setShared(nullptr);
    }
    // The recorders capture this fixture, so the shared targets must be put back before it is
    // destroyed; otherwise a later test would call into a dead object. The base fixture goes last,
    // as it came first.
    void TearDown() override
    {
        MZRListToasts::setShared(previousListToasts);
        MZRServiceAlert::setPresenter(nullptr);
        MZRLoginFormPresenter::setShared(previousLoginForm);
        delegate.reset();
        MZRAppURLTargets::shared() = previousTargets;
        MZRNavigationBarItemTargets::shared() = previousBarTargets;
        AppTestFixture::TearDown();
    }

    static QString appURL(const QString& rest) { return MZRUtils::appURLScheme() + QStringLiteral("://") + rest; }

    // Searches the whole tree below the window. A deleted toast leaves its parent at once, so
    // tests delete one they have checked before they count the next.
    QList<MZRToastView*> toasts() const { return window->findChildren<MZRToastView*>(); }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on with its next line.
    void expectToldOnceOfLostValues(const QString& message);

    std::unique_ptr<MZRAppDelegate> delegate;
    QStringList opened;
    MZRAppURLTargets previousTargets;
    MZRNavigationBarItemTargets previousBarTargets;
    std::shared_ptr<MZRListToasts> previousListToasts;
    std::shared_ptr<MZRLoginFormPresenter> previousLoginForm;
};

TEST_F(AppDelegateTest, AppURLsOpenTheirTargetOnTheInspirationTab)
{
    // An empty "opened" stands for nothing opened, which goes with "handled" being false in the
    // cases below.
    struct Case {
        QString url;
        bool handled;
        QString opened;
    };
    // The kind of target is matched with its case, and the action has to be "show"; further query
    // items and path parts do no harm. Ids are judged after percent-decoding: "%31%32" becomes
    // "12" and opens, "12%0A" ends in a line feed and is refused. A category id is read as far as
    // it is a number: "%2042abc" gives 42, "abc" gives 0, and twenty nines stop at the largest
    // 64-bit value, 9223372036854775807.
    const QList<Case> cases{
        {appURL(QStringLiteral("article/12345?action=show")), true, QStringLiteral("article 12345 depth=1")},
        {appURL(QStringLiteral("Article/12345?action=show")), false, {}},
        {appURL(QStringLiteral("article?action=show")), false, {}},
        {appURL(QStringLiteral("article/12345")), false, {}},
        {appURL(QStringLiteral("article/12345?action=edit")), false, {}},
        {appURL(QStringLiteral("category/42?action=show&utm=mail")), true,
         QStringLiteral("category 42 shopType=6 on ") + kInspiration},
        {appURL(QStringLiteral("category/abc?action=show")), true, QStringLiteral("category 0 shopType=6 on ") + kInspiration},
        {appURL(QStringLiteral("bookseller/7/reviews?action=show")), true, QStringLiteral("bookseller 7")},
        {appURL(QStringLiteral("store/7?action=show")), false, {}},
        {QStringLiteral("https://article/12345?action=show"), false, {}},
        // Article and bookseller ids are plain decimal numbers of at most 19 digits;
        // anything else counts as no id. Category ids take their integer value.
        {appURL(QStringLiteral("article/9999999999999999999?action=show")), true,
         QStringLiteral("article 9999999999999999999 depth=1")},
        {appURL(QStringLiteral("article/00042?action=show")), true, QStringLiteral("article 00042 depth=1")},
        {appURL(QStringLiteral("article/%31%32?action=show")), true, QStringLiteral("article 12 depth=1")},
        {appURL(QStringLiteral("article/12345678901234567890?action=show")), false, {}},
        {appURL(QStringLiteral("article/") + QString(100 * 1024, u'x') + QStringLiteral("?action=show")), false, {}},
        {appURL(QStringLiteral("article/%00?action=show")), false, {}},
        {appURL(QStringLiteral("article/12%0A?action=show")), false, {}},
        {appURL(QStringLiteral("article/-12?action=show")), false, {}},
        {appURL(QStringLiteral("article/+12?action=show")), false, {}},
        {appURL(QStringLiteral("article/1.5?action=show")), false, {}},
        {appURL(QStringLiteral("article/%20%2012?action=show")), false, {}},
        {appURL(QStringLiteral("article/%D9%A1%D9%A2?action=show")), false, {}}, // Arabic-Indic digits
        {appURL(QStringLiteral("bookseller/7x?action=show")), false, {}},
        {appURL(QStringLiteral("bookseller/%00?action=show")), false, {}},
        {appURL(QStringLiteral("category/%2042abc?action=show")), true,
         QStringLiteral("category 42 shopType=6 on ") + kInspiration},
        {appURL(QStringLiteral("category/-7?action=show")), true, QStringLiteral("category -7 shopType=6 on ") + kInspiration},
        {appURL(QStringLiteral("category/99999999999999999999?action=show")), true,
         QStringLiteral("category 9223372036854775807 shopType=6 on ") + kInspiration},
    };
    MZRViewController& tabBar = showTabBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.left(120).toStdString());
        // The recorder outlives the loop pass, so it is emptied for each case; otherwise a refused
        // URL would seem to have opened the target of the case before.
        opened.clear();
        // Each case starts from the same tab, whatever the one before left selected.
        tabBar.setSelectedIndex(2);
        EXPECT_EQ(delegate->openURL(c.url), c.handled);
        // An empty expectation must turn into an empty list; a list holding one empty string would
        // not equal it.
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        if (c.handled) {
            EXPECT_EQ(tabBar.selectedViewController(), tabBar.viewControllerForIdentifier(kInspiration));
        }
    }
}

TEST_F(AppDelegateTest, TheStandInTargetsPushAScreenOntoThePoppedInspirationTab)
{
    // Undoes the recorders of SetUp for this test, so the URL really pushes a screen.
    MZRAppURLTargets::shared() = previousTargets;
    MZRViewController& tabBar = showTabBar();
    auto* inspiration = qobject_cast<MZRNavigationController*>(tabBar.viewControllerForIdentifier(kInspiration));
    // Makes the stack two deep. Opening the URL has to pop it to the root and push the article,
    // which gives two again; without the pop it would be three. The title then tells the article
    // from this screen.
    inspiration->pushViewController(new MZRPlaceholderViewController(QStringLiteral("MZRDeepViewController")), false);

    ASSERT_TRUE(delegate->openURL(appURL(QStringLiteral("article/12345?action=show"))));
    ASSERT_EQ(inspiration->viewControllers().size(), 2);
    EXPECT_EQ(inspiration->topViewController()->title(), QStringLiteral("Artikel 12345"));
}

TEST_F(AppDelegateTest, TheLaunchKeepsOnlyAURLOfTheOwnSchemeAsWritten)
{
    const QString own = appURL(QStringLiteral("article/1?action=show"));
    // The return value is false when the launch brought a URL that was kept for later, and true
    // when there was none to keep. The kept URL is not opened here.
    EXPECT_FALSE(delegate->didFinishLaunchingWithOptions({{UIApplicationLaunchOptionsURLKey, own}}));
    EXPECT_EQ(delegate->urlToHandle(), own);

    // A second delegate, as the first still holds its URL and could not show that this one is
    // turned down.
    MZRAppDelegate other;
    // The scheme is compared letter by letter: the same URL with its scheme in capitals is not
    // kept.
    const QString shouted = MZRUtils::appURLScheme().toUpper() + QStringLiteral("://article/1?action=show");
    EXPECT_TRUE(other.didFinishLaunchingWithOptions({{UIApplicationLaunchOptionsURLKey, shouted}}));
    EXPECT_TRUE(other.urlToHandle().isEmpty());
    EXPECT_TRUE(other.didFinishLaunchingWithOptions({}));

    auto* cache = platform::net::URLCache::shared();
    ASSERT_NE(cache, nullptr);
    // 5 * 1024 * 1024 bytes in memory, and ten times as much, 50 MiB, on disk.
    EXPECT_EQ(cache->memoryCapacity(), 5242880);
    EXPECT_EQ(cache->diskCapacity(), 52428800);
}

TEST_F(AppDelegateTest, ALaunchURLWaitsForASetUpThatLoadsTheBootstrapAndIsHandledOnce)
{
    showTabBar();
    // Drops the bootstrap after the tab bar is up, so the set-up has to fetch it and can fail at
    // that.
    MZRBootstrap::resetBootstrap();
    int finished = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRBackendLoadingFinishedNotification, [&finished](const platform::Notification&) { ++finished; });
    backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
    delegate->setUrlToHandle(appURL(QStringLiteral("article/12345?action=show")));

    // The set-up announces its end even when the bootstrap request fails. The URL must survive
    // that end, as there is still no bootstrap to open it with.
    backend.addFault({.path = "/rest/bootstrap", .status = 400});
    MZRBackendService::setupBackend();
    ASSERT_TRUE(testsupport::runUntil([&] { return finished == 1; }));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(delegate->urlToHandle().isEmpty());

    // A later step that fails does not keep it back.
    backend.addFault({.path = "/rest/de/navigation/tree", .status = 400});
    MZRBackendService::setupBackend();
    // The counter runs on from the failed set-up, so its second step marks the end of this one.
    ASSERT_TRUE(testsupport::runUntil([&] { return finished == 2; }, 15000));
    // Exactly one entry, and nothing left waiting: a third set-up would find no URL to open again.
    EXPECT_EQ(opened, QStringList{QStringLiteral("article 12345 depth=1")});
    EXPECT_TRUE(delegate->urlToHandle().isEmpty());
    // The observer refers to the local counter, so it is removed before the counter goes out of
    // scope.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// A URL handed over by a second start while the set-up runs, or before any brought the
// bootstrap, waits for the set-up's end as a launch URL does; one the app would refuse is
// refused at once.
TEST_F(AppDelegateTest, AURLHandedOverDuringTheSetUpWaitsForItsEnd)
{
    showTabBar();
    int finished = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRBackendLoadingFinishedNotification, [&finished](const platform::Notification&) { ++finished; });
    backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
    const QString url = appURL(QStringLiteral("article/12345?action=show"));

    MZRBootstrap::resetBootstrap();
    MZRBackendService::setupBackend();
    // The set-up must still be running when the URL arrives; otherwise the next lines would test
    // the other path, where the URL itself starts a set-up.
    ASSERT_TRUE(MZRBackendService::isSetupRunning());
    // True means accepted, not opened: the recorder stays empty until the set-up has ended.
    EXPECT_TRUE(delegate->openURL(url));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(testsupport::runUntil([&] { return finished == 1; }, 15000));
    EXPECT_EQ(opened, QStringList{QStringLiteral("article 12345 depth=1")});

    // No bootstrap and no set-up running: the URL starts one.
    opened.clear();
    // This time no set-up is started by hand; the one found running below was started by openURL.
    MZRBootstrap::resetBootstrap();
    EXPECT_TRUE(delegate->openURL(url));
    EXPECT_TRUE(MZRBackendService::isSetupRunning());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(testsupport::runUntil([&] { return finished == 2; }, 15000));
    EXPECT_EQ(opened, QStringList{QStringLiteral("article 12345 depth=1")});
    EXPECT_TRUE(delegate->urlToHandle().isEmpty());

    // One the app does not open is refused at once and leaves the waiting one in its place.
    opened.clear();
    MZRBootstrap::resetBootstrap();
    MZRBackendService::setupBackend();
    EXPECT_TRUE(delegate->openURL(url));
    // One URL for each reason to refuse: unknown kind, wrong case, no id, no action, another
    // action, an id that is not a number. The check against the waiting URL comes after each, so
    // the one that overwrote it would be named in the trace.
    for (const char* refused : {"store/7?action=show", "Article/1?action=show", "article?action=show", "article/1",
                                "article/1?action=edit", "article/1x?action=show"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(delegate->openURL(appURL(QString::fromLatin1(refused))));
        EXPECT_EQ(delegate->urlToHandle(), url);
    }
    EXPECT_TRUE(opened.isEmpty()) << "nothing shown while checking";
    // The URL accepted before the refused ones opens once when this third set-up ends.
    ASSERT_TRUE(testsupport::runUntil([&] { return finished == 3; }, 15000));
    EXPECT_EQ(opened, QStringList{QStringLiteral("article 12345 depth=1")});
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(AppDelegateTest, EveryActivationStartsTheSetUpAndReportsAnActiveUser)
{
    showTabBar();
    MZRBootstrap::resetBootstrap();
    backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
    // Forgets the requests made while the tab bar was built, so the tracking event found below
    // belongs to the activation.
    backend.clearRequests();
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(MZRBackendService::isSetupRunning());
    ASSERT_TRUE(testsupport::runUntil([&] { return !backend.requestsTo("/tracking/events").empty(); }));
    EXPECT_NE(backend.requestsTo("/tracking/events").front().body.find("MZR Active User"), std::string::npos);
    // Lets the set-up run out before the fixture is taken down. Its outcome does not matter here.
    testsupport::runUntil([] { return !MZRBackendService::isSetupRunning(); }, 15000);
}

// The memory store, writing down whether the set-up was under way when its libraries
// were asked to load.
class PreparationRecordingKeychain : public platform::keychain::Keychain {
public:
    // Reads, writes and deletions pass straight to the memory store with their completions, so the
    // login behaves as with a plain memory keychain.
    void readItem(const QString& service, const QString& key, ReadCompletion completion) override
    {
        m_store->readItem(service, key, std::move(completion));
    }
    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override
    {
        m_store->writeItem(service, key, data, std::move(completion));
    }
    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override
    {
        m_store->deleteItem(service, key, std::move(completion));
    }
    // Only notes the moment and loads nothing. The text depends on whether a set-up is running at
    // the time of the call, which is what tells the two phases apart.
    void prepare() override { preparations << (MZRBackendService::isSetupRunning() ? "in the set-up" : "before it"); }

    // One entry for each call, in order; an empty list means that nobody asked yet.
    QStringList preparations;

private:
    std::shared_ptr<platform::keychain::Keychain> m_store = platform::keychain::Keychain::makeMemory();
};

TEST_F(AppDelegateTest, TheSecretStoreLoadsAsTheWindowIsBuiltOnlyWhenNoBootstrapFetchComesFirst)
{
    struct Case {
        const char* name;
        bool bootstrapCached;
        // Both lists give everything recorded since the start of the case, so the second repeats
        // the entries of the first.
        QStringList afterTheWindow;
        QStringList afterTheActivation;
    };
    const QList<Case> cases{
        {"a bootstrap cached today, the credential read at once: as the window asks for the login", true,
         {"before it"}, {"before it", "in the set-up"}},
        {"a bootstrap to fetch: once the set-up has sent that request", false, {}, {"in the set-up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous case goes before its bootstrap and login are reset, and the
        // new one is built only after the new keychain is in place.
        window.reset();
        MZRBootstrap::resetBootstrap();
        if (c.bootstrapCached) {
            // Loads the bootstrap once just to have it cached; the copy in memory is dropped again
            // below.
            bool loaded = false;
            MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
            ASSERT_TRUE(testsupport::runUntil([&loaded] { return loaded; }));
        }
        // A new start: what the last one cached stays, nothing else.
        MZRBootstrap::setApplicationBootstrap(nullptr);
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        // Confirms that the start is the one the case describes: with a bootstrap cached today
        // there is nothing to fetch, without one there is.
        ASSERT_EQ(MZRBootstrap::shouldReinitialize(), !c.bootstrapCached);
        backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
        const auto keychain = std::make_shared<PreparationRecordingKeychain>();
        // A fresh recorder for each case, installed before the window, because building the window
        // may already ask for the login.
        platform::keychain::Keychain::setShared(keychain);

        showTabBar();
        EXPECT_EQ(keychain->preparations, c.afterTheWindow);
        delegate->applicationDidBecomeActive();
        // Checked without running the event loop, so the keychain has to be prepared within the
        // activation call itself.
        EXPECT_EQ(keychain->preparations, c.afterTheActivation);
        // A set-up still running would make the next case record "in the set-up" while its window
        // is built.
        EXPECT_TRUE(testsupport::runUntil([] { return !MZRBackendService::isSetupRunning(); }, 15000));
    }
}

TEST_F(AppDelegateTest, TheNotAvailableToastShowsOncePerNotificationWhileActive)
{
    showTabBar();
    delegate->applicationDidBecomeActive();
    // A second activation without a background phase between them must not listen twice: the one
    // notification below would then show two toasts.
    delegate->applicationDidBecomeActive();
    platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                       {{QStringLiteral("title"), QStringLiteral("Hörbuch")}});
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first()->title(), QStringLiteral("Hörbuch: Funktion in dieser Version noch nicht verfügbar"));
    EXPECT_EQ(toasts().first()->duration(), 1.0);
    delete toasts().first();

    // Going to the background ends the listening, so the same notification now shows nothing.
    delegate->applicationDidEnterBackground();
    platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                       {{QStringLiteral("title"), QStringLiteral("Hörbuch")}});
    EXPECT_TRUE(toasts().isEmpty());
}

// The alert says what was lost at the first activation only, and a start that finds the
// damage no more says nothing.
void AppDelegateTest::expectToldOnceOfLostValues(const QString& message)
{
    auto& tabBar = showTabBar();
    // The delegate needs the window here, since the alert is presented on its root, the tab bar.
    delegate->setWindow(window.get());
    delegate->applicationDidBecomeActive();
    auto* alert = qobject_cast<platform::ui::AlertController*>(tabBar.presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), platform::localizedString(QStringLiteral("settings_lost_title")));
    EXPECT_EQ(alert->message(), platform::localizedString(message));
    ASSERT_EQ(alert->actions().size(), 1);
    testsupport::tap(alert->buttonForAction(0));
    // The alert closes through the event loop, so the test waits until it is gone; otherwise the
    // check after the next activation would find this one.
    ASSERT_TRUE(testsupport::runUntil([&] { return !tabBar.presentedViewController(); }));

    delegate->applicationDidBecomeActive();
    EXPECT_EQ(tabBar.presentedViewController(), nullptr) << "told once";
    // The set-up has to end before the relaunch below reads the stored values anew.
    ASSERT_TRUE(testsupport::runUntil([] { return !MZRBackendService::isSetupRunning(); }, 15000));

    home.relaunch();
    EXPECT_FALSE(home.defaults().storedValuesLost()) << "the damaged files were set aside";
}

// The settings file and its copy are both damaged.
TEST_F(AppDelegateTest, StoredValuesThatCouldNotBeReadAreToldOfOnce)
{
    // Overwrites the file with bytes that are no valid settings. The space after \xa5 ends the
    // escape; without it the "da" of "damaged" would be read as further hex digits.
    const auto damage = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\xa5 damaged");
    };
    home.defaults().setObject(QStringLiteral("kept"), 1);
    // Writes the file and its copy to disk, so there is something to damage.
    ASSERT_TRUE(home.defaults().synchronize());
    damage(home.settingsFile());
    // With only one of the two damaged, the other could still supply the values and nothing would
    // be lost.
    damage(platform::UserDefaults::lastGoodCopyPath(home.settingsFile()));
    home.relaunch();

    expectToldOnceOfLostValues(QStringLiteral("settings_lost_message"));
}

// Only the wish list does not read, and no copy holds it: the rest of the file is kept, and
// the alert says that only a part was lost.
TEST_F(AppDelegateTest, AListThatCouldNotBeReadIsToldOfOnceAsAPartOfTheStoredValues)
{
    home.defaults().setObject(QStringLiteral("kept"), 1);
    // The damage sits inside one value, so the settings file around it still reads.
    home.defaults().setObject(QStringLiteral("MZRWishlistStorage"), QByteArray("\xa5 damaged"));
    ASSERT_TRUE(home.defaults().synchronize());
    // The removal must succeed, which also proves that a copy had been written.
    ASSERT_TRUE(QFile::remove(platform::UserDefaults::lastGoodCopyPath(home.settingsFile())));
    home.relaunch();
    EXPECT_EQ(home.defaults().integerForKey(QStringLiteral("kept")), 1);

    expectToldOnceOfLostValues(QStringLiteral("settings_entries_lost_message"));
    // The helper has relaunched once more by now, so this shows that setting the damaged list
    // aside did not cost the other values.
    EXPECT_EQ(home.defaults().integerForKey(QStringLiteral("kept")), 1);
}

TEST_F(AppDelegateTest, AfterLaunchTheForcedLoginHasALoginFormToShow)
{
    // SetUp emptied the presenter, so the form found after the launch was installed by the launch.
    ASSERT_FALSE(MZRLoginFormPresenter::shared().hasLoginForm());
    delegate->didFinishLaunchingWithOptions({});
    EXPECT_TRUE(MZRLoginFormPresenter::shared().hasLoginForm());
}

// A main store the server no longer has is told by an alert, not only in the log.
TEST_F(AppDelegateTest, AfterLaunchAServicesOwnAlertIsShown)
{
    MZRViewController& tabBar = showTabBar();
    // The launch installs the presenter that turns a service's alert into one on the tab bar;
    // TearDown removes it again.
    delegate->didFinishLaunchingWithOptions({});
    MZRServiceAlert::show({QStringLiteral("Ihre Filiale gibt es nicht mehr."), QString(), QStringLiteral("OK")});
    auto* alert = qobject_cast<platform::ui::AlertController*>(tabBar.presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Ihre Filiale gibt es nicht mehr."));
}

TEST_F(AppDelegateTest, AfterLaunchTheListNoticesAreToastViews)
{
    showTabBar();
    delegate->didFinishLaunchingWithOptions({});

    // Logged out, putting an article on the cart only confirms it, for 2 seconds.
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(qint64(1001));
    MZRBackendService::addArticleToShoppingCart(article, {});
    ASSERT_EQ(toasts().size(), 1);
    const QString added = platform::localizedString(QStringLiteral("article_button_add_to_shoppingcart_success"));
    EXPECT_NE(added, QStringLiteral("article_button_add_to_shoppingcart_success")) << "a text, not its key";
    EXPECT_EQ(toasts().first()->title(), added);
    EXPECT_EQ(toasts().first()->duration(), 2.0);
    // Deleted so that the count of one below can only be the offline toast.
    delete toasts().first();

    MZRListToasts::shared().showOfflineToast();
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first()->title(), platform::localizedString(QStringLiteral("generic_no_connection")));
    EXPECT_EQ(toasts().first()->duration(), 2.0);
}

// A phone screen deep in any tab shows the cart; its button leads to the cart tab.
TEST_F(AppDelegateTest, AfterLaunchTheCartButtonOfAScreenSelectsTheCartTab)
{
    MZRViewController& tabBar = showTabBar();
    delegate->didFinishLaunchingWithOptions({});
    tabBar.setSelectedIndex(0);
    auto* tab = qobject_cast<MZRNavigationController*>(tabBar.selectedViewController());
    ASSERT_NE(tab, nullptr);
    // If the starting tab were the cart, the last check would pass without the button doing
    // anything.
    ASSERT_NE(tab->viewControllerIdentifier(), QStringLiteral("MZRShoppingCartViewController"));
    auto* screen = new MZRPlaceholderViewController(QStringLiteral("MZRPushedViewController"));
    tab->pushViewController(screen, false);
    // Lays the pushed screen out now instead of in a later event, so the button has its place when
    // it is tapped.
    tab->view()->layoutIfNeeded();

    testsupport::tap(shoppingCartBarButtonItem(*screen)->customView());
    // Asked for anew, as the tap should have changed the selection; "tab" still points to the tab
    // the screen was pushed on.
    auto* selected = qobject_cast<MZRNavigationController*>(tabBar.selectedViewController());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->viewControllerIdentifier(), QStringLiteral("MZRShoppingCartViewController"));
}

} // namespace
