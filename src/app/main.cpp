#include "MZRAccountScreens.h"
#include "MZRAppDelegate.h"
#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRAppearance.h"
#include "MZRAppWindow.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBaseWebViewController.h"
#include "MZRBootstrap.h"
#include "MZRCodeScannerScreens.h"
#include "MZRConfiguration.h"
#include "MZRCoreDataController.h"
#include "MZRDeveloperSampleLists.h"
#include "MZRRequestsSettled.h"
#include "MZRDeveloperScreenOpener.h"
#include "MZRGeoLocationManager.h"
#include "MZRSystemGeoLocationManager.h"
#ifdef MZR_DEVELOPER_BUILD
#include "MZRDeveloperLogin.h"
#include "MZRDeveloperScreens.h"
#endif
#include "GVKTheming.h"
#include "MZRInspirationScreens.h"
#include "MZRLaunchOptions.h"
#include "MZRModelEnvironment.h"
#include "MZRNextGraphViewController.h"
#include "MZRBooksellerMenuScreens.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRNUTSCallBackManager.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopWebPages.h"
#include "MZRShoppingCartViewController.h"
#include "MZRMyListsViewController.h"
#include "MZRWebShopScreens.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRSearchViewController.h"
#include "MZRStoreLocatorScreens.h"
#include "MZRTestDebugSettings.h"
#include "MZRUtils.h"
#include "MZRViewController.h"
#include "MZRViewController_iPad.h"
#include "MZRWebService.h"

#include "capture/ImageFrameSource.h"
#include "capture/SharedVideoFrameSource.h"
#include "foundation/Device.h"
#include "foundation/HeapReserve.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/MadeAhead.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "location/SystemPositionSource.h"
#include "net/InOrderResults.h"
#include "net/NetworkAccess.h"
#include "net/SingleInstanceChannel.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Font.h"
#include "ui/FontConfigurationLoader.h"
#include "ui/NavigationController.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

int runApp(int argc, char* argv[])
{
    // The heap a cold start fills (some 4 MiB) is mapped on another core meanwhile, by the
    // thread that reads large answers later, which then maps its own heap for them too.
    // First, so that the threads below allocate under its settings: each of their arenas is
    // made with the reserve's padding at once instead of growing a page at a time, every
    // step a change of the address space the main thread is loading libraries into.
    platform::HeapReserve::prepare(4 << 20, &platform::net::InOrderResults::reader());
    platform::net::InOrderResults::prepareReader();
    // Read the font configuration beside the launch; the first font query waits for it.
    const platform::ui::FontConfigurationLoader fontConfiguration;
    // The bundled files the launch steps and the window read, in the order they read them.
    std::vector<std::shared_ptr<platform::MadeAhead>> filesAhead = MZRAppearance::readFilesAhead();
    filesAhead.insert(filesAhead.begin(), MZRConfiguration::readBundleFileAhead());
    filesAhead.push_back(platform::LocalizedStrings::mainBundleAhead());
    platform::MadeAhead::startInTurn(std::move(filesAhead));

    // Without a display the app still runs, on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The browser engine of the web screens shares its contexts; asked before the app is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Made before the application object, so that it is let go only after the object's end
    // has waited for the last saves.
    platform::net::SingleInstanceRunLock runLock;
    QApplication app(argc, argv);
    // The process-wide network manager (with its cache and cookie jar) goes after every
    // screen and service that sends through it and before the application object, on its
    // thread: freed later by the statics' teardown, it and its replies outlive Qt's network.
    const auto sharedManagerGoes = qScopeGuard([] { platform::net::NetworkAccess::setSharedManager(nullptr); });
    // Qt's font database needs the application object: with it made, the worker goes on to
    // fill it and find the system family. Waited for before the application goes.
    const auto fontDatabase
        = fontConfiguration.continueWith([] { (void)platform::ui::Font::systemFontFamily(); });
    QCoreApplication::setOrganizationName(QStringLiteral("MZR"));
    QCoreApplication::setApplicationName(QStringLiteral("mzr-shop"));
    QCoreApplication::setApplicationVersion(MZRUtils::appVersion());

    const MZRLaunchOptions options = MZRLaunchOptions::parse(QCoreApplication::arguments());
    if (options.showHelp) {
        std::fprintf(stdout, "%s", qPrintable(MZRLaunchOptions::helpText()));
        return 0;
    }
    if (!options.errorText.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.errorText), qPrintable(MZRLaunchOptions::helpText()));
        return 2;
    }
