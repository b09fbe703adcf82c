#include "MZRDeveloperScreenOpener.h"

#include "MZRAccountSampleBonuscard.h"
#include "MZRAccountSampleLoginForm.h"
#include "MZRListsSampleAddToList.h"
#include "MZRAppDelegate.h"
#include "MZRArticleSamplePager.h"
#include "MZRGraphSampleRadial.h"
#include "MZRNextGraphSample.h"
#include "MZRGraphSampleHelp.h"
#include "MZRGraphSampleScan.h"
#include "MZRInspirationSampleReviewSheet.h"
#include "MZRInspirationSampleCarousel.h"
#include "MZRInspirationSampleCells.h"
#include "MZRInspirationSampleLists.h"
#include "MZRBooksellerSampleScreens.h"
#include "MZRInspirationSampleFavorites.h"
#include "MZRBackendNotifications.h"
#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRImageManager.h"
#include "MZRKitSampleArticleList.h"
#include "MZRKitSampleBaseScreen.h"
#include "MZRKitSampleNavigationItems.h"
#include "MZRKitSampleOptions.h"
#include "MZRKitSamplePagingTabs.h"
#include "MZRKitSampleSearchWrapper.h"
#include "MZRKitSampleSideMenu.h"
#include "MZRKitSampleWebPage.h"
#include "MZRListsSampleAvailabilityRows.h"
#include "MZRHistoryViewController.h"
#include "MZRReadingSamplesHistoryViewController.h"
#include "MZRListsSampleWishlistRows.h"
#include "MZRListsSampleWishlistRecommendations.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRNavigationController.h"
#include "MZRRequestsSettled.h"
#include "MZRWebService.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRScannerSampleFullscreen.h"
#include "MZRMorvinNextSearchSample.h"
#include "MZRSearchSampleScreens.h"
#include "MZRShopSampleModalTerms.h"
#include "MZRStoresSampleScreens.h"
#include "MZRViewController.h"
#include "MZRWebShopCategoryDetailViewController.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"

namespace {

QString listing(const QString& heading, const QStringList& names)
{
    QString text = heading;
    for (const QString& name : names)
        text += QStringLiteral("\n  ") + name;
    return text;
}

// Runs `then` once no image is on its way any more (the covers a list asked for), looking
// every 50 ms for at most `seconds`; a cover still missing then is left out of the picture.
void afterImageLoads(double seconds, const std::function<void()>& then)
{
    constexpr double kStep = 0.05;
    if (MZRImageManager::sharedInstance().loadsInFlight() == 0 || seconds <= 0) {
        then();
        return;
    }
    platform::dispatchMainAfter(kStep, [seconds, then]() { afterImageLoads(seconds - kStep, then); });
}

QStringList tabIdentifiers(const MZRViewController& tabBar)
{
    QStringList identifiers;
    for (platform::ui::ViewController* controller : tabBar.viewControllers()) {
        if (const auto* base = dynamic_cast<const MZRBaseViewControllerProtocol*>(controller))
            identifiers.append(base->viewControllerIdentifier());
    }
    return identifiers;
}

} // namespace

