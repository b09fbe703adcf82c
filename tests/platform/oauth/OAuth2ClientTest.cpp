/*
 * Runs token requests of OAuth2Client against a local backend and checks the credential, the JSON
 * answer or the error they end in, then tests form encoding and the keychain-backed credential
 * store on their own. The fixture's post() makes one round trip: it sends a form, spins until one
 * of the two callbacks has filled an Outcome, and returns that for the test to judge. Tests shape
 * the server's answer by adding a fault to the backend before calling post(), and time by moving
 * the clock of the fixture's temporary home.
 */
#include "LocalBackend.h"
#include "OAuthServer.h"
#include "TestSupport.h"

#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"
#include "net/URLError.h"
#include "oauth/OAuth2Client.h"

#include <gtest/gtest.h>

using platform::oauth::OAuth2Client;
using platform::oauth::OAuthCredential;

namespace {

// Either callback sets done, so success and failure are told apart by error, which stays at its
// default and tests false when a token arrived.
struct Outcome {
    bool done = false;
    OAuthCredential credential;
    QJsonObject answer;
    platform::Error error;
};

class OAuth2ClientTest : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture's members, so the shared manager is
    // replaced while home and backend still exist.
    void TearDown() override { platform::net::NetworkAccess::setSharedManager(nullptr); }

    Outcome post(const QList<QPair<QString, QString>>& form, const QString& sentRefresh = {})
    {
        OAuth2Client client(backend.url("/"), "josqs20", "qeltm_sunbirch");
        // With this off, the client's id and secret travel in the form body; the password grant
        // test looks for them there and expects no Authorization header.
        client.setUseHTTPBasicAuthentication(false);
        client.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
        Outcome outcome;
        // Both callbacks write to the local outcome by reference, so one of them has to run before
        // post() returns.
        client.authenticateUsingOAuthWithURLString(
            backend.url("/oauth/token").toString(), form,
            [&outcome](const OAuthCredential& credential, const QJsonObject& answer) {
                outcome.done = true;
                outcome.credential = credential;
                outcome.answer = answer;
            },
            [&outcome](const platform::Error& error) {
                outcome.done = true;
                outcome.error = error;
            },
            sentRefresh);
        // The answer has to come through the event loop; a callback run from inside the call above
        // would fail here.
        EXPECT_FALSE(outcome.done);
        testsupport::runUntil([&outcome] { return outcome.done; });
        return outcome;
    }

    // Declared before backend, so it is set up first and torn down last.
    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;
    // The order counts: a test swaps the password by its index, 2.
    const QList<QPair<QString, QString>> passwordForm{{"grant_type", "password"},
                                                      {"username", "kunde@test.mzr-shop.example"},
                                                      {"password", "kunde2026"},
                                                      {"scope", "SCOPE_BOOKSELLER SCOPE_VOZE SCOPE_KELFAR"},
                                                      {"x_kelfar.mandant_id", "1"},
                                                      {"x_kelfar.device_id", "DEVICE"}};
};

} // namespace

TEST_F(OAuth2ClientTest, PasswordGrantGivesACredentialThatExpiresAsAnnounced)
{
    const Outcome outcome = post(passwordForm);
    ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    EXPECT_TRUE(outcome.credential.isValid());
    EXPECT_EQ(outcome.credential.tokenType, "bearer");
    EXPECT_FALSE(outcome.credential.refreshToken.isEmpty());
    // Compared for equality with the test clock, so the lifetime has to be counted from that clock
    // and not from the system's.
    EXPECT_EQ(outcome.credential.expiration, home.clock().now().addSecs(3600));
    EXPECT_EQ(outcome.answer.value("x_kelfar.user_id").toString(), "100001");

    const auto sent = backend.requestsTo("/oauth/token").at(0);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(sent.hasHeader("Authorization")) << "client credentials go in the form";
    // Matched as one run of text, so the id must come directly before the secret; the next check
    // wants spaces sent as %20, not as a plus sign.
    EXPECT_NE(sent.body.find("client_id=josqs20&client_secret=qeltm_sunbirch"), std::string::npos);
    EXPECT_NE(sent.body.find("scope=SCOPE_BOOKSELLER%20SCOPE_VOZE%20SCOPE_KELFAR"), std::string::npos);
}

TEST_F(OAuth2ClientTest, RejectedGrantReportsTheServersErrorAndStatus)
{
    auto form = passwordForm;
    form[2].second = "wrong";
    const Outcome outcome = post(form);
    ASSERT_TRUE(outcome.error);
    // One userInfo carries both the HTTP status, under the network layer's key, and the fields of
    // the server's JSON body, under their own names.
    EXPECT_EQ(outcome.error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt(), 400);
    EXPECT_EQ(outcome.error.userInfo().value("error").toString(), "invalid_grant");
    EXPECT_FALSE(outcome.credential.isValid());
}

