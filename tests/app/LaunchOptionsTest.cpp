/*
 * Checks how a command line becomes launch options, or an error text when it cannot be used. A
 * table of argument lists runs through one loop that compares either the error or the parsed
 * fields, and separate tests cover the location, the camera picture and the help text. Options
 * that open a screen by name exist only under MZR_DEVELOPER_BUILD, so the table and the help test
 * expect different results with and without that macro.
 */
#include "MZRLaunchOptions.h"

#include <gtest/gtest.h>

namespace {

// One row of the table, filled by position: the order of the fields matters, and fields left out
// at the end keep their defaults. A row with an error must therefore spell out both flags first.
struct ParseCase {
    QStringList arguments;
    QString tab;
    QString screen;
    QString screenshot;
    bool pad = false;
    bool landscape = false;
    // A part of the error text; empty when the arguments are fine.
    QString error;
};

// Puts a program name in front, as in a real argument list, so the cases hold only the options
// themselves.
MZRLaunchOptions parse(const QStringList& arguments)
{
    return MZRLaunchOptions::parse(QStringList{QStringLiteral("mzr-shop")} + arguments);
}

} // namespace

TEST(LaunchOptions, ParsesTheOptionsOfARunAndNamesWhatIsWrong)
{
    const QList<ParseCase> cases{
        {{}, {}, {}, {}},
        {{"--idiom", "pad", "--landscape", "--screenshot", "shot.png"}, {}, {}, "shot.png", true, true},
        {{"--idiom", "tablet"}, {}, {}, {}, false, false, "Unknown idiom \"tablet\""},
#ifdef MZR_DEVELOPER_BUILD
        {{"--tab", "MZRShoppingCartViewController"}, "MZRShoppingCartViewController", {}, {}},
        {{"--screen", "MZRKitSampleBaseScreen", "--screenshot", "a.png"}, {}, "MZRKitSampleBaseScreen", "a.png"},
        {{"--idiom=pad", "--tab=MZRHelpViewController", "--screen=MZRKitSampleNavigationItems", "--landscape"},
         "MZRHelpViewController", "MZRKitSampleNavigationItems", {}, true, true},
        {{"--tab="}, {}, {}, {}, false, false, "--tab needs a name."},
        {{"--tab", "MZRHelpViewController", "--screen="}, "MZRHelpViewController", {}, {}, false, false,
         "--screen needs a name."},
        {{"--screen"}, {}, {}, {}, false, false, "Missing value after '--screen'"},
        // Accepted, they would do nothing of what they ask.
        {{"--search", "Sommer", "--tab", "MZRHelpViewController"}, {}, {}, {}, false, false, "--search cannot go with"},
        {{"--article-action", "showReviews"}, {}, {}, {}, false, false, "--article-action needs an app URL"},
        {{"--article-action", "showReviews", "mzrshop://article/1101?action=show"}, {}, {}, {}},
#else
        // Opening screens by name is for developers only.
        {{"--tab", "MZRShoppingCartViewController"}, {}, {}, {}, false, false, "Unknown option 'tab'"},
        {{"--screen", "MZRKitSampleBaseScreen"}, {}, {}, {}, false, false, "Unknown option 'screen'"},
#endif
    };
    for (const ParseCase& expected : cases) {
        // Adds the row's arguments to a failure message, since all rows share the same assertions.
        SCOPED_TRACE(expected.arguments.join(u' ').toStdString());
        const MZRLaunchOptions options = parse(expected.arguments);
        // The error is matched by a part of its text, so a row need not repeat the full wording,
        // while a good row must leave it empty.
        if (expected.error.isEmpty())
            EXPECT_EQ(options.errorText, QString());
        else
            EXPECT_TRUE(options.errorText.contains(expected.error)) << options.errorText.toStdString();
        // After an error the other fields are not compared, so what a failing row gives for them
        // has no effect.
        if (!expected.error.isEmpty())
            continue;
        EXPECT_EQ(options.tabIdentifier, expected.tab);
        EXPECT_EQ(options.screenName, expected.screen);
        // Either a tab or a screen name is enough; a screenshot path alone, as in the second row,
        // does not count as opening a screen.
        EXPECT_EQ(options.opensScreen(), !expected.tab.isEmpty() || !expected.screen.isEmpty());
        EXPECT_EQ(options.screenshotPath, expected.screenshot);
        EXPECT_EQ(options.pad, expected.pad);
        EXPECT_EQ(options.landscape, expected.landscape);
    }
}

#ifdef MZR_DEVELOPER_BUILD
TEST(LaunchOptions, AFixedLocationIsTwoNumbersOfAValidPlace)
{
    const MZRLaunchOptions munich = parse({"--location", "48.14, 11.58"});
    EXPECT_EQ(munich.errorText, QString());
    ASSERT_TRUE(munich.location);
    EXPECT_EQ(*munich.location, platform::location::Coordinate(48.14, 11.58));
    EXPECT_FALSE(parse({}).location);
    // In turn: one number, three numbers, words, a latitude beyond 90 degrees, and an empty value.
    // Each must give an error and leave the location unset.
    for (const char* bad : {"48.14", "48.14,11.58,3", "north,east", "91,0", ""}) {
        const MZRLaunchOptions options = parse({"--location", bad});
        EXPECT_TRUE(options.errorText.contains("Bad location")) << bad;
        EXPECT_FALSE(options.location) << bad;
    }
}

TEST(LaunchOptions, ACameraPictureNamesAFile)
{
    EXPECT_EQ(parse({"--camera-image", "code.png"}).cameraImage, QStringLiteral("code.png"));
    EXPECT_TRUE(parse({}).cameraImage.isEmpty());
    // An empty file name is an error that names the option, unlike leaving the option out, which
    // just leaves the picture empty.
    EXPECT_TRUE(parse({"--camera-image", ""}).errorText.contains("--camera-image"));
}
#endif

TEST(LaunchOptions, TheHelpNamesTheScreenOptionsOnlyInDeveloperBuilds)
{
    const QString help = MZRLaunchOptions::helpText();
#ifdef MZR_DEVELOPER_BUILD
    EXPECT_TRUE(help.contains(QStringLiteral("--tab <IDENTIFIER>"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("--screen <NAME>"))) << help.toStdString();
#else
    EXPECT_FALSE(help.contains(QStringLiteral("--tab"))) << help.toStdString();
    // The space at the end matters: without it the search would also match "--screenshot", which
    // is an option in every build.
    EXPECT_FALSE(help.contains(QStringLiteral("--screen "))) << help.toStdString();
#endif
}