void MZRDeveloperScreenOpener::registerKitSampleScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleBaseScreen"),
                                            []() { return new MZRKitSampleBaseScreen; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleNavigationItems"),
                                            []() { return new MZRKitSampleNavigationItems; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleWebPage"), []() { return new MZRKitSampleWebPage; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRListsSampleAddToList"),
                                            []() { return new MZRListsSampleAddToList; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRShopSampleModalTerms"),
                                            []() { return new MZRShopSampleModalTerms; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleSearchWrapper"),
                                            []() { return new MZRKitSampleSearchWrapper; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSamplePagingTabs"),
                                            []() { return new MZRKitSamplePagingTabs; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleOptions"),
                                            []() { return new MZRKitSampleOptions; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleSideMenu"),
                                            []() { return new MZRKitSampleSideMenu; });
    // Two categories of the local backend with a few pages each.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleArticleGrid"), []() {
        return new MZRKitSampleArticleList(QStringLiteral("MZRKitSampleArticleGrid"), 0, QStringLiteral("102"),
                                           QStringLiteral("Krimis & Thriller"));
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRKitSampleArticleList"), []() {
        return new MZRKitSampleArticleList(QStringLiteral("MZRKitSampleArticleList"), 1, QStringLiteral("101"),
                                           QStringLiteral("Romane"));
    });
    // A category of the local backend's tree with subcategories, sort options and filters,
    // as its app URL opens it on the device; other categories open with
    // `mzrshop://category/<id>?action=show`.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRShopSampleCategoryList"), []() {
        return MZRWebShopCategoryDetailViewController::makeScreenForCategoryWithID(
            QStringLiteral("100101"), MZRShopType(MZRAppDelegate::kCategoryURLShopType));
    });
    // The swipe screen over the category of 200 articles, at the third.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRArticleSamplePager"),
                                            []() { return MZRArticleSamplePager::makeScreen(); });
    MZRStoresSampleScreens::registerScreens();
    // The code scanner's results filling its screen.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRScannerSampleFullscreen"),
                                            []() { return new MZRScannerSampleFullscreen; });
    MZRSearchSampleScreen::registerScreens();
    MZRInspirationSampleCells::registerScreens();
    MZRInspirationSampleLists::registerScreens();
    MZRBooksellerSampleScreens::registerScreens();
    MZRInspirationSampleFavorites::registerScreens();
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRLoginTableViewController"),
                                            []() { return new MZRAccountSampleLoginForm; });
    // As the login form pushes it: with the footer that warns of the data loss.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRMandantSelectionTableViewController"), []() {
        auto* list = new MZRMandantSelectionTableViewController;
        list->setShowFooterText(true);
        return list;
    });
    // The loyalty card with a card number and without one.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRAccountSampleBonuscard"), []() {
        return new MZRAccountSampleBonuscard(QStringLiteral("9276001234567890"));
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRAccountSampleNoBonuscard"),
                                            []() { return new MZRAccountSampleBonuscard(QString()); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRListsSampleAvailabilityRows"),
                                            []() { return new MZRListsSampleAvailabilityRows; });
    // The histories as the My lists tab shows them; `--sample-lists N` fills them.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRHistoryViewController"),
                                            []() { return new MZRHistoryViewController; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRReadingSamplesHistoryViewController"),
                                            []() { return new MZRReadingSamplesHistoryViewController; });
    // The wish list page in list layout with a selected store.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRListsSampleWishlistRows"),
                                            []() { return new MZRListsSampleWishlistRows; });
    // The wish list's "more" screen of linked works, for the stored wish list.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRMorvinNextWishlistRecommendationsViewController"),
                                            []() { return new MZRListsSampleWishlistRecommendations; });
    // The graph screen of the local backend's linked-works article (work 500).
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRNextGraphSample"), []() { return new MZRNextGraphSample; });
    // The linked-articles search zoomed out of a field: searching for a term at once, and with its hint.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRMorvinNextSearchSample"),
                                            []() { return new MZRMorvinNextSearchSample(QStringLiteral("Sommer")); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRMorvinNextSearchSampleHint"),
                                            []() { return new MZRMorvinNextSearchSample(QString()); });
    // The radial graph of linked works, and the same after two steps of its overflow.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRGraphSampleRadial"), []() { return new MZRGraphSampleRadial; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRGraphSampleRadialOverflow"),
                                            []() { return new MZRGraphSampleRadial(2); });
    // The graph's scanner (it films `--camera-image`) and its help page.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRNextScanViewController"), []() { return new MZRGraphSampleScan; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRNextHelpViewController"), []() { return new MZRGraphSampleHelp; });
    // A bookseller's review in full, in its sheet.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleReviewSheet"),
                                            []() { return new MZRInspirationSampleReviewSheet; });
    // The cover wheel of 20 articles and the still row of 3.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleCarousel"),
                                            []() { return new MZRInspirationSampleCarousel; });
}

QString MZRDeveloperScreenOpener::unknownScreenText(const QString& screenName)
{
    if (screenName.isEmpty() || MZRSampleScreenRegistry::contains(screenName))
        return {};
    return listing(QStringLiteral("Unknown screen \"%1\". Screens for a look:").arg(screenName),
                   MZRSampleScreenRegistry::screenNames());
}

MZRDeveloperScreenOpener::MZRDeveloperScreenOpener(const QString& tabIdentifier, const QString& screenName, QObject* parent)
    : QObject(parent), m_tabIdentifier(tabIdentifier), m_screenName(screenName)
{
}

MZRDeveloperScreenOpener::~MZRDeveloperScreenOpener()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::cancelDispatch(m_timeout);
    // The screen outlives this object; its handler must not call back into it.
    if (auto* reporting = dynamic_cast<MZRFirstLoadReporting*>(m_openedScreen.data()))
        reporting->setFirstLoadFinishedHandler({});
}

void MZRDeveloperScreenOpener::openAfterBackendSetup(MZRViewController& tabBar, Completion completion)
{
    QPointer<MZRViewController> guardedTabBar(&tabBar);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRBackendLoadingFinishedNotification,
        [this, guardedTabBar, completion = std::move(completion)](const platform::Notification& notification) {
            // Only the first set-up counts.
            platform::NotificationCenter::defaultCenter().removeObserver(this, MZRBackendLoadingFinishedNotification);
            // A failed set-up still opens the screen: its offline and error looks are
            // worth a picture too.
            if (!notification.userInfo.value(MZRNotificationResultsKey).toBool())
                MZR_LOG_WARNING(QStringLiteral("The backend set-up failed; the screen opens without it."));
            // The tab bar answers the same notification (it enables its tabs, adds the
            // bookseller menu); the selection waits until it has.
            QPointer<MZRDeveloperScreenOpener> self(this);
            platform::dispatchMainAsync([self, guardedTabBar, completion]() {
                if (!self)
                    return;
                if (guardedTabBar) {
                    self->open(*guardedTabBar, completion);
                } else {
                    self->m_completion = completion;
                    self->finish(kStatusFailed, QStringLiteral("The tab bar is gone; nothing was opened."));
                }
            });
        });
}