#ifdef MZR_DEVELOPER_BUILD
    MZRDeveloperScreenOpener::registerKitSampleScreens();
    MZRDeveloperScreens::registerScreens();
#endif
    if (const QString unknown = MZRDeveloperScreenOpener::unknownScreenText(options.screenName); !unknown.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(unknown));
        return 2;
    }

    // One app per user: a second start hands its URL to the running one, which comes
    // forward, and ends (two would write one settings file). The name is claimed before
    // anything is read, so that a start coming meanwhile finds this one. Scripted runs
    // stay apart.
    const QString launchURL = options.url;
    const bool scripted = options.quitAfterSetup || !options.screenshotPath.isEmpty() || options.opensScreen();
    platform::net::SingleInstanceChannel channel;
    if (!scripted
        && channel.handOverOrListen(platform::net::SingleInstanceChannel::defaultServerName(),
                                    launchURL.isEmpty() ? QStringList() : QStringList{launchURL}))
        return 0;
    // An instance that stopped listening as it quits may still be writing what this one reads.
    if (channel.isListening() && !runLock.acquire(platform::net::SingleInstanceChannel::defaultServerName(), 10000))
        MZR_LOG_ERROR(QStringLiteral("The app that ran before has not ended after 10 s; starting all the same"));

    platform::Device::setIdiom(options.pad ? platform::Device::Idiom::Pad : platform::Device::Idiom::Phone);
    platform::Device::setOrientation(options.landscape ? platform::Device::Orientation::Landscape
                                                       : platform::Device::Orientation::Portrait);
#ifdef MZR_DEVELOPER_BUILD
    if (!options.cameraImage.isEmpty()) {
        auto pictures = platform::capture::ImageFrameSource::fromFile(options.cameraImage);
        if (!pictures) {
            std::fprintf(stderr, "Cannot read the picture \"%s\".\n", qPrintable(options.cameraImage));
            return 2;
        }
        platform::capture::replaceSharedVideoFrameSource(pictures);
    }
