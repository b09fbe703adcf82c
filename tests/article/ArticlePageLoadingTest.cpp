/*
 * Drives the article page through its loads against the local backend and checks what each outcome
 * leaves behind. A test sets up faults first, since opening a page already starts its load, then
 * waits for the end and reads the page's helper, floating alerts, article history and the requests
 * recorded. A good record fills the components and enters the history; a failed load hides the
 * content behind a notice whose retry, or the app becoming active, asks again. Requests are
 * compared with a count taken just before a repeat. The last tests send the page its actions, by
 * name or through the installed URL target.
 */
#include "ArticlePageFixture.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleDetailViewController.h"
#include "MZRArticleImagesViewController.h"
#include "MZRNotImplemented.h"
#include "MZRViewControllerActivityIndicator.h"
#include "ui/ActivityIndicatorView.h"

#include "ArticleRoutes.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/AlertController.h"
#include "ui/ApplicationLifecycle.h"

#include "MZRBootstrap.h"
#include "MZRBackendService.h"

#include <gtest/gtest.h>

using namespace articletest;

namespace {

// A null article gives -1, so a missing article fails a comparison with an expected id instead of
// crashing the test.
qint64 idOf(const std::shared_ptr<MZRShopArticle>& article)
{
    return article ? mzr_number::integerValue(article->artikelId()) : -1;
}

// Keeps the order of the history list, so comparing with a vector checks the order and duplicates
// as well as the ids.
std::vector<qint64> historyIds()
{
    std::vector<qint64> ids;
    for (const auto& article : MZRArticleList::defaultArticleHistory().articles())
        ids.push_back(idOf(article));
    return ids;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ArticlePageLoading : public ArticlePageTest {};

TEST_F(ArticlePageLoading, APageForAnIdLoadsItsRecordOnceAndFillsItsComponents)
{
    auto* page = open(QStringLiteral("1101"));
    EXPECT_EQ(page->article()->titel(), QString()) << "a stub until the record comes";
    // open() has already started the load, so this call arrives while it is still running and has
    // to join it.
    page->helper()->loadFullMetaDataAndUpdateView();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(detailRequests(1101), 1u) << "the second call while loading sent nothing";
    EXPECT_TRUE(page->helper()->hasFullMetaData());
    EXPECT_EQ(page->titleComponentView()->titleLabel()->text(), QStringLiteral("Der Winter am See"));

    page->helper()->loadFullMetaDataAndUpdateView();
    settle();
    EXPECT_EQ(detailRequests(1101), 1u) << "a complete page asks nothing";
    EXPECT_EQ(navigation->viewControllers().last()->navigationItem()->backBarButtonItem()->title(),
              QStringLiteral("Der Winter am See"))
        << "a screen pushed from the page names the article on its back button";
}

// An id handed over by another program or a web page reaches the request path only as
// the number it starts with.
TEST_F(ArticlePageLoading, AHostileIdReachesTheRequestOnlyAsItsNumber)
{
    auto* page = open(QStringLiteral("1101/../../rest/de/oauth?x=1"));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(detailRequests(1101), 1u);
    // Looks through all requests recorded since SetUp cleared the list, not just the detail
    // request, so the tail of the id may not turn up in any other path either.
    for (const auto& request : backend.requests())
        EXPECT_EQ(request.path.find(".."), std::string::npos) << request.path;
}

TEST_F(ArticlePageLoading, AnEmptyAnswerShowsTheAlertWhoseButtonClosesThePage)
{
    // Closing the page may destroy it during the test, hence the weak pointer, which the wait
    // below checks before it reads the page.
    QPointer<MZRArticleDetailBaseViewController> page = open(QVariant::fromValue<qint64>(samplebackend::kEmptyDetailArticleId));
    ASSERT_TRUE(waitFor([&page] { return page && page->presentedViewController(); }));
    auto* alert = qobject_cast<platform::ui::AlertController*>(page->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), platform::localizedString(QStringLiteral("webshop_detail_article_does_not_exist_title")));
    ASSERT_EQ(alert->actions().size(), 1);
    alert->buttonForAction(0)->tapped();
    ASSERT_TRUE(waitFor([this] { return navigation->topViewController() == root; }));
    // Lets work still queued run first; a history entry written late would otherwise go unnoticed
    // by the check below.
    settle();
    EXPECT_TRUE(historyIds().empty()) << "an article the backend does not know never goes into the history";
}

// Without a bootstrap document nothing was asked: the page shows the load's failure, not
// that the article does not exist, and its retry loads it once the set-up brought the document.
TEST_F(ArticlePageLoading, WithoutABootstrapDocumentTheLoadFailsAndItsRetryLoadsThePage)
{
    MZRBootstrap::resetBootstrap();
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(waitFor([page] { return page->floatingAlertsViewController()->floatingAlerts().size() == 1; }));
    EXPECT_FALSE(page->presentedViewController()) << "no alert that the article does not exist";
    EXPECT_EQ(detailRequests(1101), 0u);
    // Both waits are needed before the retry: the document has to be there, and the set-up that
    // brought it has to have ended.
    ASSERT_TRUE(waitFor([] { return MZRBootstrap::applicationBootstrap() != nullptr; })) << "the set-up loads the document";
    ASSERT_TRUE(waitFor([] { return !MZRBackendService::isSetupRunning(); }));

    // Runs the retry directly through its block, which takes a completion callback; nothing is to
    // be done afterwards, so an empty one is passed.
    page->floatingAlertsViewController()->floatingAlerts().first().actions().first()->actionBlock()([] {});
    ASSERT_TRUE(waitFor([page] { return page->helper()->hasFullMetaData(); }));
    EXPECT_EQ(detailRequests(1101), 1u);
}

TEST_F(ArticlePageLoading, AFailedLoadShowsTheOfflineAlertAndItsRetryAsksAgain)
{
    backend.addFault({.path = "/rest/articles/1101/detail", .count = -1, .status = 503});
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);
    EXPECT_TRUE(page->leftContentView()->isHidden()) << "the content hides behind the notice";
    window.layoutIfNeeded();
    EXPECT_TRUE(testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("mzr-article-offline.png"))));
    EXPECT_FALSE(page->helper()->hasFullMetaData());
    EXPECT_TRUE(historyIds().empty());

    // Shown again (back from a screen above it), the notice and its retry stay uncovered.
    navigation->pushViewController(new platform::ui::ViewController, false);
    settle();
    navigation->popViewController(false);
    settle();
    ASSERT_EQ(navigation->topViewController(), page);
    // There may be no spinner, or one whose container is in no view; both pass. Only a container
    // that is still attached to a superview would cover the notice.
    const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*page);
    EXPECT_FALSE(spinner && spinner->activityIndicatorContainerView() && spinner->activityIndicatorContainerView()->superview());
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);

    // Another notice beside it goes too: a later load clears them all.
    page->floatingAlertsViewController()->pushFloatingAlert(GVKFloatingAlert(QStringLiteral("other")));
    backend.clearFaults();
    // Counted after the page was shown again, so whatever requests its reappearance sent are
    // already in the number and the retry has to add exactly one.
    const std::size_t failed = detailRequests(1101);
    std::shared_ptr<GVKFloatingAlertAction> retry;
    // The notice pushed above carries no action, so the one with an action is the load's own.
    // Searching for it avoids relying on the order of the two notices.
    for (const GVKFloatingAlert& alert : page->floatingAlertsViewController()->floatingAlerts())
        if (!alert.actions().isEmpty())
            retry = alert.actions().first();
    ASSERT_TRUE(retry);
    retry->executeWithCompletion({});
    ASSERT_TRUE(waitFor([page] { return page->helper()->hasFullMetaData(); }));
    settle();
    EXPECT_EQ(detailRequests(1101), failed + 1);
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
    EXPECT_FALSE(page->leftContentView()->isHidden());
}

