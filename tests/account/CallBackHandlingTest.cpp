/*
 * Hands call-back addresses directly to MZRNUTSCallBackManager::handleCallBack and checks both its
 * completion and what it changed: the stored login name, opened addresses and articles, presented
 * pages, requests to the local backend. The fixture replaces two process-wide hooks, the URL
 * opener and the article page, with recorders for each test and puts the old ones back afterwards.
 * Simple cases run through handle with a page that is in no window. The tests that present pages
 * build their own window and root, so that there is a controller on screen to present from.
 */
#include "MZRBaseVUVITemplateViewController.h"
#include "MZRNUTSCallBackManager.h"
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRNavigationController.h"
#include "MZRNotImplemented.h"
#include "MZRUserProfile.h"

#include "foundation/Log.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

using servicetest::ServiceTest;

// Accepts every address, so one that is missing from the list was stopped before it got here.
class RecordingOpener : public platform::ui::URLOpener {
public:
    bool canOpenURL(const QUrl&) override { return true; }
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

class CallBackHandlingTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        m_previousOpener = platform::ui::Application::setURLOpener(opener);
        m_previousHook = MZRNUTSCallBackHooks::shared().showArticleDetailPage;
        MZRNUTSCallBackHooks::shared().showArticleDetailPage = [this](qint64 id, platform::ui::NavigationController*) {
            shownArticles << id;
        };
    }
    void TearDown() override
    {
        MZRNUTSCallBackHooks::shared().showArticleDetailPage = m_previousHook;
        platform::ui::Application::setURLOpener(m_previousOpener);
        ServiceTest::TearDown();
    }

    // Starts at zero calls, so a completion that never ran and one that ran twice both differ from
    // the expected 1.
    struct Outcome {
        int calls = 0;
        bool success = false;
        platform::Error error;
    };
    // Runs one call-back on the shared page and settles before returning, so late or repeated
    // reports are counted too. The completion writes to a local by reference and therefore has to
    // be over by then.
    Outcome handle(const QString& url)
    {
        Outcome outcome;
        MZRNUTSCallBackManager::handleCallBack(url, &page, [&outcome](bool success, const platform::Error& error) {
            ++outcome.calls;
            outcome.success = success;
            outcome.error = error;
        });
        settle();
        return outcome;
    }

    MZRBaseVUVITemplateViewController page;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QList<qint64> shownArticles;

private:
    std::shared_ptr<platform::ui::URLOpener> m_previousOpener;
    std::function<void(qint64, platform::ui::NavigationController*)> m_previousHook;
};

// Each call-back reports once; those that have nothing to act on report NO and change nothing.
TEST_F(CallBackHandlingTest, CallBacksWithoutWhatTheyNeedReportNoAndDoNothing)
{
    ASSERT_TRUE(login());
    struct Case {
        const char* url;
        bool success;
    } const cases[] = {
        {"dodazazuvev://changeUsername?username=", false},
        {"dodazazuvev://changeUsername", false},
        {"dodazazuvev://showArticleDetailPage", false},
        {"dodazazuvev://showArticleDetailPage?articleID=abc", false},
        {"dodazazuvev://openInExternalBrowser?url=file%3A%2F%2F%2Fetc%2Fpasswd", false},
        {"dodazazuvev://openInExternalBrowser", false},
        {"dodazazuvev://openInInternalBrowser", false},
    };
    // The rows fail for a missing parameter, an empty one, an article number that is no number, or
    // a file address, which decodes to a kind the external browser must not get.
    for (const Case& c : cases) {
        const Outcome outcome = handle(QString::fromLatin1(c.url));
        EXPECT_EQ(outcome.calls, 1) << c.url;
        EXPECT_EQ(outcome.success, c.success) << c.url;
    }
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("kunde@test.mzr-shop.example"));
    EXPECT_TRUE(shownArticles.isEmpty());
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_FALSE(page.presentedViewController());
}

// Each parameter is percent-decoded after the query was split: %C3%BC becomes ü and %40 becomes @.
TEST_F(CallBackHandlingTest, ParametersReachTheirActionsDecoded)
{
    ASSERT_TRUE(login());
    EXPECT_TRUE(handle(QStringLiteral("dodazazuvev://changeUsername?username=J%C3%BCrgen%40test.example")).success);
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("Jürgen@test.example"));

    EXPECT_TRUE(handle(QStringLiteral("dodazazuvev://showArticleDetailPage?articleID=12345")).success);
    EXPECT_EQ(shownArticles, QList<qint64>{12345});

    // The %26 belongs to the inner address. Decoding before splitting the query would end the
    // value at x=1 and lose y=2.
    EXPECT_TRUE(handle(QStringLiteral("dodazazuvev://openInExternalBrowser?url=https%3A%2F%2Foutside.example%2Fp%3Fx%3D1%26y%3D2"))
                    .success);
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://outside.example/p?x=1&y=2"))});
}

