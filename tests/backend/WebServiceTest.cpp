/*
 * Sends requests through MZRWebService to a backend run by the test and checks what arrived there,
 * how often, and what the completion was given. A typical test queues faults on the backend, sends
 * a request whose completion fills a Result, lets finish() pump events and move the virtual clock,
 * and only then reads the recorded requests. The fixture swaps in a fake login and its own
 * configuration, both shared by the whole process, and puts the former ones back afterwards.
 * CountedJobs likewise takes over the executor for reading large answers, so that a test decides
 * when they are read.
 */
#include "LocalBackend.h"
#include "TestSupport.h"

#include "MZRConfiguration.h"
#include "MZRQueryParameters.h"
#include "MZRURLRequestAddition.h"
#include "MZRWebService.h"
#include "MZRWebServiceAuthentication.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "net/HTTPRequestJob.h"
#include "net/InOrderResults.h"
#include "net/NetworkAccess.h"
#include "net/URLError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::Error;
using platform::net::HTTPURLResponse;
using samplebackend::Fault;

namespace {

// Counts what the pipeline asks of the login and answers as the flags say. Outcomes are posted to
// the main queue, so the asking code has returned before it hears them; held logins are the
// exception and run inside the test's own call.
class FakeAuthentication : public MZRWebServiceAuthentication {
public:
    QString token = QStringLiteral("token-1");
    bool refreshSucceeds = true;
    bool loginSucceeds = true;
    // Forms left open: the test answers them from heldLogins.
    bool holdLogins = false;
    // Completions in the order the forms were asked for; each one still owes its request an answer
    // until the test calls it.
    std::vector<std::function<void(bool)>> heldLogins;
    int refreshes = 0;
    int logins = 0;
    // The options of each logout, in order. An empty list means that nobody was logged out.
    QList<quint32> logouts;

    QString bearerAccessToken() const override { return token; }
    void refreshAuthenticationWithCompletion(std::function<void(const Error&)> completion) override
    {
        ++refreshes;
        // The first refresh raises the counter to 1 and so gives "token-2". A failed refresh is
        // counted too but leaves the token alone.
        if (refreshSucceeds)
            token = QStringLiteral("token-%1").arg(refreshes + 1);
        // The outcome is fixed now and copied into the posted lambda, so changing the flag later
        // does not alter an answer already on its way.
        const bool ok = refreshSucceeds;
        platform::dispatchMainAsync([completion, ok] { completion(ok ? Error() : Error("OAuth", 400)); });
    }
    void forceAuthenticationCompletion(std::function<void(bool)> completion) override
    {
        ++logins;
        // The login is already counted here, so tests can count forms whether they are held or
        // answered.
        if (holdLogins) {
            heldLogins.push_back(std::move(completion));
            return;
        }
        const bool ok = loginSucceeds;
        platform::dispatchMainAsync([completion, ok] { completion(ok); });
    }
    void logoutAndClearLocalDataWithOptions(quint32 options) override { logouts << options; }
};

// What a completion delivered. While calls is 0 the other fields are just defaults; above 1 they
// hold the last delivery, which is why tests also check for exactly 1.
struct Result {
    int calls = 0;
    QJsonValue object;
    HTTPURLResponse response;
    Error error;
};

MZRWebServiceCompletion into(Result& result)
{
    // Captures the Result by reference, so it must live until the completion has run. Tests
    // therefore wait for every Result they passed in before it leaves scope.
    return [&result](const QJsonValue& object, const HTTPURLResponse& response, const Error& error) {
        ++result.calls;
        result.object = object;
        result.response = response;
        result.error = error;
    };
}

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setShared() hands back the instance it replaces. It is kept because the shared one
        // belongs to the process and not to this test.
        previousAuth = MZRWebServiceAuthentication::setShared(auth);
        // A time-out far beyond the retry delays that finish() skips over.
        previousConfiguration = MZRConfiguration::setDefaultConfiguration(
            std::make_shared<MZRConfiguration>(QVariantMap{{"DefaultTimeout", 1e7}}));
    }
    void TearDown() override
    {
        MZRWebServiceAuthentication::setShared(previousAuth);
        MZRConfiguration::setDefaultConfiguration(previousConfiguration);
        // Closes the kept-alive connections, so the backend stops at once.
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }

    // Lets the pipeline run, moving the clock over retry delays, until the result is in.
    bool finish(const Result& result)
    {
        // The clock moves only while something is scheduled and a request is still active. A step
        // of 2 seconds is the retry delay, so one step makes a resend due, while the time-out of
        // 1e7 seconds would take five million steps and does not get in the way.
        return testsupport::runUntil([&] {
            if (home.clock().pendingCount() > 0 && MZRWebService::networkActivityCount() > 0)
                home.clock().advance(2.0);
            return result.calls > 0;
        });
    }

    // Declared first, so it is built before the backend and destroyed after it.
    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;
    std::shared_ptr<FakeAuthentication> auth = std::make_shared<FakeAuthentication>();
    std::shared_ptr<MZRWebServiceAuthentication> previousAuth;
    std::shared_ptr<MZRConfiguration> previousConfiguration;
};

} // namespace