// Only a load that got no answer asks the user to check the connection.
TEST_F(ArticlePageLoading, AFailedLoadIsALostConnectionOnlyWithoutAnAnswer)
{
    // Each case breaks the same request in another way. A dropped connection gives no answer at
    // all, while a status of 500 and a body that ends in the middle of the JSON both come from a
    // server that was reached, so only the first case expects the offline texts.
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool offline;
    };
    const Case cases[] = {
        {"connection dropped", {.path = "/rest/articles/1101/detail", .count = -1, .drop = true}, true},
        {"HTTP 500", {.path = "/rest/articles/1101/detail", .count = -1, .status = 500}, false},
        {"JSON cut short", {.path = "/rest/articles/1101/detail", .count = -1, .body = R"([{"artikelId":1101,)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearFaults();
        backend.addFault(c.fault);
        auto* page = open(QStringLiteral("1101"));
        ASSERT_TRUE(loaded(page));
        const auto alerts = page->floatingAlertsViewController()->floatingAlerts();
        ASSERT_EQ(alerts.size(), 1);
        // The offline title is read from an alert made by the app's own factory function, with an
        // empty retry block, so the test compares with what that function really produces.
        EXPECT_EQ(alerts[0].title(), c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).title()
                                               : platform::localizedString(QStringLiteral("offline_no_service_title")));
        EXPECT_EQ(alerts[0].message(), platform::localizedString(c.offline ? QStringLiteral("offline_no_connection_message")
                                                                           : QStringLiteral("offline_no_service_message")));
        // The retry is offered in all cases, whichever text is shown.
        EXPECT_EQ(alerts[0].actions().size(), 1);
        EXPECT_TRUE(page->leftContentView()->isHidden());
        // Takes the page off the stack so that the next case starts from the root screen with a
        // page and notices of its own.
        navigation->popToRootViewController(false);
        settle();
    }
    backend.clearFaults();
}

