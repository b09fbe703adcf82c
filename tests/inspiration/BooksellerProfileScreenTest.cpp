/*
 * Opens a bookseller's profile by id or with a reviewer at hand and follows it through its
 * fetches, alerts, layout and navigation buttons. An id leads to a fetch of the reviewer, and only
 * then are the pages of reviews loaded into the list. The fixture saves the shared targets, hooks
 * and metadata provider, installs those of the profile and puts the old ones back. Screens stand
 * on a plain root controller, so a test can tell whether a profile is open. Waits that may meet a
 * resent request go through a helper that also moves the virtual clock.
 */
#include "ArticleListFixture.h"
#include "SyntheticTap.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRAppURLTargets.h"
#include "MZRBooksellerHooks.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRBooksellerProfileViewController_iPad.h"
#include "MZRFavorite.h"
#include "MZRModelEnvironment.h"
#include "MZRNavigationBarItems.h"
#include "MZRReviewer.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

#include <QDeadlineTimer>
#include <QUrlQuery>

namespace {

using platform::Device;
using platform::ui::NavigationController;
using platform::ui::ViewController;

// The reviewer's fetch and the pages of reviews both lie under this prefix, so the counting
// helpers below tell them apart by the query.
const std::string kReviewerPath = "/rest/reviews/bewerter/";
// Has to match the backend's reviewer 77. The locally built reviewer carries the same name, so
// both ways of opening can be compared.
const QString kName = QStringLiteral("Petra Sommerfeld");

// The navigation controller of the tablet's modal search, known to the profile by name.
class MZRModalSearchNavigationController_iPad : public NavigationController {
    Q_OBJECT

public:
    using NavigationController::NavigationController;
};

// Builds the window on demand, as many tests choose the device or the navigation class first. The
// helpers look at the screen on top of the stack, so they speak of the profile only while nothing
// covers it.
class BooksellerProfileScreenTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        ArticleListTest::SetUp();
        // Both are copied before installHooks(), which changes the shared objects. Copied later,
        // the restored state would already hold the profile's own entries.
        previousTargets = MZRAppURLTargets::shared();
        previousHooks = MZRBooksellerHooks::shared();
        MZRBooksellerProfileViewController::installHooks();
        // The reviewed articles come from the local backend, as in the app.
        previousMetaData = MZRModelEnvironment::setListMetaDataProvider(nullptr);
        MZRBackendService::installArticleMetaDataProvider();
        // Keeps the favourite hint out of the other tests, which compare the whole list of alerts.
        // The hint's own test turns it on again.
        MZRUserSettings().setBooksellerProfileInfoDismissed(true);
    }
    void TearDown() override
    {
        // The stack is gone if a test has already reset its window, hence the check. Otherwise the
        // profile is popped while its window still stands.
        if (navigation)
            navigation->popToRootViewController(false);
        window.reset();
        // The shared objects are put back only after the screens are gone, and before the base
        // class takes down what it set up.
        MZRAppURLTargets::shared() = previousTargets;
        MZRBooksellerHooks::shared() = previousHooks;
        MZRModelEnvironment::setListMetaDataProvider(previousMetaData);
        ArticleListTest::TearDown();
    }

    // A navigation stack (of the given class) in a window of the device's size.
    template <typename Navigation = NavigationController>
    void showStack()
    {
        // The plain root lets pushed() tell an open profile from an empty stack. The caller sets
        // the idiom first, since the window's size is taken from it here.
        root = new ViewController;
        navigation = new Navigation(root);
        window = std::make_unique<platform::ui::Window>(Device::idiom() == Device::Idiom::Pad ? QRectF(0, 0, 1024, 768)
                                                                                              : QRectF(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Opens the profile by id through the app URL's target.
    void openById(const QString& id)
    {
        // Uses the stack that is there, so a second call pushes onto it. A test that needs a
        // special navigation class calls showStack() itself beforehand.
        if (!navigation)
            showStack();
        // Takes the same route as a link into the app. The screen is pushed on return, but its
        // fetch is still open.
        MZRAppURLTargets::shared().showBookseller(id, *navigation);
        window->layoutIfNeeded();
    }
    // Null means that only the root is left. A stack has to exist when this is called.
    ViewController* pushed() const { return navigation->topViewController() == root ? nullptr : navigation->topViewController(); }
    // The profile screen itself, on the tablet inside its wrapper.
    MZRBooksellerProfileViewController* profile() const
    {
        // The tablet's wrapper is tried first. If another screen stands on top the result is null,
        // so a test that covers the profile has to keep its pointer.
        if (auto* wrapper = qobject_cast<MZRBooksellerProfileViewController_iPad*>(pushed()))
            return wrapper->booksellerProfileController();
        return qobject_cast<MZRBooksellerProfileViewController*>(pushed());
    }
    // False also when no profile is on top, so it can be polled while screens come and go.
    bool hasReviewer() const { return profile() && profile()->reviewsDataSource()->reviewer(); }
    // Carries just an id and a name. Whatever else the profile shows has to come from the backend.
    std::shared_ptr<MZRReviewer> reviewer(qint64 id = 77) const
    {
        auto made = std::make_shared<MZRReviewer>();
        made->setReviewerId(id);
        made->setName(kName);
        return made;
    }
    // The page requests of the list (the reviewer's fetch asks for no reviews).
    int listRequests() const
    {
        // rfind with position 0 compares only the start of the path. A page of reviews is known by
        // its size of 30, which the reviewer's own fetch does not send.
        int count = 0;
        for (const auto& request : backend.requests())
            if (request.path.rfind(kReviewerPath, 0) == 0
                && QUrlQuery(QString::fromStdString(request.query)).queryItemValue("seitenAnzahl") == "30")
                ++count;
        return count;
    }
    // Counts both kinds of request, so an unchanged number shows that neither the reviewer nor a
    // page was asked for.
    int reviewerRequests() const
    {
        int count = 0;
        for (const auto& request : backend.requests())
            count += request.path.rfind(kReviewerPath, 0) == 0 ? 1 : 0;
        return count;
    }
    // Runs the event loop, jumping the virtual clock over the pipeline's short resend delay.
    bool runJumpingResends(const std::function<bool()>& condition)
    {
        // The deadline runs on real time although the clock of the requests is virtual, so a
        // condition that stays false still ends after 20 seconds.
        QDeadlineTimer deadline(20000);
        while (!condition()) {
            // Looks once more, as the condition may have come true between the last check and the
            // deadline.
            if (deadline.hasExpired())
                return condition();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // A resend waits on the virtual clock, which events alone do not move. Without this
            // step a failed request would not be repeated and the wait would run into its
            // deadline.
            home.jumpOverShortDelay(2.5);
        }
        return true;
    }
    // Needs at least one review, so it suits reviewer 77 but would time out for a profile without
    // reviews.
    bool pageLoaded()
    {
        return runJumpingResends([&] {
            return hasReviewer() && !profile()->reviewsDataSource()->displayData().isEmpty()
                && !profile()->reviewsDataSource()->isLoadingMore();
        });
    }
    // Goes through profile() without a check, so a profile has to be on top of the stack.
    GVKFloatingAlertsViewController* alerts() const
    {
        return profile()->reviewsCollectionViewController()->floatingAlertsViewController();
    }
    // Keeps the order of the alerts, so comparing with a list of one also shows that no second
    // alert is there.
    QStringList alertIds() const
    {
        QStringList ids;
        for (const GVKFloatingAlert& alert : alerts()->floatingAlerts())
            ids << alert.identifier();
        return ids;
    }

    MZRAppURLTargets previousTargets;
    MZRBooksellerHooks previousHooks;
    // decltype only takes the type of the call's result. The setter does not run here.
    decltype(MZRModelEnvironment::setListMetaDataProvider(nullptr)) previousMetaData;
    std::unique_ptr<platform::ui::Window> window;
    // These become null when the controllers are deleted. That is how openById() knows after
    // window.reset() that it needs a new stack, and how TearDown knows there is nothing to pop.
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
};

// Bad input must be stopped before a screen is pushed or a request built, since the id becomes
// part of a path.
TEST_F(BooksellerProfileScreenTest, NoReviewerAndNoPlainNumberOpenNothingAndAskNothing)
{
    showStack();
    MZRBooksellerHooks::shared().showBooksellerProfile(nullptr, *root);
    // Each text resembles 77 but is no plain number. A lenient conversion would accept the space
    // or the plus sign, and a test for digits by Unicode would accept the last one, written in
    // Arabic-Indic digits.
    for (const QString& id : {QString(), QStringLiteral("77a"), QStringLiteral("../77"), QStringLiteral("7/7"),
                              QStringLiteral(" 77"), QStringLiteral("-77"), QStringLiteral("+77"), QStringLiteral("٧٧")})
        openById(id);
    // Just the root is left. Screens pushed by any of the nine attempts would add up here.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    testsupport::runUntilMainQueueIdle();
    EXPECT_EQ(reviewerRequests(), 0);
}

// The outcomes fall into two groups: the bookseller does not exist, which ends the profile, or the
// fetch failed, which keeps it and offers another try.
TEST_F(BooksellerProfileScreenTest, OnlyANotFoundAnswerClosesTheProfileOtherFailuresOfferARetry)
{
    struct Case {
        const char* name;
        QString id;
        samplebackend::Fault fault;
        // True where the answer is final: an alert whose OK leaves the profile. False where a
        // floating alert offers the retry.
        bool gone;
        // The retry's alert: a lost connection, or the server's fault.
        bool offline = false;
    };
    // The first case needs no fault, as the backend has no reviewer 999. An empty array with a
    // success status counts as not found, while a body cut off in the middle counts as a failure.
    // The lasting faults use count -1 so that the automatic resends fail too.
    const std::vector<Case> cases{
        {"unknown id", "999", {}, true},
        {"success without reviewer", "77", {.path = kReviewerPath + "77", .body = "[]"}, true},
        {"server failure", "77", {.path = kReviewerPath + "77", .count = -1, .status = 500}, false, false},
        {"an answer that is no JSON", "77", {.path = kReviewerPath + "77", .count = -1, .body = "{\"profil"}, false, false},
        {"connection lost", "77", {.path = kReviewerPath + "77", .count = -1, .drop = true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // An empty path marks a case that runs on the backend's normal answer.
        if (!c.fault.path.empty())
            backend.addFault(c.fault);
        openById(c.id);
        ASSERT_TRUE(profile());
        // Checked before the event loop runs again, so the answer cannot have come in yet.
        EXPECT_TRUE(indicatorShown(*profile())) << "the fetch shows the spinner";
        EXPECT_FALSE(profile()->didFetchReviewer());
        // A final answer sets the flag and a failure brings an alert, so the wait ends on either
        // and the check below decides which one it was.
        ASSERT_TRUE(runJumpingResends([&] { return profile()->didFetchReviewer() || !alertIds().isEmpty(); }));
        const auto gone = profile()->alertController();
        // Both the holder and the alert inside it have to exist for the alert to count as shown.
        ASSERT_EQ(gone && gone->alertController(), c.gone);
        if (c.gone) {
            EXPECT_EQ(gone->alertController()->title(),
                      platform::localizedString(QStringLiteral("webshop_detail_bookseller_does_not_exist_title")));
            EXPECT_TRUE(indicatorShown(*profile())) << "the spinner stays until OK";
            testsupport::tap(gone->alertController()->buttonForAction(0));
            home.clock().advance(1.0);
            ASSERT_TRUE(runUntil([&] { return !pushed(); }));
            // Without a reviewer there is nothing to list, so no page of reviews may have been
            // asked for.
            EXPECT_EQ(listRequests(), 0);
        } else {
            // The alerts are built with an empty action only to read their identifiers, which
            // keeps the test free of fixed texts.
            EXPECT_EQ(alertIds(), QStringList{c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).identifier()
                                                        : mzr_loadErrorFloatingAlertWithRetryActionBlock({}).identifier()});
            EXPECT_FALSE(hasReviewer());
            EXPECT_EQ(navigation->viewControllers().size(), 2) << "the profile stays";
            // Tapped as a user can: once the alert is laid out on the screen.
            testsupport::runUntilMainQueueIdle();
            window->layoutIfNeeded();
            // value(0) gives null for an empty list instead of failing on the index, so the
            // assertion below can report it.
            GVKFloatingAlertView* offline = alerts()->floatingAlertViews().value(0);
            ASSERT_TRUE(offline && !offline->actionButtons().isEmpty());
            ASSERT_FALSE(offline->actionButtons().first()->bounds().isEmpty());
            // Lifted before the tap, because the tap starts the new fetch.
            backend.clearFaults();
            testsupport::tap(offline->actionButtons().first());
            ASSERT_TRUE(pageLoaded()) << "the retry fetches the reviewer, then its reviews";
            EXPECT_EQ(profile()->reviewsDataSource()->reviewer()->name(), kName);
            EXPECT_TRUE(alertIds().isEmpty());
            // Otherwise the next case would push its profile on top of this one, and the count of
            // 2 screens would no longer hold.
            navigation->popToRootViewController(false);
        }
        // The cases share the path of reviewer 77, so a fault left behind would answer for the
        // next case.
        backend.clearFaults();
    }
}

// A bookseller the backend does not know, answered while another screen stands over the
// profile: the alert would show over that screen, and its OK take away a screen out of
// sight. It comes once the profile shows again.
TEST_F(BooksellerProfileScreenTest, ANotFoundAnswerAfterTheUserLeftShowsItsAlertOnlyOnReturn)
{
    backend.addFault({.path = kReviewerPath + "999", .hold = true});
    openById("999");
    // Kept in a variable because profile() looks at the top of the stack and gives null once the
    // other screen covers it.
    MZRBooksellerProfileViewController* shown = profile();
    ASSERT_TRUE(shown);
    // The request has to be at the server before the other screen is pushed, so that the answer
    // certainly falls in the time the profile is hidden.
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo(kReviewerPath + "999") == 1; }));
    auto* above = new ViewController;
    navigation->pushViewController(above, false);
    window->layoutIfNeeded();
    backend.releaseHeldRequests();
    // The fetch ends even though the profile is covered. Only its alert is put off, and draining
    // the events gives a wrong one the chance to appear before the check.
    ASSERT_TRUE(runUntil([shown] { return shown->didFetchReviewer(); }));
    testsupport::drainEvents();
    EXPECT_FALSE(shown->alertController() && shown->alertController()->alertController()) << "nothing over the screen above";
    EXPECT_EQ(navigation->topViewController(), above);

    navigation->popViewController(false);
    window->layoutIfNeeded();
    // The return alone has to bring the alert: no new answer is prepared for it here.
    ASSERT_TRUE(runJumpingResends([shown] { return shown->alertController() && shown->alertController()->alertController(); }));
    EXPECT_EQ(shown->alertController()->alertController()->title(),
              platform::localizedString(QStringLiteral("webshop_detail_bookseller_does_not_exist_title")));
}