TEST_F(WebServiceTest, EveryAttemptCarriesTheFixedHeadersAndItsBearerToken)
{
    // A fault without a count answers one request, so the first attempt gets the 500 and the
    // resend gets the echo. Other tests set count to cover more requests, with -1 for one that
    // does not run out.
    backend.addFault({.path = "/echo", .status = 500});
    Result result;
    MZRWebService::performGET(backend.url("/echo"), {{"q", "a&b=c"}}, true, into(result));
    ASSERT_TRUE(finish(result));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.object.toObject().value("method").toString(), "GET");

    const auto attempts = backend.requestsTo("/echo");
    ASSERT_EQ(attempts.size(), 2u) << "the 500 was sent once more";
    for (const auto& attempt : attempts) {
        for (const auto& [name, value] : MZRWebService::defaultHeaderFields())
            EXPECT_EQ(attempt.header(name.toStdString()), value.toStdString()) << name.constData();
        EXPECT_EQ(attempt.header("Authorization"), "Bearer token-1");
        // The & and = inside the value must be escaped; sent raw, "a&b=c" would read as two
        // parameters. The resend has to carry the same query as the first attempt.
        EXPECT_EQ(attempt.query, "q=a%26b%3Dc");
    }
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
}

TEST_F(WebServiceTest, GetAndDeleteParametersUseTheAppsOneQueryEncoder)
{
    const QVariantMap parameters{{"werkArtikel", true}, {"leer", false}, {"seite", 2}, {"id", QVariantList{7, 8}},
                                 {"q", "a b&c"}};
    // The expected query comes from the helper itself and is then pinned to a literal, so the test
    // fails both when the encoder changes and when GET or DELETE stops using it. QVariantMap sorts
    // its keys, hence id, leer, q, seite, werkArtikel, and the list {7, 8} becomes one id pair per
    // element.
    const std::string expected = mzr_URLByAddingParameters(QUrl("http://x/"), parameters).query(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(expected, "id=7&id=8&leer=false&q=a%20b%26c&seite=2&werkArtikel=true");
    Result get, remove;
    MZRWebService::performGET(backend.url("/echo"), parameters, false, into(get));
    ASSERT_TRUE(finish(get));
    MZRWebService::performDELETE(backend.url("/echo"), parameters, false, into(remove));
    ASSERT_TRUE(finish(remove));
    const auto requests = backend.requestsTo("/echo");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, expected);
    EXPECT_EQ(requests[1].query, expected);
}