void MZRDeveloperScreenOpener::open(MZRViewController& tabBar, Completion completion)
{
    if (const Preparation preparation = std::exchange(m_preparation, {})) {
        QPointer<MZRDeveloperScreenOpener> self(this);
        QPointer<MZRViewController> guardedTabBar(&tabBar);
        preparation([self, guardedTabBar, completion = std::move(completion)] {
            if (self && guardedTabBar)
                self->open(*guardedTabBar, completion);
        });
        return;
    }
    m_completion = std::move(completion);
    if (const QString unknown = unknownScreenText(m_screenName); !unknown.isEmpty()) {
        finish(kStatusUnknownName, unknown);
        return;
    }
    const QStringList identifiers = tabIdentifiers(tabBar);
    const QString identifier = m_tabIdentifier.isEmpty() ? identifiers.value(0) : m_tabIdentifier;
    MZRNavigationController* tab = identifier.isEmpty() ? nullptr : tabBar.moveToViewControllerWithIdentifier(identifier);
    if (!tab) {
        finish(kStatusUnknownName, listing(QStringLiteral("Unknown tab \"%1\". Tabs:").arg(identifier), identifiers));
        return;
    }

    platform::ui::ViewController* screen =
        m_screenName.isEmpty() ? tab->rootViewController() : MZRSampleScreenRegistry::create(m_screenName);
    m_openedScreen = screen;
    auto* reporting = dynamic_cast<MZRFirstLoadReporting*>(screen);
    // Set before the push: a screen may end its first load while it appears.
    if (reporting) {
        QPointer<MZRDeveloperScreenOpener> self(this);
        reporting->setFirstLoadFinishedHandler([self]() {
            if (self)
                self->firstLoadFinished();
        });
    }
    if (screen && !m_screenName.isEmpty())
        tab->pushViewController(screen, false);

    if (!screen || !screen->isAppearing()) {
        finish(kStatusFailed, QStringLiteral("%1 did not appear.").arg(m_screenName.isEmpty() ? identifier : m_screenName));
        return;
    }
    const QString name = m_screenName.isEmpty() ? mzr_classNameOfViewController(screen) : m_screenName;
    if (!reporting) {
        // It may ask for its content as it appears, without saying when that has come. Still
        // asking after the time-out, it has not loaded: no picture of a spinner.
        mzr_whenRequestsHaveSettled(
            this,
            [this, name] {
                if (MZRWebService::networkActivityCount() > 0)
                    finish(kStatusFailed, QStringLiteral("%1 still had requests under way after %2 s.")
                                              .arg(name)
                                              .arg(kFirstLoadTimeout));
                else
                    finish(kStatusReady);
            },
            kFirstLoadTimeout);
        return;
    }
    if (!reporting->isLoadingFirstContent()) {
        finish(kStatusReady);
        return;
    }
    m_timeout = platform::dispatchMainAfter(kFirstLoadTimeout, [this, name]() {
        m_timeout = 0;
        finish(kStatusFailed, QStringLiteral("%1 has not finished its first load after %2 s.").arg(name).arg(kFirstLoadTimeout));
    });
}

void MZRDeveloperScreenOpener::firstLoadFinished()
{
    // A handler set for a screen that has not appeared yet waits for the check in open().
    if (m_timeout != 0)
        finish(kStatusReady);
}

void MZRDeveloperScreenOpener::finish(int status, const QString& message)
{
    platform::cancelDispatch(m_timeout);
    m_timeout = 0;
    if (auto* reporting = dynamic_cast<MZRFirstLoadReporting*>(m_openedScreen.data()))
        reporting->setFirstLoadFinishedHandler({});
    Completion completion = std::exchange(m_completion, {});
    if (!completion)
        return;
    // On the next turn, once the pushed screen is laid out and, when it is ready, has its
    // covers: a list asks for them as its cells appear.
    platform::dispatchMainAsync([completion, status, message]() {
        if (status != kStatusReady) {
            completion(status, message);
            return;
        }
        afterImageLoads(kFirstLoadTimeout, [completion, status, message]() {
            // The covers that came are set; they show after the next layout.
            platform::dispatchMainAsync([completion, status, message]() { completion(status, message); });
        });
    });
}