// A detail answer stands for the article asked for only with its id and a title: another
// article's record, or one whose id or title is of the wrong type, is dropped (and logged),
// the page shows its load error, and the article keeps what it was.
TEST_F(ArticlePageLoading, ARecordForAnotherArticleOrWithoutUsableIdOrTitleIsAFailedLoad)
{
    // All bodies are well-formed JSON, so it is their content that gets them refused. An id has to
    // be a number equal to the one asked for: "1101" as text fails just like 1102. A title has to
    // be text with more than blanks in it, so two spaces count as no title.
    const struct {
        const char* name;
        const char* body;
    } cases[] = {
        {"another article", R"([{"artikelId":1102,"titel":"Ein anderes Buch"}])"},
        {"id as text", R"([{"artikelId":"1101","titel":"Der Winter am See"}])"},
        {"no id", R"([{"titel":"Der Winter am See"}])"},
        {"title as number", R"([{"artikelId":1101,"titel":5}])"},
        {"blank title", R"([{"artikelId":1101,"titel":"  "}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        backend.addFault({.path = "/rest/articles/1101/detail", .count = -1, .body = c.body});
        // Made anew for each case, so the single log line expected below can only come from this
        // case's load.
        servicetest::LogCapture log;
        auto* page = open(QStringLiteral("1101"));
        ASSERT_TRUE(loaded(page));
        EXPECT_FALSE(page->helper()->hasFullMetaData());
        // Nothing of the refused record may have been mapped into the article. After the answer
        // for 1102, for example, the id is still 1101 and the title still empty, not "Ein anderes
        // Buch".
        EXPECT_EQ(idOf(page->article()), 1101);
        EXPECT_EQ(page->article()->titel(), QString());
        ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1) << "the load error";
        EXPECT_EQ(page->floatingAlertsViewController()->floatingAlerts().first().title(),
                  platform::localizedString(QStringLiteral("offline_no_service_title")))
            << "the server answered";
        EXPECT_TRUE(page->leftContentView()->isHidden());
        EXPECT_EQ(log.linesWith(QStringLiteral("Dropped a detail answer")).size(), 1);
        EXPECT_TRUE(historyIds().empty());
        navigation->popToRootViewController(false);
        settle();
    }
    backend.clearFaults();
}