#endif
    if (options.backendEnvironment)
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(*options.backendEnvironment);
    if (options.backendPort > 0)
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(options.backendPort);

    // How our layers find each other; the delegate's launch steps rely on it.
    MZRBootstrap::installLookups();
    MZRBackendService::installModelProviders();
    MZRBackendService::installArticleMetaDataProvider();
    MZRModelEnvironment::setColorProvider([](const QString& name) { return QVariant::fromValue(gvk_colorWithName(name)); });
    MZRModelEnvironment::setFontProvider([](const QString& fontClass) { return QVariant::fromValue(gvk_fontWithName(fontClass)); });
    // A picture by its name: the views that show it read it from the bundle.
    MZRModelEnvironment::setImageProvider([](const QString& name) { return QVariant(name); });
    MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
    // The inspiration page is the first tab.
    MZRInspirationScreens::registerTabScreens();
    // The store locator's tabs, phone and tablet.
    MZRStoreLocatorScreens::registerTabScreens();
    // The code scanner's tabs.
    MZRCodeScannerScreens::registerTabScreens();
    // The shop's information pages are tabs of their own.
    MZRShopWebPages::registerTabScreens();
    // The shop start pages.
    MZRWebShopScreens::registerTabScreens();
    // The search tab, the app's search field and the search any screen can open.
    MZRSearchViewController::registerScreens();
    MZRSearchViewController::setMainTabBarControllerProvider([] { return MZRViewController::mainTabBarController(); });
    // The account tab and the loyalty card.
    MZRAccountScreens::registerScreens();
    // The cart tab.
    MZRShoppingCartViewController::registerTabScreens();
    // The My lists tab: the histories and the wish list.
    MZRMyListsViewController::registerTabScreens();
    // A category's app URL opens its article list from the inspiration page.
    MZRInspirationScreens::installAppURLTarget();
    // An article's app URL, an article list and a shop page's call-back open the article page.
    MZRArticleDetailBaseViewController::installAppURLTarget(options.articleAction);
    // A tap on an article of a list opens the swipe screen at it.
    MZRArticleDetailPageSlideViewController::installArticlePager();
    // The article page's graph button pushes the linked-works graph.
    MZRNextGraphViewController::installArticleHook();
    // A bookseller's app URL and every screen that shows a bookseller open its profile.
    MZRBooksellerProfileViewController::installHooks();
    // The bookseller's tab, and the edit page the article screens' bookseller item opens.
    MZRBooksellerMenuScreens::registerScreens();
    MZRNUTSCallBackHooks::shared().showArticleDetailPage = [](qint64 articleID,
                                                              platform::ui::NavigationController* navigationController) {
        if (navigationController)
            MZRArticleDetailBaseViewController::showArticleDetailViewForArticleID(articleID, *navigationController);
    };
    // Screens of features this build lacks stand in by name, so every tab is there.
    MZRPlaceholderViewController::registerPlaceholdersForClassNames(MZRViewController::knownRootClassNames());

    MZRAppDelegate delegate;
#ifdef MZR_DEVELOPER_BUILD
    // The action waits for the launch URL's article page: a URL that opens none would hand
    // it to whatever article page opens later.
    if (!options.articleAction.isEmpty()
        && (MZRAppDelegate::schemeOfURL(launchURL) != MZRUtils::appURLScheme()
            || MZRAppDelegate::hostOfURL(launchURL) != MZRURLResourceTypeArticle || !delegate.acceptsAppURL(launchURL))) {
        std::fprintf(stderr, "--article-action needs an app URL that opens an article, not %s\n", qPrintable(launchURL));
        return 2;
    }
#endif
    QVariantMap launchOptions;
    // With a login the URL waits for it, so that its screen (and an article action on it)
    // finds the user logged in.
#ifdef MZR_DEVELOPER_BUILD
    const bool urlAfterLogin = !options.loginAs.isEmpty() && !launchURL.isEmpty();
#else
    const bool urlAfterLogin = false;