// A failed fetch leaves an empty list that reloads at every activation: its retry stays
// through those reloads without a spinner, and the next appearance fetches again.
TEST_F(BooksellerProfileScreenTest, AFailedFetchKeepsItsRetryThroughReloadsAndRunsAgainOnAppearance)
{
    // The failure lasts until it is cleared, so the resends do not repair the fetch on their own.
    backend.addFault({.path = kReviewerPath + "77", .count = -1, .status = 500});
    openById("77");
    ASSERT_TRUE(profile());
    ASSERT_TRUE(runJumpingResends([&] { return !alertIds().isEmpty(); }));
    const QStringList retry{mzr_loadErrorFloatingAlertWithRetryActionBlock({}).identifier()};
    EXPECT_FALSE(indicatorShown(*profile()));
    // Taken after the fetch has given up. The resends are in this number, so any later rise would
    // come from the activation.
    const int fetches = reviewerRequests();

    // Sends the signal by hand, as the app coming to the foreground would, which makes the list
    // reload.
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    testsupport::runUntilMainQueueIdle();
    EXPECT_EQ(alertIds(), retry) << "the list's reload keeps the retry";
    EXPECT_FALSE(indicatorShown(*profile())) << "nothing is fetched that a spinner waits for";
    EXPECT_EQ(reviewerRequests(), fetches);

    // Cleared before the profile shows again, as the new appearance starts the fetch that has to
    // succeed.
    backend.clearFaults();
    // Covering and uncovering the profile is enough to make it appear again. The retry button is
    // not touched here.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    window->layoutIfNeeded();
    ASSERT_TRUE(pageLoaded()) << "shown again, the profile fetches its bookseller again";
    EXPECT_EQ(profile()->reviewsDataSource()->reviewer()->name(), kName);
    EXPECT_TRUE(alertIds().isEmpty());
}