TEST_F(WebServiceTest, ARequestMadeByTheFactoryCarriesItsQueryAndExactlyItsHeaders)
{
    // The address already has a query: a=1 must stay in front and the new parameters join it with
    // & instead of a second question mark.
    const platform::net::HTTPRequest request = mzr_requestWithURL(
        backend.url("/echo").toString() + "?a=1", {{"eingeloggt", true}, {"q", "x y"}},
        {{"Authorization", "Bearer t"}, {"X-WebUserAgent", "Shop"}});
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headerFields.size(), 2);

    bool done = false;
    // Sent by the transport job directly, without MZRWebService, so the backend sees the factory's
    // headers and none that the pipeline would add.
    platform::net::HTTPRequestJob::send(platform::net::NetworkAccess::sharedManager(), request,
                                        [&done](const QByteArray&, const HTTPURLResponse&, const Error&) { done = true; });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    const auto requests = backend.requestsTo("/echo");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "a=1&eingeloggt=true&q=x%20y");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer t");
    EXPECT_EQ(requests[0].header("X-WebUserAgent"), "Shop");
    EXPECT_FALSE(requests[0].hasHeader("X-ClientName")) << "none of the pipeline's fixed fields";

    EXPECT_EQ(mzr_requestWithURL("https://shop.example/p", {}, {}).url, QUrl("https://shop.example/p"));
    EXPECT_TRUE(mzr_requestWithURL("https://shop.example/p", {}, {}).headerFields.isEmpty());
    // With no usable address the URL stays empty even though there are parameters; a URL made of
    // the query alone would look like something that can be sent.
    EXPECT_TRUE(mzr_requestWithURL(QString(), {{"a", 1}}, {}).url.isEmpty());
    EXPECT_TRUE(mzr_requestWithURL("http://bad host/", {{"a", 1}}, {}).url.isEmpty());
}

TEST_F(WebServiceTest, OnlyIdempotentRequestsAreSentTwiceAndOnlyAfterTransportFailuresOrServerErrors)
{
    // One request and its fault; attempts is how many times the backend must see it, so 2 means
    // one resend and 1 means none.
    struct Case {
        const char* method;
        Fault fault;
        MZRRetryPolicy policy;
        std::size_t attempts;
    };
    // Read the rows in pairs: a dropped PUT goes once by default and twice when the caller
    // declares it Idempotent, and a dropped GET goes twice by default and once under Never. A 404
    // is sent once even under Idempotent, because the server did answer and the fault is the
    // request's.
    const QList<Case> cases{
        {"GET", {.path = "/echo", .status = 500}, MZRRetryPolicy::Default, 2},
        {"GET", {.path = "/echo", .status = 503}, MZRRetryPolicy::Default, 2},
        {"GET", {.path = "/echo", .drop = true}, MZRRetryPolicy::Default, 2},
        {"GET", {.path = "/echo", .status = 404}, MZRRetryPolicy::Default, 1},
        {"GET", {.path = "/echo", .status = 401}, MZRRetryPolicy::Default, 1},
        {"POST", {.path = "/echo", .status = 500}, MZRRetryPolicy::Default, 1},
        {"POST", {.path = "/echo", .drop = true}, MZRRetryPolicy::Default, 1},
        {"PUT", {.path = "/echo", .drop = true}, MZRRetryPolicy::Default, 1},
        {"PUT", {.path = "/echo", .drop = true}, MZRRetryPolicy::Idempotent, 2},
        {"PUT", {.path = "/echo", .status = 500}, MZRRetryPolicy::Idempotent, 2},
        {"DELETE", {.path = "/echo", .status = 503}, MZRRetryPolicy::Idempotent, 2},
        {"DELETE", {.path = "/echo", .status = 404}, MZRRetryPolicy::Idempotent, 1},
        {"DELETE", {.path = "/echo", .drop = true}, MZRRetryPolicy::Default, 1},
        {"GET", {.path = "/echo", .drop = true}, MZRRetryPolicy::Never, 1},
    };
    for (const Case& c : cases) {
        // Requests and faults are cleared for each row, so the count starts at zero and a fault
        // left over from one row cannot hit the next.
        backend.clearRequests();
        backend.clearFaults();
        backend.addFault(c.fault);
        Result result;
        MZRWebService::performRequest(c.method, backend.url("/echo").toString(), {}, {}, false, true, into(result), c.policy);
        ASSERT_TRUE(finish(result)) << c.method;
        EXPECT_EQ(backend.requestsTo("/echo").size(), c.attempts) << c.method << " " << c.fault.status;
    }

    Result badURL;
    // This URL has no host. It is a GET under the default policy, so only the kind of error keeps
    // it from being sent again.
    MZRWebService::performGET(QUrl("http://"), {}, false, into(badURL));
    ASSERT_TRUE(finish(badURL));
    EXPECT_EQ(badURL.error.code(), platform::net::URLErrorBadURL);
    EXPECT_EQ(home.clock().pendingCount(), 0u) << "a bad URL is not tried again";
}

