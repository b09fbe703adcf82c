/*
 * Sends requests to a test backend through a QNetworkAccessManager and checks what the completion
 * is handed: a body, a response and an error. The helper send() starts a job and returns, the
 * completion later fills an Outcome, and the test turns the event loop with runUntil until done is
 * set. Faults are added to the backend before the request they are meant for, since they decide
 * how it answers. An HTTP error status comes as a response without an error, while a failed
 * transport comes as an error in URLErrorDomain with a null response. The checks of
 * answerIsCutShort and mimeType need neither backend nor loop and run over tables of values.
 */
#include "LocalBackend.h"
#include "TestSupport.h"

#include "net/HTTPRequestJob.h"
#include "net/NetworkAccess.h"
#include "net/URLCache.h"
#include "net/URLError.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QTcpServer>

#include <gtest/gtest.h>

using platform::net::HTTPRequest;
using platform::net::HTTPRequestJob;
using platform::net::HTTPURLResponse;

namespace {

// What one job reported. The flag done tells a job still under way from one that ended with an
// empty body and no error, which would otherwise look the same.
struct Outcome {
    bool done = false;
    QByteArray body;
    HTTPURLResponse response;
    platform::Error error;
};

// The completion holds outcome by reference, so the Outcome must stay alive and in place until
// done is set. The returned handle is needed only to cancel or to ask for the state: tests that
// drop it still get their answer.
HTTPRequestJob::Handle send(QNetworkAccessManager& manager, const HTTPRequest& request, Outcome& outcome)
{
    return HTTPRequestJob::send(manager, request, [&outcome](const QByteArray& body, const HTTPURLResponse& response,
                                                             const platform::Error& error) {
        outcome = {true, body, response, error};
    });
}

// Sets the URL alone; method, header fields, body and time-out keep the defaults of HTTPRequest
// unless the test changes them afterwards.
HTTPRequest get(const QUrl& url)
{
    HTTPRequest request;
    request.url = url;
    return request;
}

} // namespace

TEST(HTTPRequestJob, AnswersCarryStatusHeadersAndBodyAndErrorStatusesAreAnswers)
{
    testsupport::LocalBackend backend;
    QNetworkAccessManager manager;
    Outcome ok, missing;
    HTTPRequest request = get(backend.url("/health"));
    request.headerFields = {{"X-Test", "1"}};
    send(manager, request, ok);
    EXPECT_FALSE(ok.done) << "the completion never runs inside send()";
    send(manager, get(backend.url("/no/such/path")), missing);
    // Both jobs are under way on one manager at the same time, so the wait is for the two flags
    // together and assumes no order between them.
    ASSERT_TRUE(testsupport::runUntil([&] { return ok.done && missing.done; }));

    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.response.statusCode(), 200);
    EXPECT_EQ(ok.response.mimeType(), "application/json");
    EXPECT_EQ(ok.body, "{\"status\":\"ok\"}");
    EXPECT_EQ(backend.requestsTo("/health").at(0).header("X-Test"), "1");
    EXPECT_FALSE(missing.error);
    EXPECT_EQ(missing.response.statusCode(), 404);

    // Qt files some statuses under protocol or server errors; every one is still an answer.
    for (int status : {400, 401, 403, 409, 500, 501, 503}) {
        // One fault is added per round, and the round waits for its answer before the next is
        // added, so a status cannot reach the wrong request. The fault names no body, and the one
        // expected below is what the backend then sends.
        backend.addFault({.path = "/echo", .status = status});
        Outcome outcome;
        send(manager, get(backend.url("/echo")), outcome);
        ASSERT_TRUE(testsupport::runUntil([&] { return outcome.done; }));
        EXPECT_FALSE(outcome.error) << status;
        EXPECT_EQ(outcome.response.statusCode(), status);
        EXPECT_EQ(outcome.body, "{\"error\":\"injected\"}") << status;
    }
}

TEST(HTTPRequestJob, TransportFailuresMapToURLErrorCodes)
{
    testsupport::LocalBackend backend;
    // Each fault sits on a path of its own because all the requests below are sent together; on a
    // shared path it would be open which request met which fault.
    backend.addFault({.path = "/health", .drop = true});
    backend.addFault({.path = "/echo", .truncate = true});
    // Listening and closing again yields a port number that was free a moment ago and that nobody
    // listens on now, so connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    QNetworkAccessManager manager;
    struct Case {
        QUrl url;
        int code;
    };
    // The last two URLs cannot be fetched at all, one having no scheme or host and the other a
    // scheme the job does not take. They are still expected to fail through the completion, like
    // the failures met on the network.
    const QList<Case> cases{
        {backend.url("/health"), platform::net::URLErrorNetworkConnectionLost},
        {backend.url("/echo"), platform::net::URLErrorNetworkConnectionLost},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), platform::net::URLErrorCannotConnectToHost},
        {QUrl("relative/path"), platform::net::URLErrorBadURL},
        {QUrl("ftp://127.0.0.1/file"), platform::net::URLErrorUnsupportedURL},
    };
    // Sized before the first send because each completion keeps a reference to its element;
    // growing the vector later could move the elements and leave those references dangling.
    std::vector<Outcome> outcomes(cases.size());
    for (int i = 0; i < cases.size(); ++i)
        send(manager, get(cases[i].url), outcomes[i]);
    ASSERT_TRUE(testsupport::runUntil([&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.done; }); }));
    for (int i = 0; i < cases.size(); ++i) {
        // The domain is compared along with the code, as a code has its meaning only within its
        // domain.
        EXPECT_EQ(outcomes[i].error.domain(), platform::net::URLErrorDomain) << cases[i].url.toString().toStdString();
        EXPECT_EQ(outcomes[i].error.code(), cases[i].code) << cases[i].url.toString().toStdString();
        EXPECT_TRUE(outcomes[i].response.isNull());
    }
}