// A page may send any text as the user name: the app keeps a trimmed name without line
// breaks or direction marks, and none longer than an address can be.
TEST_F(CallBackHandlingTest, AUserNameFromAPageIsTrimmedCleanedAndBounded)
{
    ASSERT_TRUE(login());
    const QString before = MZRBackendService::userProfile()->loginName();
    // The suffix has seven characters, so this name has exactly the maximum length; with one more
    // letter it is refused, not shortened.
    const QString longest = QString(MZRNUTSCallBackManager::kMaximumUserNameLength - 7, u'a') + QStringLiteral("@x.test");
    // Besides spaces, tab and line breaks, the encoded characters include U+202E (right-to-left
    // override), U+200B (zero-width space) and U+2028 (line separator). Cleaning can leave
    // nothing, as in the last row, and then the name is refused like an empty one. The name of
    // 102400 letters is refused too.
    struct Case {
        QString sent;
        bool stored;
        QString name;
    } const cases[] = {
        {QStringLiteral("%20%20neu%40x.test%09%20"), true, QStringLiteral("neu@x.test")},
        {QStringLiteral("neu%0D%0A%40x.test"), true, QStringLiteral("neu@x.test")},
        {QStringLiteral("%E2%80%AEtset.x%40neu%E2%80%8B%E2%80%A8"), true, QStringLiteral("tset.x@neu")},
        {QStringLiteral("J%C3%BCrgen%40x.test"), true, QStringLiteral("Jürgen@x.test")},
        {QString::fromLatin1(QUrl::toPercentEncoding(longest)), true, longest},
        {QString::fromLatin1(QUrl::toPercentEncoding(longest + u'a')), false, {}},
        {QString(102400, u'a') + QStringLiteral("%0D%0A"), false, {}},
        {QStringLiteral("%0D%0A%00%20"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.left(60).toStdString());
        // Earlier rows may have stored a name; starting from the same one lets a refused row show
        // that nothing changed.
        MZRBackendService::updateUserProfileWithLoginName(before);
        const Outcome outcome = handle(QStringLiteral("dodazazuvev://changeUsername?username=") + c.sent);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.success, c.stored);
        EXPECT_EQ(MZRBackendService::userProfile()->loginName(), c.stored ? c.name : before);
    }
}

// A host differing from a listed one only in case is not listed: the app is told of it.
TEST_F(CallBackHandlingTest, AnUnlistedHostIsReportedAsNotImplemented)
{
    servicetest::NotificationRecorder notImplemented(MZRNotImplementedNotification);
    const QString url = QStringLiteral("dodazazuvev://SyncArticleLists?shoppingCart=1.1");
    const Outcome outcome = handle(url);
    EXPECT_EQ(outcome.calls, 1);
    // An unlisted host still reports success, so the completion alone does not reveal it; the
    // notification does, and it carries the whole address.
    EXPECT_TRUE(outcome.success);
    ASSERT_EQ(notImplemented.count(), 1);
    EXPECT_EQ(notImplemented.last().userInfo.value(QStringLiteral("title")).toString(), url);
}

// Logged in, the purchase reports at once, then the account's lists are downloaded.
TEST_F(CallBackHandlingTest, ACheckoutReportsOnceBeforeTheListsDownload)
{
    ASSERT_TRUE(login());
    backend.clearRequests();
    int calls = 0;
    // Any value but 0 will do: it makes a completion that never ran fail the check for no requests
    // at the report.
    std::size_t listRequestsAtReport = 99;
    // Called directly instead of through handle, since the request count has to be read inside the
    // completion, before settling lets the download run.
    MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://checkoutSuccessful"), &page,
                                           [&](bool success, const platform::Error&) {
                                               ++calls;
                                               EXPECT_TRUE(success);
                                               listRequestsAtReport = backend.requests().size();
                                           });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listRequestsAtReport, 0u);
    EXPECT_FALSE(backend.requests().empty()) << "the lists were downloaded afterwards";
}

} // namespace