TEST_F(WebServiceTest, AGetThatTimesOutIsSentOnceMoreTwoSecondsLater)
{
    // The backend holds its answer back, and the time-out runs on the virtual clock:
    // moving the clock past it ends the attempt before any answer can come.
    MZRConfiguration::setDefaultConfiguration(std::make_shared<MZRConfiguration>(QVariantMap{{"DefaultTimeout", 30}}));
    for (const MZRRetryPolicy policy : {MZRRetryPolicy::Default, MZRRetryPolicy::Never}) {
        backend.clearFaults();
        backend.addFault({.path = "/echo", .delayMs = 300});
        Result result;
        MZRWebService::performRequest("GET", backend.url("/echo").toString(), {}, {}, false, true, into(result), policy);
        // The clock is moved by hand here because finish() would skip the very delay to be
        // measured. The 30 seconds match the DefaultTimeout set above.
        home.clock().advance(30);
        // Stops at whichever comes first, the completion or a scheduled resend; a value of 0 or
        // more means that something is due on the clock.
        ASSERT_TRUE(testsupport::runUntil([&] { return result.calls > 0 || home.clock().secondsUntilNextDue() >= 0; }));
        if (policy == MZRRetryPolicy::Never) {
            ASSERT_TRUE(testsupport::runUntil([&] { return result.calls > 0; }));
            EXPECT_EQ(result.error.code(), platform::net::URLErrorTimedOut);
            EXPECT_EQ(home.clock().pendingCount(), 0u);
        } else {
            EXPECT_EQ(result.calls, 0) << "the time-out is not the answer";
            // Measured from the time-out and not from the start of the request: at virtual second
            // 30 the resend is due at 32. The fault was used up by the first attempt, so the
            // resend is answered without delay.
            EXPECT_DOUBLE_EQ(home.clock().secondsUntilNextDue(), 2.0);
            home.clock().advance(2.0);
            ASSERT_TRUE(testsupport::runUntil([&] { return result.calls > 0; }));
            EXPECT_FALSE(result.error);
            EXPECT_EQ(result.object.toObject().value("method").toString(), "GET");
        }
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
    }
}

TEST_F(WebServiceTest, A401IsRefreshedOnceAndResentWithTheNewToken)
{
    backend.addFault({.path = "/echo", .status = 401});
    Result result;
    MZRWebService::performGET(backend.url("/echo"), {}, true, into(result));
    ASSERT_TRUE(finish(result));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(auth->refreshes, 1);
    const auto attempts = backend.requestsTo("/echo");
    ASSERT_EQ(attempts.size(), 2u);
    // The header has to be built anew for the resend: the one successful refresh turned "token-1"
    // into "token-2".
    EXPECT_EQ(attempts[1].header("Authorization"), "Bearer token-2");
    EXPECT_EQ(attempts[1].header("X-ClientName"), "mzrmobile");
}

TEST_F(WebServiceTest, A401AfterARefreshStandsInsteadOfLoopingForEver)
{
    // With every attempt answered by 401, a refresh that succeeds proves nothing. Only the limit
    // of one refresh per request ends the exchange, and as that refresh did not fail, no login
    // form is shown.
    backend.addFault({.path = "/echo", .count = -1, .status = 401});
    Result result;
    MZRWebService::performGET(backend.url("/echo"), {}, true, into(result));
    ASSERT_TRUE(finish(result));
    EXPECT_EQ(auth->refreshes, 1);
    EXPECT_EQ(auth->logins, 0);
    EXPECT_EQ(result.response.statusCode(), 401);
    EXPECT_EQ(result.error.code(), platform::net::URLErrorBadServerResponse);
}

TEST_F(WebServiceTest, FailedRefreshShowsTheLoginOnceAndResendsWithoutASecondForm)
{
    auth->refreshSucceeds = false;
    // The course is: 401, refresh fails, login succeeds, resend, 401 again, second refresh fails,
    // and the request ends there with the 401. That makes two requests, two refreshes and one
    // form. A POST is resent here too, since the rule about idempotent methods concerns retries
    // after failures and not a renewed login.
    backend.addFault({.path = "/echo", .count = -1, .status = 401});
    Result result;
    MZRWebService::performPOST(backend.url("/echo"), QVariantMap{{"a", 1}}, {}, true, into(result));
    ASSERT_TRUE(finish(result));
    EXPECT_EQ(auth->logins, 1);
    EXPECT_EQ(auth->refreshes, 2) << "the resend after the login may refresh once more";
    EXPECT_EQ(backend.requestsTo("/echo").size(), 2u);
    EXPECT_EQ(result.response.statusCode(), 401);
    EXPECT_TRUE(auth->logouts.isEmpty());
}