TEST_F(BooksellerProfileScreenTest, TheHeadersToggleSetsTheProfilesOwnLayoutAndTheNextProfileOpensSo)
{
    // The two settings start with different values, so a profile that opens with 1 must have read
    // its own and not that of the article lists.
    MZRUserSettings().setLayoutMode(0);
    MZRUserSettings().setBoksellerReviewsLayoutMode(1);
    openById("77");
    ASSERT_TRUE(pageLoaded());
    platform::ui::Button* toggle = profile()->reviewsDataSource()->layoutToggleButton();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(profile()->reviewsCollectionViewController()->layoutMode(), 1u);
    EXPECT_TRUE(toggle->isSelected());
    // The first of three taps, which take the layout from 1 to 0, to 1 and to 0 again.
    testsupport::tap(toggle);
    EXPECT_EQ(profile()->reviewsCollectionViewController()->layoutMode(), 0u);
    EXPECT_EQ(MZRUserSettings().boksellerReviewsLayoutMode(), 0u);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u) << "the article lists' layout is not the profile's";
    testsupport::tap(toggle);
    // The telling check: the profile's layout is 1 again now, so writing to the wrong setting
    // would show. After the first tap both values were 0.
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
    // Leaves 0 behind, unlike the 1 set at the start, so the next profile shows whether the choice
    // was stored.
    testsupport::tap(toggle);
    navigation->popToRootViewController(false);

    openById("77");
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(profile()->reviewsCollectionViewController()->layoutMode(), 0u);
    EXPECT_FALSE(profile()->reviewsDataSource()->layoutToggleButton()->isSelected());
}