#endif
    if (!launchURL.isEmpty() && !urlAfterLogin)
        launchOptions.insert(UIApplicationLaunchOptionsURLKey, launchURL);
    delegate.didFinishLaunchingWithOptions(launchOptions);
    // The store locator's position: the device's source, or the developer's fixed place.
    if (options.location) {
        MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(*options.location));
    } else {
        MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRSystemGeoLocationManager>(
            &platform::location::makeSystemPositionSource,
            platform::UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("LocationRequestTimeout"))));
    }

    // The first activation is queued ahead of the window's first frame, as on the
    // phone, so the backend answers while the window paints.
    auto& lifecycle = platform::ui::ApplicationLifecycle::shared();
    QObject::connect(&lifecycle, &platform::ui::ApplicationLifecycle::didBecomeActive, &delegate,
                     &MZRAppDelegate::applicationDidBecomeActive);
    QObject::connect(&lifecycle, &platform::ui::ApplicationLifecycle::didEnterBackground, &delegate,
                     &MZRAppDelegate::applicationDidEnterBackground);
    QObject::connect(&lifecycle, &platform::ui::ApplicationLifecycle::willResignActive, &delegate,
                     &MZRAppDelegate::applicationWillResignActive);
    QObject::connect(&lifecycle, &platform::ui::ApplicationLifecycle::willEnterForeground, &delegate,
                     &MZRAppDelegate::applicationWillEnterForeground);
    QObject::connect(&lifecycle, &platform::ui::ApplicationLifecycle::willTerminate, &delegate,
                     &MZRAppDelegate::applicationWillTerminate);
    lifecycle.start();

    auto window = std::make_unique<MZRAppWindow>();
    auto* tabBar = options.pad ? new MZRViewController_iPad : new MZRViewController;
    window->setRootViewController(tabBar);
    delegate.setWindow(window.get());
    window->makeKeyAndVisible();

    if (channel.isListening()) {
        QObject::connect(&channel, &platform::net::SingleInstanceChannel::urlReceived, &delegate,
                         [&delegate](const QString& url) { delegate.openURL(url); });
        // A second start comes here instead: the window comes forward.
        QObject::connect(&channel, &platform::net::SingleInstanceChannel::activationRequested, window.get(),
                         [shown = window.get()]() { shown->comeForward(); });
    }

    // Ends the app with the status, after the screenshot when one is asked for (1 when it
    // cannot be written).
    const auto exitAfterScreenshot = [shown = window.get(), &options](int status) {
        if (options.screenshotPath.isEmpty()) {
            QCoreApplication::exit(status);
            return;
        }
        shown->saveScreenshot(options.screenshotPath, [status, &options](bool saved) {
            if (!saved)
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(options.screenshotPath));
            QCoreApplication::exit(saved ? status : 1);
        });
    };
    MZRDeveloperScreenOpener opener(options.tabIdentifier, options.screenName);
    // The sample lists, when asked for, go in before anything else comes up.
    const int sampleLists = options.sampleLists;
    const auto withSampleLists = [sampleLists](std::function<void()> next) {
        if (sampleLists <= 0) {
            next();
            return;
        }
        MZRDeveloperSampleLists::fill(sampleLists, [next](const QString& problem) {
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(problem));
                QCoreApplication::exit(1);
                return;
            }
            next();
        });
    };
    opener.setPreparation(withSampleLists);
    // Runs `finish` once the requests under way have ended (at most 20 s) and a pushed or
    // presented screen has had half a second to move in.
    const auto whenRequestsEnd = [&app](std::function<void()> finish) {
        mzr_whenRequestsHaveSettled(
            &app, [finish = std::move(finish)] { platform::dispatchMainAfter(0.5, finish); }, 20);
    };
    // Without a screenshot or a quit the app stays open on the screen.
    const bool quits = options.quitAfterSetup || !options.screenshotPath.isEmpty();
    // The browser engine starts ahead of the first web page, once the first set-up has ended
    // and its requests are answered: it holds the main thread a while, and a run that quits
    // after its set-up shows no page.
    if (!quits) {
        auto* warmer = new QObject(&app);
        platform::NotificationCenter::defaultCenter().addObserver(
            warmer, MZRBackendLoadingFinishedNotification, [warmer](const platform::Notification&) {
                platform::NotificationCenter::defaultCenter().removeObserver(warmer);
                mzr_whenRequestsHaveSettled(
                    warmer, [] { QTimer::singleShot(0, [] { MZRBaseWebViewController::prepareBrowserEngine(); }); }, 10);
            });
    }
    const MZRDeveloperScreenOpener::Completion opened = [quits, exitAfterScreenshot](int status, const QString& message) {
        if (status != MZRDeveloperScreenOpener::kStatusReady) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            // A run that stays open stays on what it opened, loaded or not; an unknown name
            // opened nothing.
            if (quits || status == MZRDeveloperScreenOpener::kStatusUnknownName)
                QCoreApplication::exit(status);
        } else if (quits) {
            exitAfterScreenshot(0);
        }
    };
#ifdef MZR_DEVELOPER_BUILD
    const std::optional<MZRDeveloperLogin::Request> loginAs = MZRDeveloperLogin::parse(options.loginAs);
#else
    const bool loginAs = false;
