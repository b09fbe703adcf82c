/*
 * Checks the format of log lines, the masking of secrets in them, and that logging still works
 * while the process is shutting down. The first tests put in a sink that collects lines in a local
 * list, whereas the masking tests call maskSecrets directly. The last one needs a child process,
 * as it has to watch a real exit.
 */
#include "foundation/Log.h"

#include <QStringList>

#include <gtest/gtest.h>

using platform::log::maskSecrets;

TEST(Log, LinesNameFileAndLineAndMarkErrors)
{
    QStringList lines;
    auto previous = platform::log::setSink([&lines](const QString& line) { lines << line; });
    MZR_LOG(QStringLiteral("progress"));
    // Must stay directly above the logging macro, since the expected line number is counted from
    // here.
    const int line = __LINE__ + 1;
    MZR_LOG_ERROR(QStringLiteral("failure"));
    // Restored before the assertions: ASSERT_EQ leaves the test at once on failure, and the sink
    // would then go on writing to a list that no longer exists.
    platform::log::setSink(previous);

    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("LogTest.cpp:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" #DEBUG progress"));
    EXPECT_EQ(lines[1], QStringLiteral("ERROR: LogTest.cpp:%1 #DEBUG failure").arg(line));
}

TEST(Log, SecretsAreMaskedWhereverTheyAppear)
{
    struct Case {
        QString text;
        QString secret;
        QString kept;
    };
    // Each case also names a part that must survive, so masking the whole line would fail. The
    // password form appears twice because it holds two secrets, and each is checked.
    const QList<Case> cases{
        {"Headers: Authorization: Bearer abc.def-123", "abc.def-123", "Authorization: "},
        {"{\"Authorization\":\"Bearer tok\",\"X-ClientName\":\"app\"}", "tok", "X-ClientName"},
        {"OAuthClientSecret: qeltm_sunbirch", "qeltm_sunbirch", "OAuthClientSecret"},
        {"grant_type=password&username=anna&password=s3cret!&client_secret=xyz", "s3cret!", "username=anna"},
        {"grant_type=password&username=anna&password=s3cret!&client_secret=xyz", "xyz", "grant_type=password"},
        {"grant_type=refresh_token&refresh_token=r3fresh&scope=a", "r3fresh", "scope=a"},
        {"grant_type=authorization_code&code=AbC%3D%3D", "AbC%3D%3D", "grant_type=authorization_code"},
        {"oAthError {\"access_token\": \"at\", \"refresh_token\": \"rt\", \"expires_in\": 3600}", "\"at\"", "expires_in"},
        {"X-DeviceId: 7f3c-uuid", "7f3c-uuid", "X-DeviceId"},
        {"Cookie: session=abc", "session=abc", "Cookie"},
    };
    for (const Case& c : cases) {
        const QString masked = maskSecrets(c.text);
        EXPECT_FALSE(masked.contains(c.secret)) << masked.toStdString();
        EXPECT_TRUE(masked.contains(c.kept)) << masked.toStdString();
        EXPECT_TRUE(masked.contains("<redacted>")) << masked.toStdString();
    }
    // The word "code" introduces a secret in "code=AbC", but in plain prose it must leave the text
    // unchanged.
    EXPECT_EQ(maskSecrets("error code 2 of the bootstrap"), "error code 2 of the bootstrap");
}

// Names are matched in any letter case, also in lines with letters beyond ASCII.
TEST(Log, SecretsAreMaskedInAnyLetterCase)
{
    const struct {
        const char* text;
        const char* secret;
    } cases[] = {
        {"AUTHORIZATION: s1", "s1"},
        {"Access_Token=s2&x=1", "s2"},
        {"see BASIC dXNlcjpwdw==", "dXNlcjpwdw"},
        {"Größe: 3, Password: s4", "s4"},
        {"x-DeviceID=s5", "s5"},
    };
    for (const auto& c : cases) {
        const QString masked = maskSecrets(QString::fromUtf8(c.text));
        EXPECT_FALSE(masked.contains(QLatin1String(c.secret))) << masked.toStdString();
        EXPECT_TRUE(masked.contains("<redacted>")) << masked.toStdString();
    }
}

TEST(Log, WarningsAreMarkedAndMasked)
{
    QStringList lines;
    auto previous = platform::log::setSink([&lines](const QString& line) { lines << line; });
    const int line = __LINE__ + 1;
    MZR_LOG_WARNING(QStringLiteral("no secret service for password=s3cret"));
    platform::log::setSink(previous);

    ASSERT_EQ(lines.size(), 1);
    // The whole line is compared, which shows that masking applies to what reaches the sink and
    // not only to direct calls of maskSecrets.
    EXPECT_EQ(lines[0], QStringLiteral("WARNING: LogTest.cpp:%1 #DEBUG no secret service for password=<redacted>").arg(line));
}

namespace {

// Made before main, so destroyed after every function-static made while main ran: its
// line is logged when the logger's own statics and Qt's would already be gone.
struct LogsFromStaticDestruction {
    // Set only inside the death test's child process, so that the test program itself logs nothing
    // when it ends.
    bool armed = false;
    ~LogsFromStaticDestruction()
    {
        if (armed)
            MZR_LOG(QStringLiteral("leaving with Authorization: Bearer s3cr3t"));
    }
} logsFromStaticDestruction;

} // namespace

TEST(LogDeathTest, ALineLoggedDuringStaticDestructionIsStillMaskedAndWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves through std::exit because that runs static destructors, which std::_Exit
    // would skip. The pattern is matched against the child's stderr, so the line must be written
    // there and already masked.
    EXPECT_EXIT(
        {
            // Enough use that the patterns are as warm as in a long run.
            for (int i = 0; i < 50; ++i)
                maskSecrets(QStringLiteral("password=%1").arg(i));
            logsFromStaticDestruction.armed = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "leaving with Authorization: <redacted>");
}