// Becoming active works as a retry: it asks again while the full record is missing, and does
// nothing once it is there or while the page is covered.
TEST_F(ArticlePageLoading, ActivationRepeatsOnlyAMissingLoad)
{
    backend.addFault({.path = "/rest/articles/1102/detail", .count = -1, .status = 503});
    auto* page = open(QStringLiteral("1102"));
    ASSERT_TRUE(loaded(page));
    ASSERT_FALSE(page->helper()->hasFullMetaData());
    backend.clearFaults();
    // Taken after the failed load has ended, so the activation below has to add exactly one
    // request, and the second activation none.
    const std::size_t failed = detailRequests(1102);

    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    ASSERT_TRUE(waitFor([page] { return page->helper()->hasFullMetaData(); }));
    settle();
    EXPECT_EQ(detailRequests(1102), failed + 1);
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    settle();
    EXPECT_EQ(detailRequests(1102), failed + 1) << "a complete page sends nothing";

    // Covered by another screen, the page does not listen.
    page->setArticle(fixtureArticle(1101));
    navigation->pushViewController(new platform::ui::ViewController, false);
    window.layoutIfNeeded();
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    settle();
    // The page has so far asked only for 1102, so a request for 1101 could come from setting that
    // article or from this activation. Zero rules out both.
    EXPECT_EQ(detailRequests(1101), 0u);
}

// A failure of another kind at the repeated load (no answer, then a server's error) leaves
// one notice, the last failure's.
TEST_F(ArticlePageLoading, ARepeatedLoadFailingOtherwiseReplacesTheAlertShown)
{
    backend.addFault({.path = "/rest/articles/1102/detail", .count = -1, .drop = true});
    auto* page = open(QStringLiteral("1102"));
    ASSERT_TRUE(waitFor([page] { return page->floatingAlertsViewController()->floatingAlerts().size() == 1; }));
    backend.clearFaults();
    backend.addFault({.path = "/rest/articles/1102/detail", .count = -1, .status = 500});
    // The count before the repeat is what tells the two loads apart, since the number of notices
    // is one both before and after.
    const std::size_t failed = detailRequests(1102);

    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    // Waiting for a notice would succeed at once, because the first failure's is still on the
    // page. The test waits for the new request instead, and the settle() after it lets the answer
    // arrive and replace the notice.
    ASSERT_TRUE(waitFor([&] { return detailRequests(1102) > failed; }));
    settle();
    const auto shown = page->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title(), platform::localizedString(QStringLiteral("offline_no_service_title")));
    backend.clearFaults();
}

// Only an article whose full record has loaded goes into the history, once the page is
// on screen: at the end of the load, or at the page's next appearance.
TEST_F(ArticlePageLoading, TheHistoryGetsLoadedArticlesOnly)
{
    // The delay holds the answer back, so that the test can look at the page while its load is
    // still running.
    backend.addFault({.path = "/rest/articles/1101/detail", .count = 1, .delayMs = 300});
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(waitFor([page] { return page->isViewLoaded() && page->helper()->isLoadingFullMetaData(); }));
    // Runs what is already queued, so that a stub written into the history too early would show up
    // in the check below.
    testsupport::drainEvents();
    EXPECT_TRUE(historyIds().empty()) << "the stub of an id is no article for the history";
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(historyIds(), (std::vector<qint64>{1101})) << "at the end of the load while shown";
    EXPECT_EQ(MZRArticleList::defaultArticleHistory().articles().front()->titel(), QStringLiteral("Der Winter am See"));

    // A page whose load ends while another screen covers it adds its article when it
    // comes on screen again.
    MZRArticleList::defaultArticleHistory().removeAllArticles();
    backend.addFault({.path = "/rest/articles/1102/detail", .count = 1, .delayMs = 300});
    auto* covered = open(QStringLiteral("1102"));
    // The page must be loading before it gets covered; had the record come first, the article
    // would have entered the history while the page was on screen.
    ASSERT_TRUE(waitFor([covered] { return covered->isViewLoaded() && covered->helper()->isLoadingFullMetaData(); }));
    navigation->pushViewController(new platform::ui::ViewController, false);
    window.layoutIfNeeded();
    // The covered page stays alive below the new screen, so its load can end there. The record is
    // then complete, yet the history has to wait for the page to appear.
    ASSERT_TRUE(loaded(covered));
    EXPECT_TRUE(covered->helper()->hasFullMetaData());
    EXPECT_TRUE(historyIds().empty());
    navigation->popViewController(false);
    window.layoutIfNeeded();
    EXPECT_TRUE(historyIds().empty()) << "written after the frame that shows the page";
    // Laying out the window is not enough for the entry to be written; it is this settling that
    // lets the postponed write run.
    settle();
    EXPECT_EQ(historyIds(), (std::vector<qint64>{1102}));
}