TEST_F(WebServiceTest, CancelledLoginLogsOutKeepingTheFavourites)
{
    auth->refreshSucceeds = false;
    auth->loginSucceeds = false;
    backend.addFault({.path = "/echo", .status = 401});
    Result result;
    MZRWebService::performGET(backend.url("/echo"), {}, true, into(result));
    ASSERT_TRUE(finish(result));
    // All 32 bits are set but the one of value 8. Comparing the whole list also proves that there
    // was exactly one logout.
    EXPECT_EQ(auth->logouts, QList<quint32>{0xFFFFFFF7});
    // The declined request ends with the 401 it first received.
    EXPECT_EQ(result.response.statusCode(), 401);
    EXPECT_EQ(result.calls, 1);
}

// Two 401s at once show two forms; a login on one replaces the token, and closing the
// other afterwards declines nothing: the new login and the user's data stay.
TEST_F(WebServiceTest, ClosingASecondLoginFormAfterALoginOnTheFirstLogsNobodyOut)
{
    auth->refreshSucceeds = false;
    auth->holdLogins = true;
    // Two uses cover both first attempts, so the resend after the login gets through.
    backend.addFault({.path = "/echo", .count = 2, .status = 401});
    Result first, second;
    MZRWebService::performGET(backend.url("/echo"), {{"n", 1}}, true, into(first));
    MZRWebService::performGET(backend.url("/echo"), {{"n", 2}}, true, into(second));
    // Both forms must be open before either is answered; otherwise the second request could
    // already go out with the new token and never show a form.
    ASSERT_TRUE(testsupport::runUntil([this] { return auth->heldLogins.size() == 2; }));
    // The fake does not change the token on a login, so the test does, and before answering the
    // form, because the resend reads it.
    auth->token = QStringLiteral("token-login");
    auth->heldLogins[0](true);
    auth->heldLogins[1](false);
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(finish(second));
    EXPECT_TRUE(auth->logouts.isEmpty());
    EXPECT_EQ(auth->token, QStringLiteral("token-login"));
    // The two requests run side by side and either may get the first form, so the test asks only
    // that exactly one succeeded.
    EXPECT_EQ(int(!first.error) + int(!second.error), 1) << "the logged-in request went through, the other failed";
    const Result& declined = first.error ? first : second;
    EXPECT_EQ(declined.response.statusCode(), 401);
    EXPECT_EQ(declined.calls, 1);
    const auto attempts = backend.requestsTo("/echo");
    // Two first attempts and one resend: the declined request is not sent again.
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[2].header("Authorization"), "Bearer token-login");
}

TEST_F(WebServiceTest, ExtraHeadersNeverReplaceTheClientsOwnOrLeakIntoOtherRequests)
{
    Result first, second;
    MZRWebService::performPUT(backend.url("/echo"), QVariantMap{{"x", 1}},
                              {{"Authorization", "Basic stolen"}, {"User-Agent", "other"}, {"X-Extra", "A"}}, true,
                              into(first));
    // Sent without waiting for the PUT and without a login, so a header kept in shared state by
    // the PUT would turn up in this request.
    MZRWebService::performGET(backend.url("/echo"), {}, false, into(second));
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(finish(second));
    const auto requests = backend.requestsTo("/echo");
    ASSERT_EQ(requests.size(), 2u);
    // The two may arrive in either order, so they are told apart by method.
    const auto& put = requests[0].method == "PUT" ? requests[0] : requests[1];
    const auto& get = requests[0].method == "PUT" ? requests[1] : requests[0];
    EXPECT_EQ(put.header("Authorization"), "Bearer token-1");
    EXPECT_NE(put.header("User-Agent"), "other");
    EXPECT_EQ(put.header("X-Extra"), "A");
    EXPECT_EQ(put.body, "{\"x\":1}");
    EXPECT_FALSE(get.hasHeader("Authorization"));
    EXPECT_FALSE(get.hasHeader("X-Extra"));
}