// The engine now and then reports an answer whose connection dropped right after its header
// without an error: a body shorter than its declared length counts as a lost connection.
TEST(HTTPRequestJob, AnAnswerEndingBeforeItsDeclaredLengthWasCutShort)
{
    // Here length and encoding are header values as text, empty standing for an absent header, and
    // body is the number of bytes that arrived.
    struct Case {
        const char* what;
        QByteArray method;
        int status;
        QByteArray length;
        QByteArray encoding;
        qint64 body;
        bool cutShort;
    };
    // For " 20 " the blanks are ignored and 3 bytes are fewer than 20, so the answer was cut
    // short. A length of "many" gives nothing to compare with. HEAD, 204 and 304 answers have no
    // body whatever length they declare. With gzip the 40 counts compressed bytes, so a body of 2
    // proves nothing, while "identity" means uncompressed and 512 of 1024 is a loss.
    const Case cases[] = {
        {"nothing after the header", "DELETE", 200, "1024", "", 0, true},
        {"half the body", "GET", 200, "1024", "identity", 512, true},
        {"an error status's body cut off", "PUT", 503, " 20 ", "", 3, true},
        {"the whole body", "GET", 200, "1024", "", 1024, false},
        {"no declared length", "GET", 200, "", "", 0, false},
        {"a length that is no number", "GET", 200, "many", "", 0, false},
        {"a HEAD request", "HEAD", 200, "1024", "", 0, false},
        {"no content", "DELETE", 204, "10", "", 0, false},
        {"not modified", "GET", 304, "1024", "", 0, false},
        {"sent compressed: the length is the compressed one", "GET", 200, "40", "gzip", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::net::answerIsCutShort(c.method, c.status, c.length, c.encoding, c.body), c.cutShort) << c.what;
}

TEST(HTTPRequestJob, TimeOutAndCancelEndTheJob)
{
    testsupport::LocalBackend backend;
    // The delay covers both requests (count is 2), so that neither is answered before its time-out
    // or cancellation.
    backend.addFault({.path = "/health", .count = 2, .delayMs = 300});
    testsupport::TemporaryHome home(true);
    QNetworkAccessManager manager;

    HTTPRequest slow = get(backend.url("/health"));
    // The same figure the clock is advanced by below, so this job is just due. The other job keeps
    // the default time-out and must end through cancel() instead.
    slow.timeout = 10;
    Outcome timedOut, cancelled;
    send(manager, slow, timedOut);
    auto handle = send(manager, get(backend.url("/health")), cancelled);
    home.clock().advance(10);
    // Cancelling does not silence the job: its completion still runs, with URLErrorCancelled, so
    // code waiting for an answer is released.
    handle.cancel();
    ASSERT_TRUE(testsupport::runUntil([&] { return timedOut.done && cancelled.done; }));
    EXPECT_EQ(timedOut.error.code(), platform::net::URLErrorTimedOut);
    EXPECT_EQ(cancelled.error.code(), platform::net::URLErrorCancelled);
    EXPECT_TRUE(handle.isFinished());
}

TEST(HTTPRequestJob, ATokenOrAFormFollowsNoRedirectToAnotherOrigin)
{
    testsupport::LocalBackend backend;
    QNetworkAccessManager manager;
    // The same server under another name is another origin.
    QUrl elsewhere = backend.url("/echo");
    elsewhere.setHost(QStringLiteral("localhost"));
    struct Case {
        const char* what;
        QByteArray method;
        QList<QPair<QByteArray, QByteArray>> headerFields;
        QByteArray body;
        bool followed;
    };
    for (const Case& c : {Case{"a bearer token", "GET", {{"Authorization", "Bearer secret"}}, {}, false},
                          Case{"a form", "POST", {{"Content-Type", "application/x-www-form-urlencoded"}}, "password=secret", false},
                          Case{"a plain request", "GET", {}, {}, true}}) {
        backend.clearRequests();
        // A 307 asks the client to repeat the request with the same method and body, so following
        // it would hand the form's password to the other origin.
        backend.addFault({.path = "/moved", .status = 307, .body = "{}", .location = elsewhere.toString().toStdString()});
        HTTPRequest request = get(backend.url("/moved"));
        request.method = c.method;
        request.headerFields = c.headerFields;
        request.body = c.body;
        Outcome outcome;
        send(manager, request, outcome);
        ASSERT_TRUE(testsupport::runUntil([&] { return outcome.done; })) << c.what;
        // The backend's own record decides whether the redirect was followed. It is cleared at the
        // start of each round, so it counts this case alone.
        EXPECT_EQ(backend.requestsTo("/echo").size(), c.followed ? 1u : 0u) << c.what;
        // Only success is ruled out here; which status or error a refused redirect ends with is
        // left open.
        if (!c.followed) {
            EXPECT_NE(outcome.response.statusCode(), 200) << c.what;
        }
    }
}

// The URL cache belongs to its callers (the image manager revalidates its covers): a job
// through the shared manager neither answers from it, nor stores in it, nor drops what it
// holds, whatever the answer.
TEST(HTTPRequestJob, TheURLCacheNeitherAnswersNorStoresNorDropsAJobsRequest)
{
    testsupport::LocalBackend backend;
    testsupport::TemporaryHome home;
    // Installed before the shared cache and the shared manager are fetched, so that this test has
    // a cache to look into and a manager that could use it.
    platform::net::NetworkAccess::installURLCache(1 << 20, 1 << 20, QStringLiteral("urlcache"));
    platform::net::URLCache* cache = platform::net::URLCache::shared();
    ASSERT_TRUE(cache);
    QNetworkAccessManager& manager = platform::net::NetworkAccess::sharedManager();
    // Plants an entry that stays fresh for a day, so a manager that consulted the cache could
    // answer from it without asking the server. Its body differs from the server's, which gives
    // such an answer away.
    const auto keep = [cache](const QUrl& url) {
        QNetworkCacheMetaData metaData;
        metaData.setUrl(url);
        metaData.setSaveToDisk(true);
        metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
        metaData.setRawHeaders({{"Content-Type", "application/json"}});
        cache->storeResponse(metaData, "{\"cached\":true}");
    };
    const QUrl kept = backend.url("/echo");
    struct Case {
        const char* what;
        QByteArray method;
        // Zero adds no fault, so /echo answers as it normally does.
        int status; // of /echo
        QUrl asked;
    };
    const Case cases[] = {
        {"a GET answered", "GET", 0, kept},
        {"a GET refused by the server", "GET", 503, kept},
        {"a GET led there by a redirect", "GET", 0, backend.url("/moved")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache->clear();
        backend.clearRequests();
        // Only a direct request starts with a planted entry, which must survive. The redirected
        // one starts with an empty cache, which must stay empty for the target as well.
        const bool redirected = c.asked != kept;
        if (redirected)
            backend.addFault({.path = "/moved", .status = 302, .body = "{}", .location = kept.toString().toStdString()});
        else
            keep(kept);
        if (c.status)
            backend.addFault({.path = "/echo", .status = c.status});
        HTTPRequest request = get(c.asked);
        request.method = c.method;
        // The token does not stop the redirect here, because /moved and /echo share the backend's
        // host and port and thus its origin.
        request.headerFields = {{"Authorization", "Bearer secret"}};
        Outcome outcome;
        send(manager, request, outcome);
        ASSERT_TRUE(testsupport::runUntil([&] { return outcome.done; }));
        EXPECT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
        EXPECT_EQ(backend.requestsTo("/echo").size(), 1u) << "asked of the server, not of the cache";
        EXPECT_NE(outcome.body, "{\"cached\":true}");
        // For the two direct cases redirected is false, so a valid entry is expected, even after
        // the 503. For the redirected case it is true and no entry may exist.
        EXPECT_EQ(cache->cachedResponse(kept).isValid(), !redirected) << "kept where it was, stored nowhere";
    }
}

TEST(HTTPURLResponse, MimeTypeIsTheMediaTypeAloneInLowerCase)
{
    struct Case {
        QList<QPair<QByteArray, QByteArray>> fields;
        QByteArray mimeType;
    };
    // Field names match in any case. " Text/HTML ;charset=latin1" loses its parameter, then the
    // blanks around it, and becomes "text/html" in lower case. An empty or absent field gives an
    // empty type.
    const QList<Case> cases{
        {{{"Content-Type", "application/json"}}, "application/json"},
        {{{"content-type", "application/json; charset=utf-8"}}, "application/json"},
        {{{"Content-Length", "2"}, {"CONTENT-TYPE", " Text/HTML ;charset=latin1"}}, "text/html"},
        {{{"Content-Type", "IMAGE/PNG"}}, "image/png"},
        {{{"Content-Type", ""}}, ""},
        {{{"Content-Length", "2"}}, ""},
    };
    for (const auto& c : cases) {
        const HTTPURLResponse response(QUrl("http://127.0.0.1/x"), 200, c.fields);
        // The message reads the last field, so every case needs at least one.
        EXPECT_EQ(response.mimeType(), c.mimeType) << c.fields.constLast().second.constData();
    }
}
