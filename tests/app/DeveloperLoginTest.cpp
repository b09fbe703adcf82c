/*
 * Tests the login a developer build performs from the command line: how its text is split, which
 * options it needs, and how it ends. The login tests share one path: they hand over a parsed
 * request and a completion, post the notification that ends the backend set-up, and turn the event
 * loop until the completion has answered. Two of them first replace the process-wide keychain with
 * one that is silent or locked and put the earlier one back at the end. The completion must answer
 * once, so those two count its calls.
 */
#ifdef MZR_DEVELOPER_BUILD

#include "MZRDeveloperLogin.h"
#include "MZRLaunchOptions.h"
#include "ServiceTestSupport.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRMandant.h"
#include "MZRUserProfile.h"

#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "keychain/Keychain.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using servicetest::ServiceTest;

// "USER" or "USER@CC": the tenant is two letters after the last '@' only.
TEST(DeveloperLogin, ARequestNamesAUserAndMaybeATenant)
{
    // The tail after the last '@' is a tenant when it has two letters and is returned in capitals:
    // "kunde@at" gives "kunde" and "AT". In the third row the tail is a whole host name, so the
    // text stays the user and the country is empty. The fourth row splits at its second '@' and
    // leaves the first inside the user.
    struct Case {
        const char* text;
        const char* user;
        const char* country;
    } const cases[] = {
        {"kunde", "kunde", ""},
        {"kunde@at", "kunde", "AT"},
        {"kunde@test.mzr-shop.example", "kunde@test.mzr-shop.example", ""},
        {"kunde@test.mzr-shop.example@CH", "kunde@test.mzr-shop.example", "CH"},
    };
    for (const Case& c : cases) {
        const auto request = MZRDeveloperLogin::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(request) << c.text;
        EXPECT_EQ(request->user, QString::fromLatin1(c.user)) << c.text;
        EXPECT_EQ(request->country, QString::fromLatin1(c.country)) << c.text;
    }
    EXPECT_FALSE(MZRDeveloperLogin::parse(QStringLiteral("  ")));
    EXPECT_EQ(MZRDeveloperLogin::testUser(QStringLiteral("buchhandel"))->username,
              QStringLiteral("buchhandel@test.mzr-shop.example"));
    EXPECT_FALSE(MZRDeveloperLogin::testUser(QStringLiteral("niemand")));

    // The test passwords go to the local backend only.
    const auto options = [](const QStringList& arguments) {
        // The program name stands first, as in a real argument list, so a call gives just the
        // options under test.
        return MZRLaunchOptions::parse(QStringList{QStringLiteral("mzr-shop")} + arguments);
    };
    EXPECT_TRUE(options({"--login-as", "kunde"}).errorText.contains(QStringLiteral("--backend local")));
    const MZRLaunchOptions local = options({"--backend", "local", "--login-as", "kunde@AT"});
    EXPECT_TRUE(local.errorText.isEmpty()) << local.errorText.toStdString();
    EXPECT_EQ(local.loginAs, QStringLiteral("kunde@AT"));
}

// After the set-up: the tenant, then the login; the password never reaches the log.
TEST_F(ServiceTest, TheDeveloperLoginSwitchesTheTenantAndLogsInWithoutLoggingThePassword)
{
    // Capturing starts before the login is even requested, so the search for the password below
    // covers all that the login logs.
    servicetest::LogCapture log;
    bool done = false;
    bool succeeded = false;
    MZRDeveloperLogin::loginAfterBackendSetup(*MZRDeveloperLogin::parse(QStringLiteral("kunde@AT")),
                                              [&](bool success, const QString&) {
                                                  succeeded = success;
                                                  done = true;
                                              });
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification);
    ASSERT_TRUE(runUntil([&done] { return done; }));
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier(kMZRMandantAT));
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("kunde@test.mzr-shop.example"));
    EXPECT_TRUE(log.linesWith(MZRDeveloperLogin::testUser(QStringLiteral("kunde"))->password).isEmpty());

    // A second set-up logs in nobody again.
    backend.clearRequests();
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification);
    // Gives a wrongly repeated login the time to send its request; without this the check below
    // would pass simply because nothing had run yet.
    settle();
    EXPECT_TRUE(requestsTo("/oauth/token").empty());
}