TEST_F(BooksellerProfileScreenTest, TheReviewsTitleAndToggleShowOnlyWithReviewsAndTheCountNever)
{
    // Reviewer 77 has reviews and 78 has none, so the same checks run with opposite expectations.
    for (const auto& profileCase : {std::pair{"77", true}, std::pair{"78", false}}) {
        const char* const id = profileCase.first;
        const bool reviews = profileCase.second;
        SCOPED_TRACE(id);
        openById(id);
        // An empty list is the final state for 78 but only an early one for 77, so books are
        // awaited just where some are due. The header has to exist as well, since the labels
        // belong to it.
        ASSERT_TRUE(runJumpingResends([&] {
            return hasReviewer() && !profile()->reviewsDataSource()->isLoadingMore() && profile()->reviewsDataSource()->headerView()
                && (!reviews || !profile()->reviewsDataSource()->displayData().isEmpty());
        }));
        testsupport::runUntilMainQueueIdle();
        MZRBooksellerProfileReviewsCollectionViewDataSource& source = *profile()->reviewsDataSource();
        EXPECT_FALSE(source.headerView()->isHidden());
        EXPECT_EQ(source.reviewsTitleLabel()->isHidden(), !reviews);
        EXPECT_EQ(source.layoutToggleButton()->isHidden(), !reviews);
        // Stays hidden in both cases, unlike the title and the toggle.
        EXPECT_TRUE(source.incrementLabel()->isHidden());
        navigation->popToRootViewController(false);
    }
}