// The machine's locale may be "C", which is no language tag: requests ask for the language
// of the app's texts.
TEST_F(WebServiceTest, RequestsAskForTheAppsLanguage)
{
    Result result;
    MZRWebService::performGET(backend.url("/echo"), {}, false, into(result));
    ASSERT_TRUE(finish(result));
    const QString sent = QString::fromStdString(backend.requestsTo("/echo").back().header("Accept-Language"));
    EXPECT_EQ(sent, platform::appLanguage());
    // Accepts tags such as "de" or "de-DE" and rejects "C" and "de_DE", so the app's language
    // itself must have the right form as well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{2,3}(-[A-Z]{2})?$")).match(sent).hasMatch()) << sent.toStdString();
}

TEST_F(WebServiceTest, SharedHeaderFieldsFollowEveryChangeWhileOtherFieldsStay)
{
    // Each step changes the shared fields (or not) and sends a plain GET; the fields are
    // merged once, so a stale merge would show here.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* session; // nullptr: absent
    };
    // The steps build on one another, because the shared fields last from one request to the next.
    // Names are matched without regard to case: "x-session" must replace "X-Session" and not stand
    // beside it, and "X-SESSION" must remove it. Removal goes by name alone, as the value given is
    // not "s2".
    const std::vector<Step> steps{
        {"before any change", [] {}, nullptr},
        {"added", [] { MZRWebService::addRequestHeaderFields({{"X-Session", "s1"}}); }, "s1"},
        {"unchanged", [] {}, "s1"},
        {"replaced under another case", [] { MZRWebService::addRequestHeaderFields({{"x-session", "s2"}}); }, "s2"},
        {"removed", [] { MZRWebService::removeRequestHeaderFields({{"X-SESSION", QString()}}); }, nullptr},
    };
    for (const auto& step : steps) {
        step.change();
        Result result;
        MZRWebService::performGET(backend.url("/echo"), {}, false, into(result));
        ASSERT_TRUE(finish(result)) << step.what;
        const auto sent = backend.requestsTo("/echo").back();
        if (step.session)
            EXPECT_EQ(sent.header("X-Session"), step.session) << step.what;
        else
            EXPECT_FALSE(sent.hasHeader("X-Session")) << step.what;
        EXPECT_FALSE(sent.hasHeader("Authorization")) << step.what;
        for (const auto& [name, value] : MZRWebService::defaultHeaderFields())
            EXPECT_EQ(sent.header(name.toStdString()), value.toStdString()) << step.what << " " << name.constData();
        EXPECT_FALSE(sent.header("User-Agent").empty()) << step.what;
    }
    // TearDown does not reset the shared fields, so the test takes out its own.
    MZRWebService::removeRequestHeaderFields({{"X-Session", QString()}});
}

TEST_F(WebServiceTest, ACompletionNeverRunsWithinTheCallThatSentTheRequest)
{
    // Answers, HTTP failures and URLs the transport refuses before sending alike.
    backend.addFault({.path = "/health", .status = 404});
    struct Case {
        QUrl url;
        int code; // 0: no error
    };
    // One row for each way to end: an answer, an HTTP failure, a URL without a scheme, and a
    // scheme the transport does not support.
    const QList<Case> cases{
        {backend.url("/echo"), 0},
        {backend.url("/health"), platform::net::URLErrorBadServerResponse},
        {QUrl("relative/path"), platform::net::URLErrorBadURL},
        {QUrl("ftp://127.0.0.1/file"), platform::net::URLErrorUnsupportedURL},
    };
    for (const auto& c : cases) {
        Result result;
        MZRWebService::performGET(c.url, {}, false, into(result));
        // Checked before any events are pumped. A completion run inside the call would reach
        // callers before they had finished their own setup, and a refused URL is where that would
        // happen most easily.
        EXPECT_EQ(result.calls, 0) << c.url.toString().toStdString();
        ASSERT_TRUE(finish(result)) << c.url.toString().toStdString();
        EXPECT_EQ(result.calls, 1) << c.url.toString().toStdString();
        EXPECT_EQ(result.error.code(), c.code) << c.url.toString().toStdString();
    }
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
}