TEST_F(ArticlePageLoading, TheSameArticleAgainKeepsOneObservationAndTheGraphButtonFollowsTheFlag)
{
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    const auto article = page->article();
    page->setArticle(article);
    // Setting the article the page already holds must not add a second observation. With two, the
    // page would react twice to each change, and letting go of the article could leave one behind.
    EXPECT_EQ(article->hasDovavurazuConnectionsObserverCount(), 1);
    EXPECT_TRUE(page->helper()->hasFullMetaData()) << "the same object keeps the loaded state";
    EXPECT_FALSE(page->nextGraphButton()->isHidden());
    EXPECT_EQ(page->nextGraphButtonHorizontalSpacing()->value(), 10.0);

    // Only the article's flag is changed from here on and nothing is called on the page, so button
    // and spacing can follow only through the observation. Hidden, the button also gives up its
    // gap: the spacing goes from 10 to 0 and back.
    article->setHasDovavurazuConnections(false);
    EXPECT_TRUE(page->nextGraphButton()->isHidden());
    EXPECT_EQ(page->nextGraphButtonHorizontalSpacing()->value(), 0.0);
    EXPECT_EQ(page->nextGraphButtonHorizontalSpacing()->constant(), 0.0);
    article->setHasDovavurazuConnections(true);
    EXPECT_FALSE(page->nextGraphButton()->isHidden());
    EXPECT_EQ(page->nextGraphButtonHorizontalSpacing()->value(), 10.0);

    // Taking the article away ends the observation. The article itself lives on in the local
    // pointer, so its observer count can still be read.
    page->setArticle(nullptr);
    EXPECT_EQ(article->hasDovavurazuConnectionsObserverCount(), 0);
}