// A store that answers after the list laid out its header brings two lines: the header
// grows by them instead of pushing its reviews title and toggle below its edge.
TEST_F(BooksellerProfileScreenTest, AStoreThatAnswersLateGrowsTheHeader)
{
    // The delay keeps the store's answer back until the reviewer and the reviews are there and the
    // header has been laid out without it.
    backend.addFault({.path = "/rest/stores/info/4711", .count = -1, .delayMs = 600});
    openById("77");
    ASSERT_TRUE(runJumpingResends([&] {
        return hasReviewer() && !profile()->reviewsDataSource()->isLoadingMore() && profile()->reviewsDataSource()->headerView()
            && !profile()->reviewsDataSource()->displayData().isEmpty();
    }));
    window->layoutIfNeeded();
    MZRBookSellerProfileHeaderView* header = profile()->reviewsDataSource()->headerView();
    // Makes sure the late case is really tested. With the store already there, the height before
    // and after would be the same.
    ASSERT_FALSE(header->storeInfo()) << "laid out before the store answered";
    const double before = header->frame().height();
    ASSERT_TRUE(runUntil([&] { return header->storeInfo() != nullptr; }));
    // The header gets its new height in a layout after the store arrives, so pending work and
    // layout run before it is measured.
    testsupport::runUntilMainQueueIdle();
    window->layoutIfNeeded();
    EXPECT_GT(header->frame().height(), before);
    // Growing is not enough: the height has to be exactly what the header needs at its present
    // width.
    EXPECT_EQ(header->frame().height(), header->heightThatFits(header->bounds().width()));
    const QRectF toggle = profile()->reviewsDataSource()->layoutToggleButton()->frame();
    EXPECT_LE(toggle.bottom(), header->bounds().height()) << "the toggle stays inside the header";
}