TEST_F(WebServiceTest, NoURLCompletesLaterWithNothingAndSendsNothing)
{
    Result result;
    // An absent URL is not a bad one: the completion gets no object, no response and no error, so
    // a caller cannot take the missing error as proof of an answer.
    MZRWebService::performRequest("GET", QString(), {}, {}, false, true, into(result));
    EXPECT_EQ(result.calls, 0);
    // Nothing is counted as network activity, although the completion is still to come.
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
    ASSERT_TRUE(finish(result));
    EXPECT_TRUE(result.object.isUndefined());
    EXPECT_TRUE(result.response.isNull());
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(WebServiceTest, ActivityCountFollowsRequestsWhateverOrderTheyEndIn)
{
    // The delay makes the request sent first end last.
    backend.addFault({.path = "/health", .delayMs = 200});
    Result slow, fast;
    MZRWebService::performGET(backend.url("/health"), {}, false, into(slow));
    MZRWebService::performGET(backend.url("/echo"), {}, false, into(fast));
    // Both count as soon as the calls return, before any event has run.
    EXPECT_EQ(MZRWebService::networkActivityCount(), 2);
    ASSERT_TRUE(finish(fast));
    EXPECT_EQ(MZRWebService::networkActivityCount(), 1);
    ASSERT_TRUE(finish(slow));
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
}

TEST_F(WebServiceTest, AnswersThatAreNoJSONFail)
{
    backend.addFault({.path = "/echo", .body = "{not json"});
    backend.addFault({.path = "/health", .body = "<html/>", .contentType = "text/html"});
    Result malformed, html;
    MZRWebService::performPOST(backend.url("/echo"), {}, {}, false, into(malformed));
    MZRWebService::performGET(backend.url("/health"), {}, false, into(html));
    ASSERT_TRUE(finish(malformed));
    ASSERT_TRUE(finish(html));
    // Text that does not parse and an answer of another content type end with different codes, so
    // callers can tell them apart.
    EXPECT_EQ(malformed.error.code(), 3840);
    EXPECT_EQ(html.error.code(), platform::net::URLErrorCannotDecodeContentData);
}

namespace {

// A JSON document of about `kilobytes` KiB; cut short, it no longer parses.
std::string document(int kilobytes, bool whole = true)
{
    std::string text = R"({"eintraege":[)";
    // Entries are added until the text reaches the size asked for, so the result is slightly
    // larger, never smaller.
    for (int i = 0; text.size() < std::size_t(kilobytes) * 1024; ++i)
        text += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"name":"Eintrag )" + std::to_string(i) + R"("})";
    text += "]}";
    // Only the closing brace is dropped. The broken text is one byte shorter, so it stays on the
    // same side of the size limit as the whole one.
    return whole ? text : text.substr(0, text.size() - 1);
}

// Counts the jobs handed to the executor and runs them on a thread of their own when told.
class CountedJobs {
public:
    // With hold, jobs wait for runHeld(); without it, each starts at once on its own thread. The
    // executor captures this object, so it must stay alive until the destructor has put the former
    // executor back.
    explicit CountedJobs(bool hold)
    {
        m_previous = platform::net::InOrderResults::setExecutor([this, hold](std::function<void()> job) {
            ++m_count;
            if (hold)
                m_held.push_back(std::move(job));
            else
                m_running.emplace_back(std::move(job));
        });
    }
    ~CountedJobs()
    {
        // A std::thread destroyed while still joinable ends the program, so each one is joined
        // before the members go.
        for (std::thread& running : m_running)
            running.join();
        platform::net::InOrderResults::setExecutor(std::move(m_previous));
    }
    int count() const { return m_count; }
    std::size_t heldCount() const { return m_held.size(); }
    void runHeld()
    {
        // The list is emptied before the jobs run, so none runs twice. Each thread is joined
        // before the next starts, so all jobs are done, in order, when this returns.
        for (auto& job : std::exchange(m_held, {}))
            std::thread(std::move(job)).join();
    }

private:
    int m_count = 0;
    std::vector<std::function<void()>> m_held;
    std::vector<std::thread> m_running;
    platform::net::InOrderResults::Executor m_previous;
};

} // namespace

