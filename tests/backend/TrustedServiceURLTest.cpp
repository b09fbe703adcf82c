/*
 * Checks which URLs count as trusted service URLs, and that logins, token refreshes, revocations,
 * authenticated requests and the bootstrap load stay off the network when their URL does not. The
 * plain tests put tables of URLs to the configuration. The fixture tests load a bootstrap document
 * with chosen links moved to a foreign host, then send through the local backend as an HTTP proxy.
 * A request that leaves is thus recorded, and an empty record, read once no reply is running,
 * proves that nothing was sent. The loopback trust is a static setting shared by the tests, so
 * whoever turns it off must turn it on again.
 */
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRWebService.h"

#include "net/NetworkAccess.h"
#include "net/URLError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <gtest/gtest.h>

using platform::Error;

namespace {

#ifdef MZR_DEVELOPER_BUILD
// Serves as the expected value for loopback URLs under the app's own rule, so one table fits both
// kinds of build.
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

// One row of a table: the URL as Latin-1 text, also printed when the row fails, and the verdict
// expected for it.
struct TrustCase {
    const char* url;
    bool trusted;
};

// The app's own rule, without the trust in this machine that every test program is given.
class AppRule {
public:
    // The setting is static and outlives a test, so the destructor turns it back on for the tests
    // that follow, even when a failed assertion leaves the test early.
    AppRule() { MZRConfiguration::setLoopbackTrustedForTesting(false); }
    ~AppRule() { MZRConfiguration::setLoopbackTrustedForTesting(true); }
};

TEST(TrustedServiceURL, OnlyHttpsToTheRetailersDomainsAndInDeveloperBuildsThisMachine)
{
    // The object needs a name: a temporary would be destroyed at the end of this statement, and
    // the loopback rows would be judged with the trust switched on again.
    const AppRule appRule;
    const MZRConfiguration configuration; // the bundled file
    const TrustCase cases[] = {
        {"https://app.mzr-shop.example/rest/bootstrap", true},
        {"https://mzr-shop.example/oauth/token", true},
        {"https://int.app.mzr-shop.example:8443/oauth/token", true},
        {"HTTPS://App.MZR-Shop.Example/oauth/token", true},
        {"http://app.mzr-shop.example/oauth/token", false},
        {"ftp://app.mzr-shop.example/oauth/token", false},
        {"https://evilmzr-shop.example/oauth/token", false},
        {"https://mzr-shop.example.evil.example/oauth/token", false},
        {"https://app.mzr-shop.example@evil.example/oauth/token", false},
        {"https://app.mzr-shop.example:pw@evil.example/oauth/token", false},
        {"https://app.mzr-shop.example./oauth/token", false},
        {"https://evil.example/app.mzr-shop.example", false},
        {"/oauth/token", false},
        {"", false},
        {"http://127.0.0.1:8642/oauth/token", kDeveloperBuild},
        {"https://127.8.9.10/oauth/token", kDeveloperBuild},
        {"http://[::1]:8642/oauth/token", kDeveloperBuild},
        {"http://LocalHost:8642/oauth/token", kDeveloperBuild},
        {"http://localhost.evil.example/oauth/token", false},
        {"http://127.0.0.1.evil.example/oauth/token", false},
        {"http://10.0.0.1/oauth/token", false},
        {"ftp://127.0.0.1/oauth/token", false},
    };
    for (const TrustCase& c : cases)
        EXPECT_EQ(configuration.isTrustedServiceURL(QUrl(QString::fromLatin1(c.url))), c.trusted) << c.url;
}

TEST(TrustedServiceURL, TheConfiguredBackendsAreTrusted)
{
    const AppRule appRule;
    const MZRConfiguration configuration;
    for (unsigned environment : {MZRBackendEnvironmentLive, MZRBackendEnvironmentIntegration, MZRBackendEnvironmentStatic,
                                 MZRBackendEnvironmentStaticLive}) {
        // The empty URL is itself untrusted, so the separate check for emptiness tells a missing
        // configuration entry from one that names a foreign host.
        const QUrl url = configuration.bootstrapURLForEnvironment(environment);
        EXPECT_FALSE(url.isEmpty()) << environment;
        EXPECT_TRUE(configuration.isTrustedServiceURL(url)) << url.toString().toStdString();
    }
    // The local environment is left out of the loop because its verdict depends on the build:
    // trusted with MZR_DEVELOPER_BUILD, refused without.
    EXPECT_EQ(configuration.isTrustedServiceURL(configuration.bootstrapURLForEnvironment(MZRBackendEnvironmentLocal)),
              kDeveloperBuild);
}

TEST(TrustedServiceURL, TestProgramsTrustThisMachineInEveryBuildAndNothingMore)
{
    // No AppRule here: the loopback trust stays on, so the expected values are plain true and
    // false instead of kDeveloperBuild.
    const MZRConfiguration configuration;
    const TrustCase cases[] = {
        {"http://127.0.0.1:8642/oauth/token", true},
        {"http://[::1]:8642/oauth/token", true},
        {"http://localhost:8642/oauth/token", true},
        {"ftp://127.0.0.1/oauth/token", false},
        {"http://127.0.0.1.evil.example/oauth/token", false},
        {"http://10.0.0.1/oauth/token", false},
        {"http://app.mzr-shop.example/oauth/token", false},
    };
    for (const TrustCase& c : cases)
        EXPECT_EQ(configuration.isTrustedServiceURL(QUrl(QString::fromLatin1(c.url))), c.trusted) << c.url;
    EXPECT_TRUE(configuration.isTrustedServiceURL(configuration.bootstrapURLForEnvironment(MZRBackendEnvironmentLocal)));
}

// An untrusted host that the local backend answers: every request goes through the
// backend as an HTTP proxy, so one that leaves for that host shows in the request record.
const QString kUntrustedBase = QStringLiteral("http://evil.example");

// Sends through the local backend as a proxy and counts the replies still running, so a
// test knows when whatever was sent has been answered (and recorded).
class ProxiedNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit ProxiedNetworkAccessManager(int port)
    {
        // With a proxy set, the foreign host name is not looked up here; the request goes to the
        // local port whatever host its URL names.
        setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(port)));
        // The finished signal comes for failed replies too, so the count returns to zero whatever
        // the outcome.
        connect(this, &QNetworkAccessManager::finished, this, [this] { --m_running; });
    }
    int running() const { return m_running; }