#endif
    if (loginAs) {
#ifdef MZR_DEVELOPER_BUILD
        // The screen opens once the test user is logged in, so it shows the logged-in state.
        MZRDeveloperLogin::loginAfterBackendSetup(
            *loginAs, [&options, &opener, &delegate, tabBar, opened, quits, exitAfterScreenshot, withSampleLists,
                       whenRequestsEnd, urlAfterLogin, launchURL](bool success, const QString& message) {
                if (!success) {
                    std::fprintf(stderr, "%s\n", qPrintable(message));
                    QCoreApplication::exit(1);
                    return;
                }
                if (urlAfterLogin)
                    delegate.openURL(launchURL);
                if (options.opensScreen()) {
                    opener.open(*tabBar, opened);
                } else {
                    if (options.search)
                        MZRSearchViewController::openSearchWithTerm(options.searchTerm);
                    const bool waits = urlAfterLogin || options.search;
                    withSampleLists([quits, exitAfterScreenshot, whenRequestsEnd, waits] {
                        if (!quits)
                            return;
                        // The URL's screen or the search shows once its requests have ended.
                        if (waits)
                            whenRequestsEnd([exitAfterScreenshot] { exitAfterScreenshot(0); });
                        else
                            exitAfterScreenshot(0);
                    });
                }
            });
#endif
    } else if (options.opensScreen()) {
        opener.openAfterBackendSetup(*tabBar, opened);
    } else if (options.quitAfterSetup) {
        // With a screenshot too, it shows the window as the set-up left it, once the
        // requests it started (a screen an app URL opened, say) have ended and a pushed
        // screen has moved in.
        platform::NotificationCenter::defaultCenter().addObserver(
            &app, MZRBackendLoadingFinishedNotification,
            [&options, exitAfterScreenshot, withSampleLists, whenRequestsEnd](const platform::Notification& notification) {
                const bool success = notification.userInfo.value(MZRNotificationResultsKey).toBool();
                // The search goes out now, so the wait below covers its first page.
                if (options.search)
                    MZRSearchViewController::openSearchWithTerm(options.searchTerm);
                const auto finish = [success, exitAfterScreenshot, withSampleLists] {
                    withSampleLists([success, exitAfterScreenshot] { exitAfterScreenshot(success ? 0 : 1); });
                };
                if (options.screenshotPath.isEmpty()) {
                    finish();
                    return;
                }
                whenRequestsEnd(finish);
            });
    } else if (!options.screenshotPath.isEmpty()) {
        QTimer::singleShot(0, &app, [exitAfterScreenshot]() { exitAfterScreenshot(0); });
    } else if (sampleLists > 0 || options.search) {
        // A run that stays open searches once, after its first set-up, as a scripted run does.
        auto* observer = new QObject(&app);
        platform::NotificationCenter::defaultCenter().addObserver(
            observer, MZRBackendLoadingFinishedNotification, [observer, &options, withSampleLists](const platform::Notification&) {
                platform::NotificationCenter::defaultCenter().removeObserver(observer);
                if (options.search)
                    MZRSearchViewController::openSearchWithTerm(options.searchTerm);
                withSampleLists([] {});
            });
    }
    const int status = app.exec();
    // A request still under way ends with the manager here, while its clock still exists.
    MZRGeoLocationManager::setSharedLocationManager(nullptr);
    // The delegate handed the settings over on the way out. While they go to the disk the
    // views and the in-memory object store are torn down (they write nothing); then the
    // exit waits for the save: a run whose settings are lost failed.
    window.reset();
    MZRCoreDataController::setDefaultController(nullptr);
    return status == 0 && !delegate.settingsSavedAtTermination() ? 1 : status;
}

// The sanitizers check the teardown after `runApp` and look for leaks once it is done.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define MZR_TEARDOWN_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MZR_TEARDOWN_CHECKED
#endif

} // namespace

int main(int argc, char* argv[])
{
    const int status = runApp(argc, argv);
#ifndef MZR_TEARDOWN_CHECKED
    // All the app keeps is on disk by now: the application object waited for every save
    // as it ended. What is left to tear down (our statics, the libraries' own, threads
    // that wait for work) writes nothing, and the kernel frees it sooner.
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    return status;
}