TEST_F(OAuth2ClientTest, AnswerWithoutRefreshTokenOrLifetimeKeepsTheSentTokenAndNeverExpires)
{
    // The body has neither refresh_token nor expires_in, so the refresh token can only come from
    // the sentRefresh argument.
    backend.addFault({.path = "/oauth/token", .body = R"({"access_token":"new","token_type":"Bearer"})"});
    const Outcome outcome = post({{"grant_type", "refresh_token"}, {"refresh_token", "old-refresh"}}, "old-refresh");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.credential.refreshToken, "old-refresh");
    EXPECT_FALSE(outcome.credential.expiration.isValid());
    // An invalid expiration must mean no expiry at all, however far the clock moves, and not one
    // that has already passed.
    home.clock().advance(1e9);
    EXPECT_FALSE(outcome.credential.isExpired());
}

TEST_F(OAuth2ClientTest, ALifetimeOrExpirationNoClockHoldsIsNone)
{
    // Given as JSON numbers and as strings. 1e300 fits a double but is far beyond any date, 1e999
    // overflows a double, and the negative ones must not yield a credential that is already
    // expired.
    for (const char* lifetime : {"1e300", "-1e300", "\"1e999\"", "\"-inf\""}) {
        backend.addFault({.path = "/oauth/token",
                          .body = std::string(R"({"access_token":"new","token_type":"Bearer","expires_in":)") + lifetime + "}"});
        const Outcome outcome = post(passwordForm);
        ASSERT_FALSE(outcome.error) << lifetime;
        EXPECT_EQ(outcome.credential.accessToken, "new") << lifetime;
        EXPECT_FALSE(outcome.credential.expiration.isValid()) << lifetime << ": lives until the server says otherwise";
    }
    // The same for a credential read back from the keychain.
    for (const char* expiration : {"1e300", "-1e300"}) {
        // An unusable expiration costs only itself: the credential is still read, with its refresh
        // token.
        const auto stored = OAuthCredential::fromJSON(
            QByteArray(R"({"access_token":"a","token_type":"Bearer","refresh_token":"r","expiration":)") + expiration + "}");
        ASSERT_TRUE(stored) << expiration;
        EXPECT_EQ(stored->refreshToken, "r");
        EXPECT_FALSE(stored->expiration.isValid()) << expiration;
    }
}

TEST_F(OAuth2ClientTest, AnswersWithoutATokenAreErrorsNeverSuccesses)
{
    // Neither body holds an access_token; one is empty and the other names an error, and both must
    // end in the error callback.
    backend.addFault({.path = "/oauth/token", .body = "{}"});
    backend.addFault({.path = "/oauth/token", .body = R"({"error":"temporarily_unavailable"})"});
    EXPECT_TRUE(post(passwordForm).error);
    EXPECT_TRUE(post(passwordForm).error);
}

TEST(OAuth2Client, FormValuesAreEncodedAsComponents)
{
    // Inside a value, plus, ampersand, equals sign and space are escaped and é becomes its two
    // UTF-8 bytes, C3 A9; only the separators between keys and pairs stay bare.
    EXPECT_EQ(OAuth2Client::formEncoded({{"password", "a+b&c=d é"}, {"x_kelfar.device_id", "1"}}),
              "password=a%2Bb%26c%3Dd%20%C3%A9&x_kelfar.device_id=1");
}

TEST(OAuthCredentialStore, CredentialsRoundTripPerIdentifier)
{
    testsupport::TemporaryHome home;
    // An in-memory keychain stands in for the shared one during the test, and the last line puts
    // the earlier one back.
    auto previous = platform::keychain::Keychain::setShared(platform::keychain::Keychain::makeMemory());
    OAuthCredential credential{"access", "Bearer", "refresh", QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)};
    bool stored = false;
    platform::oauth::OAuthCredentialStore::storeCredential(credential, "auth.example", [&](const platform::Error&) { stored = true; });
    ASSERT_TRUE(testsupport::runUntil([&] { return stored; }));

    std::optional<OAuthCredential> here, elsewhere;
    // Counts answers because an empty result for the unknown identifier looks the same as one that
    // has not arrived yet.
    int answers = 0;
    platform::oauth::OAuthCredentialStore::retrieveCredentialWithIdentifier("auth.example", [&](const auto& c, const auto&) {
        here = c;
        ++answers;
    });
    platform::oauth::OAuthCredentialStore::retrieveCredentialWithIdentifier("other.example", [&](const auto& c, const auto&) {
        elsewhere = c;
        ++answers;
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return answers == 2; }));
    ASSERT_TRUE(here);
    EXPECT_EQ(*here, credential);
    EXPECT_FALSE(elsewhere);
    platform::keychain::Keychain::setShared(previous);
}