TEST_F(WebServiceTest, AnAnswerReadOnAWorkerGivesWhatReadingItHereGives)
{
    struct Case {
        const char* name;
        std::string body;
        bool onAWorker;
    };
    // The sizes lie on either side of the limit above which an answer is read on a worker; sound
    // and broken texts must take the same route for the same size.
    const Case cases[] = {
        {"small", document(1), false},
        {"large", document(40), true},
        {"small, broken", document(1, false), false},
        {"large, broken", document(40, false), true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count starts at zero and its threads are joined before
        // the next case.
        CountedJobs jobs(false);
        backend.addFault({.path = "/echo", .body = c.body});
        Result result;
        MZRWebService::performGET(backend.url("/echo"), {}, false, into(result));
        ASSERT_TRUE(finish(result)) << c.name;
        EXPECT_EQ(jobs.count(), c.onAWorker ? 1 : 0) << c.name;

        QJsonParseError expectedError;
        // Reading the same bytes here gives the yardstick: the pipeline must deliver the same
        // object or the same error text, whichever thread did the reading.
        const QJsonDocument expected = QJsonDocument::fromJson(QByteArray::fromStdString(c.body), &expectedError);
        if (expectedError.error == QJsonParseError::NoError) {
            EXPECT_FALSE(result.error) << c.name;
            EXPECT_EQ(result.object, QJsonValue(expected.object())) << c.name;
        } else {
            EXPECT_TRUE(result.object.isUndefined()) << c.name;
            EXPECT_EQ(result.error.code(), 3840) << c.name;
            EXPECT_EQ(result.error.localizedDescription(), expectedError.errorString()) << c.name;
            // The error carries the body along; its size shows that nothing was cut off.
            EXPECT_EQ(result.error.userInfo().value(platform::net::ResponseDataErrorKey).toByteArray().size(), qsizetype(c.body.size()))
                << c.name;
        }
        EXPECT_EQ(result.response.statusCode(), 200) << c.name;
    }
}

TEST_F(WebServiceTest, AnswersAreTakenInTheOrderTheyCameWhileALargeOneIsRead)
{
    CountedJobs jobs(true);
    backend.addFault({.path = "/echo", .body = document(40)});
    QStringList completed;
    MZRWebService::performGET(backend.url("/echo"), {}, false, [&](const QJsonValue&, const HTTPURLResponse&, const Error&) {
        completed << "large";
    });
    // The large answer must have arrived, with its job held, before the small request is sent;
    // otherwise the order of arrival would be left to chance.
    ASSERT_TRUE(testsupport::runUntil([&] { return jobs.heldCount() == 1; }));
    // Answered after the large one, and read at once, the small one still waits for it.
    MZRWebService::performGET(backend.url("/health"), {}, false, [&](const QJsonValue&, const HTTPURLResponse&, const Error&) {
        completed << "small";
    });
    // Once both answers are queued, draining the events gives the small one every chance to
    // overtake, so the empty list that follows means something.
    ASSERT_TRUE(testsupport::runUntil([] { return platform::net::InOrderResults::shared().pendingCount() == 2; }));
    testsupport::drainEvents();
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_EQ(MZRWebService::networkActivityCount(), 2) << "both still count until they are taken";

    jobs.runHeld();
    // runHeld() only finishes the reading; the completions still need events to be pumped.
    ASSERT_TRUE(testsupport::runUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(completed, QStringList({"large", "small"}));
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
}

TEST(WebService, ErrorFromResponseStartsAtStatus400)
{
    // 399 and 400 are the two sides of the limit: the first gives no error, the second one whose
    // code is the status and whose description is the text passed in.
    EXPECT_FALSE(MZRWebService::errorFromResponse(HTTPURLResponse(QUrl("https://x"), 399, {}), "fine"));
    const Error error = MZRWebService::errorFromResponse(HTTPURLResponse(QUrl("https://x"), 400, {}), "bad field");
    EXPECT_EQ(error.domain(), kMZRWebServiceErrorDomain);
    EXPECT_EQ(error.code(), 400);
    EXPECT_EQ(error.localizedDescription(), "bad field");
    // These bytes are not valid UTF-8, so no message can be made of them and the error's user info
    // stays empty.
    EXPECT_TRUE(MZRWebService::errorFromResponse(HTTPURLResponse(QUrl("https://x"), 500, {}), "\xff\xfe").userInfo().isEmpty());
}