TEST_F(BooksellerProfileScreenTest, TheHintFollowsEveryPageWithTheNameUntilClosedOnce)
{
    // Undoes the fixture's setting before the profile opens.
    MZRUserSettings().setBooksellerProfileInfoDismissed(false);
    openById("77");
    ASSERT_TRUE(pageLoaded());
    ASSERT_EQ(alertIds(), QStringList{kMZRBooksellerProfileFavoriteFloatingAlert});
    // Read at once, before the next page clears and rebuilds the alerts and the pointer may no
    // longer hold.
    const GVKFloatingAlert* hint = alerts()->floatingAlertWithIdentifier(kMZRBooksellerProfileFavoriteFloatingAlert);
    EXPECT_TRUE(hint->message().contains(kName)) << hint->message().toStdString();
    EXPECT_TRUE(hint->isClosable());

    // Another page brings it back after the list's alerts were cleared.
    profile()->reviewsDataSource()->loadMore();
    ASSERT_TRUE(runUntil([&] { return !profile()->reviewsDataSource()->isLoadingMore(); }));
    testsupport::runUntilMainQueueIdle();
    EXPECT_EQ(alertIds(), QStringList{kMZRBooksellerProfileFavoriteFloatingAlert});

    // Closing the hint stores the choice in the user's settings, so it counts for profiles opened
    // later and not just for this screen.
    testsupport::tap(alerts()->floatingAlertViews().first()->closeButton());
    ASSERT_TRUE(runUntil([&] { return alertIds().isEmpty(); }));
    EXPECT_TRUE(MZRUserSettings().booksellerProfileInfoDismissed());
    navigation->popToRootViewController(false);
    openById("77");
    // Waits for the whole page first, since the hint comes with a loaded page and its absence
    // would mean nothing earlier.
    ASSERT_TRUE(pageLoaded());
    EXPECT_TRUE(alertIds().isEmpty());
}

// A favourite needs the reviewer's id and name, so the heart stays disabled until the fetch is
// done.
TEST_F(BooksellerProfileScreenTest, TheHeartWaitsForTheReviewerAndKeepsItsIdAsDecimalText)
{
    // Outlives the loop, so the favourite of the last round can be compared with one made from a
    // reviewer at hand.
    std::shared_ptr<MZRFavorite> favorite;
    // The phone comes last on purpose: only the tablet's round drops its window, so the phone's
    // stack is still there for the part after the loop.
    for (const Device::Idiom device : {Device::Idiom::Pad, Device::Idiom::Phone}) {
        SCOPED_TRACE(device == Device::Idiom::Pad ? "tablet" : "phone");
        testsupport::IdiomScope idiom(device);
        // The delay leaves time to look at the heart before the reviewer arrives.
        backend.addFault({.path = kReviewerPath + "77", .delayMs = 300});
        showStack();
        openById("77");
        // The heart of the bar that shows: the wrapper's on the tablet.
        platform::ui::BarButtonItem* heart = favBarButtonItem(*pushed());
        EXPECT_FALSE(profile()->favoriteItem()) << "no favourite without a parameter";
        EXPECT_FALSE(heart->isEnabled());
        ASSERT_TRUE(runUntil([&] { return hasReviewer(); }));
        EXPECT_TRUE(heart->isEnabled());
        // Asks the screen on top, which is the wrapper on the tablet. That one has to pass on the
        // favourite of the profile inside it.
        favorite = dynamic_cast<MZRNavigationBarItemsFavoriteSupport*>(pushed())->favoriteItem();
        ASSERT_TRUE(favorite);
        EXPECT_EQ(favorite->type(), 0u);
        // The id arrives as a number and is kept as text, without a fraction or an exponent.
        EXPECT_EQ(favorite->parameter(), QStringLiteral("77"));
        EXPECT_EQ(favorite->title(), kName);
        if (device == Device::Idiom::Pad) {
            navigation->popToRootViewController(false);
            // Drops the tablet's stack, so the phone's round starts with a window of its own size.
            window.reset();
        }
    }

    // The same bookseller opened with its reviewer, whose id came as a floating number.
    MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(reviewer(), *navigation);
    auto fromReviewer = reviewer();
    // The id is now a floating number. Written out carelessly it could become 77.0, and the
    // favourite would no longer match the one stored for 77.
    fromReviewer->setReviewerId(77.0);
    MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(fromReviewer, *navigation);
    EXPECT_EQ(profile()->favoriteItem()->parameter(), QStringLiteral("77"));
    // Compares the favourites themselves and not their addresses: both ways of opening have to
    // yield the same favourite.
    EXPECT_TRUE(*profile()->favoriteItem() == *favorite);
}