namespace {

// A modal page closes itself; the page hears of it once the dismissal is over. The
// password reset opens the bootstrap's page inside the app.
TEST_F(CallBackHandlingTest, APageThatPresentsAnotherOpensNoSecondAndSaysSo)
{
    auto* root = new MZRBaseVUVITemplateViewController;
    platform::ui::Window window;
    window.setRootViewController(new MZRNavigationController(root));
    window.makeKeyAndVisible();
    testsupport::drainEvents();
    auto* terms = new MZRBaseVUVITemplateViewController;
    ASSERT_TRUE(terms->presentOnViewController(root));
    testsupport::drainEvents();
    platform::ui::ViewController* shown = root->presentedViewController();
    ASSERT_TRUE(shown);

    // The page is left as it was, for its maker to free.
    auto* second = new MZRBaseVUVITemplateViewController;
    EXPECT_FALSE(second->presentOnViewController(root));
    // A refused presentation must not have wrapped the page in a navigation controller or given it
    // a bar button.
    EXPECT_FALSE(second->navigationController());
    EXPECT_FALSE(second->navigationItem()->rightBarButtonItem());
    delete second;

    QStringList log;
    const auto previousSink = platform::log::setSink([&log](const QString& line) { log << line; });
    // A shared_ptr with a null pointer still runs its deleter, so this restores the sink on any
    // way out of the test. Being declared after log, it runs before log is destroyed, which the
    // sink holds by reference.
    const std::shared_ptr<void> restoreSink(nullptr, [&](void*) { platform::log::setSink(previousSink); });
    for (const char* url : {"dodazazuvev://openTermsAndConditions", "dodazazuvev://openDataPrivacy",
                            "dodazazuvev://openContactSheet", "dodazazuvev://openPasswordReset",
                            "dodazazuvev://openInInternalBrowser?url=https%3A%2F%2Fexample.org%2Fhilfe"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        bool success = true;
        platform::Error error;
        MZRNUTSCallBackManager::handleCallBack(QString::fromLatin1(url), root,
                                               [&](bool ok, const platform::Error& e) {
                                                   ++calls;
                                                   success = ok;
                                                   error = e;
                                               });
        testsupport::drainEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(success);
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(root->presentedViewController(), shown);
    }
    EXPECT_TRUE(log.filter(QStringLiteral("already presents")).isEmpty()) << "no page was offered to a busy screen";

    // Once the other is gone, the same call-back shows its page.
    root->dismissViewController();
    testsupport::drainEvents();
    ASSERT_FALSE(root->presentedViewController());
    // One number tells success and count: a single success gives 1, two give 2, and a failure adds
    // 100.
    int successes = 0;
    MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://openTermsAndConditions"), root,
                                           [&successes](bool ok, const platform::Error&) { successes += ok ? 1 : 100; });
    testsupport::drainEvents();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(root->presentedViewController());
}

// Follows three call-backs in turn: closing a presented page, opening the password reset, and
// asking for the reset again when the bootstrap no longer has its address.
TEST_F(CallBackHandlingTest, APresentedPageClosesAndOpensThePasswordResetInside)
{
    auto* root = new MZRBaseVUVITemplateViewController;
    platform::ui::Window window;
    window.setRootViewController(new MZRNavigationController(root));
    window.makeKeyAndVisible();
    testsupport::drainEvents();

    auto* terms = new MZRBaseVUVITemplateViewController;
    terms->presentOnViewController(root);
    testsupport::drainEvents();
    ASSERT_TRUE(root->presentedViewController());
    int calls = 0;
    // The presented page raises this itself, and it is the one dismissed. Its report waits for the
    // dismissal, so the test polls for it and can then expect root to present nothing.
    MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://closeWebview"), terms,
                                           [&calls](bool success, const platform::Error&) { calls += success ? 1 : 100; });
    ASSERT_TRUE(runUntil([&calls] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(root->presentedViewController());

    int resetCalls = 0;
    MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://openPasswordReset"), root,
                                           [&resetCalls](bool success, const platform::Error&) { resetCalls += success ? 1 : 100; });
    // No events are processed in between, so this report has to come before handleCallBack
    // returns.
    EXPECT_EQ(resetCalls, 1);
    auto* presented = qobject_cast<platform::ui::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(presented);
    auto* reset = qobject_cast<MZRBaseVUVITemplateViewController*>(presented->viewControllers().value(0));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->vuviTemplateURL(), backend.url(QStringLiteral("/web/password-reset")));
    EXPECT_TRUE(reset->keepCookieCache());
    EXPECT_EQ(reset->supportedAuthenticationOptions(), 1u);

    removeServiceFromBootstrap(QStringLiteral("webPasswordResetURL"));
    // Here the weights are swapped: the expected failure adds 1 and a success 100. The call-back
    // comes from reset, which presents nothing itself, so a busy screen is not the reason for the
    // failure.
    int missingCalls = 0;
    MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://openPasswordReset"), reset,
                                           [&missingCalls](bool success, const platform::Error&) { missingCalls += success ? 100 : 1; });
    EXPECT_EQ(missingCalls, 1);
    EXPECT_FALSE(reset->presentedViewController());
}

} // namespace