// Each action the page is sent by name is carried out: the flows that exist run (their
// own tests are ArticleActionsTest, ReadingSampleTest and FormatPickerTest) and post no notice; the rest
// reach the user as the toast of a feature not yet in this version, under the action's
// name; the trailer always so, as "Trailer". The pictures open full screen.
TEST_F(ArticlePageLoading, EveryPageActionByNameIsCarriedOut)
{
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    servicetest::NotificationRecorder toasts(MZRNotImplementedNotification);
    // The names come from the page itself, so an action added there is tested too: unless it is
    // listed in one of the branches below, it is expected to post a toast under its name.
    const QStringList names = page->actionNames();
    EXPECT_TRUE(names.contains(QStringLiteral("showAudioSamples")));
    // Running total of the toasts due so far. The recorder counts across the whole loop, so an
    // action that is carried out has to leave the number as it was, and each of the others raises
    // it by one.
    int expected = 0;
    for (const QString& name : names) {
        ASSERT_TRUE(page->performAction(name)) << qPrintable(name);
        // The phone's own move the page instead of leaving it (the review lists' in
        // ReviewListsTest); the store button opens the store picker (ArticlePageAvailabilityTest).
        if (name == u"showAudioSamples" || name == u"loadMoreRecommendations" || name == u"showRecommendations"
            || name == u"showReviews"
            || name == u"loadMoreReviews" || name == u"openReview" || name == u"storeAvailabilityActionButtonPressed")
            continue;
        static const QStringList carriedOut{QStringLiteral("showReadingSample"), QStringLiteral("addToWishlist"),
                                            QStringLiteral("addArticleToShoppingCart"), QStringLiteral("writeReview"),
                                            QStringLiteral("searchForAuthors"), QStringLiteral("openNextGraph"),
                                            QStringLiteral("showFormatSelector")};
        if (carriedOut.contains(name)) {
            // A toast posted with some delay has to arrive before the count is read.
            settle();
            EXPECT_EQ(toasts.count(), expected) << qPrintable(name);
            if (page->presentedViewController())
                page->presentedViewController()->dismissViewController();
            // A flow may have presented its screen from the page or from the navigation container,
            // or pushed it. All three are undone, so that the next action starts from the article
            // page on top.
            if (navigation->presentedViewController())
                navigation->dismissViewController();
            navigation->popToViewController(page, false);
            settle();
            continue;
        }
        if (name == u"showFullScreenImages") {
            // The viewer sits in a navigation container of its own, presented by the page's
            // container rather than by the page.
            auto* presented = qobject_cast<platform::ui::NavigationController*>(navigation->presentedViewController());
            ASSERT_TRUE(presented);
            auto* viewer = qobject_cast<MZRArticleImagesViewController*>(presented->topViewController());
            ASSERT_TRUE(viewer);
            EXPECT_EQ(viewer->urls(), page->article()->articleImageURLs());
            navigation->dismissViewController();
            settle();
            continue;
        }
        ++expected;
        EXPECT_EQ(toasts.count(), expected) << qPrintable(name);
        EXPECT_EQ(toasts.last().userInfo.value("title").toString(),
                  name == u"showTrailer" ? QStringLiteral("Trailer") : name);
    }
    // A name the page does not know is refused with false, which is what gives the assertion on
    // each known name its meaning.
    EXPECT_FALSE(page->performAction(QStringLiteral("noSuchAction")));
}

} // namespace

namespace {

// App URLs and article lists open the page through the installed target; with an action
// name the first page so opened (the launch URL's) sends itself that action once its
// record is there, and no later one does.
TEST_F(ArticlePageLoading, TheInstalledTargetOpensThePageAndSendsItsActionAfterTheLoad)
{
    // The target is shared by the whole process, so the one found here is put back at the end for
    // the tests that follow.
    const auto previous = MZRAppURLTargets::shared().showArticle;
    MZRArticleDetailBaseViewController::installAppURLTarget(QStringLiteral("showTrailer"));
    servicetest::NotificationRecorder toasts(MZRNotImplementedNotification);
    MZRAppURLTargets::shared().showArticle(QStringLiteral("4101"), *navigation);
    auto* page = qobject_cast<MZRArticleDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(page);
    window.layoutIfNeeded();
    EXPECT_EQ(toasts.count(), 0) << "not before the record";
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.last().userInfo.value("title").toString(), QStringLiteral("Trailer"));
    // Reloads twice, the second time with the full record marked as missing, so that the reload
    // has something to fetch. Neither may send the action again.
    page->reloadArticle();
    page->helper()->setHasFullMetaData(false);
    page->reloadArticle();
    settle();
    EXPECT_EQ(toasts.count(), 1) << "once per page";

    MZRAppURLTargets::shared().showArticle(QStringLiteral("1101"), *navigation);
    auto* later = qobject_cast<MZRArticleDetailViewController*>(navigation->topViewController());
    // Opening through the target has to push a new page; if the first were still on top, the check
    // below would only repeat the one above.
    ASSERT_TRUE(later && later != page);
    window.layoutIfNeeded();
    ASSERT_TRUE(loaded(later));
    settle();
    EXPECT_EQ(toasts.count(), 1) << "a later page opened through the target";
    MZRAppURLTargets::shared().showArticle = previous;
}

} // namespace