// The profile keeps a general title for itself, while the back button of the page above it carries
// the bookseller's name.
TEST_F(BooksellerProfileScreenTest, ThePageAboveTheProfileGoesBackToTheBooksellersName)
{
    struct Case {
        const char* name;
        Device::Idiom idiom;
        bool byId;
    };
    // Covers both devices with both ways of opening. With a reviewer the name is known at once,
    // with an id only after the fetch, and the button has to be right in each case.
    for (const Case& c : {Case{"phone, reviewer", Device::Idiom::Phone, false}, Case{"phone, id", Device::Idiom::Phone, true},
                          Case{"tablet, reviewer", Device::Idiom::Pad, false}, Case{"tablet, id", Device::Idiom::Pad, true}}) {
        SCOPED_TRACE(c.name);
        testsupport::IdiomScope idiom(c.idiom);
        showStack();
        if (c.byId)
            openById("77");
        else
            MZRBooksellerHooks::shared().showBooksellerProfile(reviewer(), *root);
        ASSERT_TRUE(pushed());
        EXPECT_EQ(pushed()->title(), platform::localizedString(QStringLiteral("bookseller_profile_title")));
        // The tablet shows the profile inside its wrapper and the phone shows it directly. The
        // title and the back button are read from whichever is on the stack.
        EXPECT_EQ(qobject_cast<MZRBooksellerProfileViewController_iPad*>(pushed()) != nullptr, c.idiom == Device::Idiom::Pad);
        ASSERT_TRUE(pageLoaded()) << "the tablet fetches by id as the phone does";
        platform::ui::BarButtonItem* back = pushed()->navigationItem()->backBarButtonItem();
        // The back button belongs to the screen that is returned to, so it can be checked here
        // without pushing another page.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->title(), kName);
        navigation->popToRootViewController(false);
        // The next case may be for the other device and needs a window of its size.
        window.reset();
    }
}

// The wrapper finds out by the class of its navigation controller whether it stands in the modal
// search.
TEST_F(BooksellerProfileScreenTest, InsideTheTabletsModalSearchTheProfileOffersItsButtons)
{
    testsupport::IdiomScope idiom(Device::Idiom::Pad);
    // Both rounds take the same steps and differ only in the class of the stack, so a different
    // result can come only from that.
    for (const bool inSearch : {false, true}) {
        SCOPED_TRACE(inSearch ? "modal search" : "tab");
        if (inSearch)
            showStack<MZRModalSearchNavigationController_iPad>();
        else
            showStack();
        openById("77");
        auto* wrapper = qobject_cast<MZRBooksellerProfileViewController_iPad*>(pushed());
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(wrapper->showSearchBarButtonItems(), inSearch);
        // The favourite stays the profile's own item in both rounds. The search's buttons are
        // reported separately by the flag above.
        EXPECT_EQ(mzr_navigationBarItems(*wrapper), quint32(MZRNavigationRightBarItemFavorite));
        navigation->popToRootViewController(false);
        window.reset();
    }
}

} // namespace

#include "BooksellerProfileScreenTest.moc"