protected:
    // The manager's get, post and similar calls pass through this virtual method, so counting here
    // catches a request however it was started.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        ++m_running;
        return QNetworkAccessManager::createRequest(operation, request, data);
    }

private:
    int m_running = 0;
};

class UntrustedServiceURLTest : public servicetest::ServiceTest {
protected:
    // The order matters: removing the account may send a revocation, the wait lets it be answered,
    // and the base fixture is torn down last. A test that never routed through the proxy has a
    // null m_proxied, which allAnswered() would dereference.
    void TearDown() override
    {
        // The logout's revocation is answered before the manager goes.
        if (manager().account())
            manager().removeAccount();
        if (m_proxied)
            allAnswered();
        ServiceTest::TearDown();
    }

    void routeThroughBackend()
    {
        // The fixture keeps its own pointer to the manager because allAnswered() must ask it for
        // the running replies after it has become the shared one.
        m_proxied = std::make_shared<ProxiedNetworkAccessManager>(backend.port());
        platform::net::NetworkAccess::setSharedManager(m_proxied);
    }

    // What was sent has been answered: the record is complete.
    bool allAnswered() { return runUntil([this] { return m_proxied->running() == 0; }); }

    // Serves the local bootstrap document with the given services moved to the untrusted
    // host, loads it, and from then on routes every request through the proxy.
    void serveBootstrapMovingToUntrustedHost(const QStringList& serviceKeys)
    {
        QFile file(QString::fromStdString(backend.defaultDataDirectory() + "/bootstrap.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray base = QByteArray::fromStdString(backend.baseURL());
        QJsonObject document = QJsonDocument::fromJson(file.readAll().replace("{{base}}", base)).object();
        // Works on copies, since toObject() returns a value: the changed link must be written back
        // into the array, and the caller must store the array returned.
        const auto moved = [&](QJsonArray links) {
            for (qsizetype i = 0; i < links.size(); ++i) {
                QJsonObject link = links[i].toObject();
                if (serviceKeys.contains(link.value("rel").toString()))
                    link["href"] = link.value("href").toString().replace(QString::fromLatin1(base), kUntrustedBase);
                links[i] = link;
            }
            return links;
        };
        document["links"] = moved(document["links"].toArray());
        QJsonArray mandants = document["mandants"].toArray();
        // Each mandant carries links of its own, so they are moved as well as the document's;
        // otherwise a key could still resolve to the local backend.
        for (qsizetype i = 0; i < mandants.size(); ++i) {
            QJsonObject mandant = mandants[i].toObject();
            mandant["links"] = moved(mandant["links"].toArray());
            mandants[i] = mandant;
        }
        document["mandants"] = mandants;

        samplebackend::Fault served;
        served.path = "/rest/bootstrap";
        served.body = QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
        // The fault replaces the backend's own answer for the bootstrap path with the edited
        // document.
        backend.addFault(served);
        ASSERT_TRUE(servicetest::loadLocalBootstrap(backend, [this](std::function<bool()> c) { return runUntil(c); }));
        // Makes sure that each key now resolves to the foreign host. Without this a test could end
        // with an empty record for an unrelated reason.
        for (const QString& key : serviceKeys)
            ASSERT_TRUE(MZRBootstrap::applicationBootstrap()->URLForService(key).toString().startsWith(kUntrustedBase));

        routeThroughBackend();
        // Drops the bootstrap load, and a login made before it, from the record; the tests that
        // expect an empty record would fail on them.
        backend.clearRequests();
    }

    // A refusal has two layers: the service's own error with code 1, and beneath it the URL error
    // that names the address refused. Checking that address shows that the moved link caused the
    // failure.
    static void expectRefusedAsUntrusted(const Error& error)
    {
        EXPECT_EQ(error.domain().toStdString(), kMZRBackendServiceErrorDomain.toStdString());
        EXPECT_EQ(error.code(), 1);
        const Error underlying = error.userInfo().value(Error::UnderlyingErrorKey).value<Error>();
        EXPECT_EQ(underlying.domain().toStdString(), platform::net::URLErrorDomain.toStdString());
        EXPECT_EQ(underlying.code(), platform::net::URLErrorAppTransportSecurityRequiresSecureConnection);
        EXPECT_TRUE(underlying.userInfo().value(platform::net::FailingURLErrorKey).toString().startsWith(kUntrustedBase));
    }

    MZRUserAuthenticationManager& manager() { return MZRUserAuthenticationManager::sharedUserAuthenticationManager(); }

    std::shared_ptr<ProxiedNetworkAccessManager> m_proxied;
};

// The control for the tests below: no link is moved, and a GET without authentication does reach
// the record. If the proxy recorded nothing, their empty records would prove nothing.
TEST_F(UntrustedServiceURLTest, TheProxyRecordsWhatLeavesForTheUntrustedHost)
{
    // Without credentials any host may be asked; the record shows such a request.
    serveBootstrapMovingToUntrustedHost({});
    bool done = false;
    MZRWebService::performGET(QUrl(kUntrustedBase + "/health"), {}, false,
                              [&](const QJsonValue&, const platform::net::HTTPURLResponse&, const Error&) { done = true; });
    ASSERT_TRUE(runUntil([&done] { return done; }) && allAnswered());
    ASSERT_EQ(backend.requests().size(), 1u);
    // A request to an HTTP proxy carries the whole URL in its request line, so the path is
    // searched for "/health" and not compared with it.
    EXPECT_NE(backend.requests().front().path.find("/health"), std::string::npos);
}

TEST_F(UntrustedServiceURLTest, PasswordLoginIsNotSentToAnUntrustedTokenEndpoint)
{
    serveBootstrapMovingToUntrustedHost({QStringLiteral("restOAuthLoginURL")});
    // As at start-up: the OAuth2 client is made for the document's token endpoint.
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    bool ready = false;
    manager().initializeOAuth2AccountStore([&ready] { ready = true; });
    ASSERT_TRUE(runUntil([&ready] { return ready; }));

    bool done = false;
    Error result;
    manager().authenticateWithUsernamePassword(QStringLiteral("kunde@test.mzr-shop.example"), QStringLiteral("kunde2026"),
                                               [&](const Error& error) {
                                                   result = error;
                                                   done = true;
                                               });
    // The refusal is known without any network traffic, yet it must be reported later from the
    // event loop, as a real answer would be, so callers never see their completion run inside the
    // call.
    EXPECT_FALSE(done) << "completes within the call";
    ASSERT_TRUE(runUntil([&done] { return done; }));
    expectRefusedAsUntrusted(result);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(UntrustedServiceURLTest, RefreshAndRevocationAreNotSentToUntrustedEndpoints)
{
    // The login comes first, while the links still point to the local backend, so that there is a
    // refresh token to withhold once they have moved.
    ASSERT_TRUE(login());
    serveBootstrapMovingToUntrustedHost({QStringLiteral("restOAuthLoginURL"), QStringLiteral("restOAuthRevokeURL")});

    bool done = false;
    Error result;
    manager().refreshAuthenticationWithCompletion([&](const Error& error) {
        result = error;
        done = true;
    });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    expectRefusedAsUntrusted(result);

    manager().removeAccount();
    ASSERT_TRUE(allAnswered());
    // One check covers both steps: neither the refresh nor the revocation may have left.
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(UntrustedServiceURLTest, AuthenticatedRequestIsNotSentToAnUntrustedServiceURL)
{
    ASSERT_TRUE(login());
    serveBootstrapMovingToUntrustedHost({QStringLiteral("restWishlistServiceURL")});

    bool done = false;
    Error result;
    MZRWebService::wishlistWithCompletion([&](const QJsonValue&, const Error& error) {
        result = error;
        done = true;
    });
    EXPECT_FALSE(done) << "completes within the call";
    ASSERT_TRUE(runUntil([&done] { return done; }));
    expectRefusedAsUntrusted(result);
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated()) << "a refused request is no failed login";
    // A refused request must also balance the activity count, or it would stay above zero for a
    // request that never ran.
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0);
}

TEST_F(UntrustedServiceURLTest, BootstrapIsNotRequestedFromAnUntrustedCustomURL)
{
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentCustom);
    MZRTestDebugSettings::sharedInstance().setCustomBootstrapURLString(kUntrustedBase + "/rest/bootstrap");
    // Here the bootstrap request itself is under test, so the proxy is in place before the load,
    // unlike in the tests that first load a moved document.
    routeThroughBackend();
    // Drops a document loaded earlier, so the check below for no bootstrap speaks about this load.
    MZRBootstrap::resetBootstrap();

    bool done = false;
    Error result;
    MZRBootstrap::loadApplicationBootstrapCompletion([&](int state, const Error& error) {
        EXPECT_EQ(state, 2);
        result = error;
        done = true;
    });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    EXPECT_EQ(result.domain().toStdString(), kMZRBackendServiceErrorDomain.toStdString());
    // The bootstrap load reports code 2, not the 1 of the other refusals, so
    // expectRefusedAsUntrusted() does not fit here.
    EXPECT_EQ(result.code(), 2);
    EXPECT_FALSE(MZRBootstrap::applicationBootstrap());
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(backend.requests().empty());
}

} // namespace