// A keyring that asks for a password in a window nobody answers never calls back: the
// login fails at its time limit with a line that says why, and a late answer is ignored.
TEST_F(ServiceTest, ADeveloperLoginWhoseKeyringNeverAnswersFailsAtItsTimeLimit)
{
    // Keeps the completion of a read, write or delete instead of calling it, so the test decides
    // when, and whether, the keychain answers.
    class SilentKeychain : public platform::keychain::Keychain {
    public:
        void readItem(const QString&, const QString&, ReadCompletion completion) override { held.push_back([completion] { completion({}, {}); }); }
        void writeItem(const QString&, const QString&, const QByteArray&, WriteCompletion completion) override
        {
            held.push_back([completion] { completion({}); });
        }
        void deleteItem(const QString&, const QString&, WriteCompletion completion) override
        {
            held.push_back([completion] { completion({}); });
        }
        // Each entry has its completion and empty arguments bound in, so reads, writes and deletes
        // can wait in one list and be answered by the same loop.
        std::vector<std::function<void()>> held;
    };
    auto silent = std::make_shared<SilentKeychain>();
    const auto previous = platform::keychain::Keychain::setShared(silent);
    int answers = 0;
    // Starts as the opposite of the expected result, so the check below cannot pass on a value
    // nobody set.
    bool succeeded = true;
    QString message;
    MZRDeveloperLogin::loginAfterBackendSetup(*MZRDeveloperLogin::parse(QStringLiteral("kunde")),
                                              [&](bool success, const QString& text) {
                                                  ++answers;
                                                  succeeded = success;
                                                  message = text;
                                              });
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification);
    // The login must be stuck in the keychain before the clock moves, or the time limit would be
    // tested on a login that has not begun to wait.
    ASSERT_TRUE(runUntil([&] { return !silent->held.empty(); }));
    // (settle() jumps over delays of up to two seconds by itself)
    home.clock().advance(MZRDeveloperLogin::kLoginTimeLimit - 3);
    // The margin of 3 allows for the jump this call may make: limit - 3 + 2 is still one second
    // short, so no answer is due yet. The advance of 3 that follows reaches the limit in either
    // case.
    settle();
    EXPECT_EQ(answers, 0) << message.toStdString();
    home.clock().advance(3);
    ASSERT_TRUE(runUntil([&] { return answers > 0; }));
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(message.contains(QStringLiteral("secret service did not answer"))) << message.toStdString();

    // The list is emptied before the answers run, so a completion that starts another keychain
    // call adds to a fresh list and not to the one being walked.
    for (const auto& answer : std::exchange(silent->held, {}))
        answer();
    settle();
    EXPECT_EQ(answers, 1);
    platform::keychain::Keychain::setShared(previous);
}

// A keyring that opens only at its password prompt (a locked one, with a display) is
// refused at once with what to do, before any login request; the time limit never comes.
TEST_F(ServiceTest, ADeveloperLoginOnALockedKeyringFailsAtOnce)
{
    // Wraps a working memory keychain and changes the unlock check alone, so a failure in this
    // test comes from that check and not from reading or writing items.
    class LockedKeychain : public servicetest::TestKeychain {
    public:
        using TestKeychain::TestKeychain;
        void checkUnlocked(WriteCompletion completion) override
        {
            // The refusal arrives through the main queue, after the call has returned, so the
            // login has to cope with an answer that comes later.
            platform::dispatchMainAsync([completion] {
                completion(platform::Error(platform::keychain::KeychainErrorDomain, platform::keychain::KeychainErrorAccessDenied,
                                           {{platform::Error::LocalizedDescriptionKey, QStringLiteral("The keyring is locked.")}}));
            });
        }
    };
    const auto previous = platform::keychain::Keychain::setShared(
        std::make_shared<LockedKeychain>(platform::keychain::Keychain::makeMemory()));
    int answers = 0;
    bool succeeded = true;
    QString message;
    MZRDeveloperLogin::loginAfterBackendSetup(*MZRDeveloperLogin::parse(QStringLiteral("kunde")),
                                              [&](bool success, const QString& text) {
                                                  ++answers;
                                                  succeeded = success;
                                                  message = text;
                                              });
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification);
    ASSERT_TRUE(testsupport::runUntil([&] { return answers > 0; }));
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(message.contains(QStringLiteral("The keyring is locked."))) << message.toStdString();
    EXPECT_TRUE(requestsTo("/oauth/token").empty());
    // Moves past the time limit after the login has already failed: a timer left running would now
    // answer a second time and raise the count to 2.
    home.clock().advance(MZRDeveloperLogin::kLoginTimeLimit + 1);
    settle();
    EXPECT_EQ(answers, 1);
    platform::keychain::Keychain::setShared(previous);
}

} // namespace

#endif
