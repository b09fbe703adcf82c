#include "LocalBackend.h"
#include "ShopProgram.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real program's first set-up against the local backend, in a fresh home and without
// a secret service; `environment` adds variables such as a library's debug switch.
apptest::ShopRun startProgram(const testsupport::LocalBackend& backend, const QStringList& environment = {})
{
    QTemporaryDir home;
    apptest::ShopRun run = apptest::runShop(home.path(), backend, {QStringLiteral("--quit-after-setup")}, environment);
    EXPECT_TRUE(run.finished) << "the program did not end";
    if (run.status != QProcess::NormalExit)
        run.exitCode = -1;
    return run;
}

} // namespace

TEST(ProgramStart, ANormalStartReportsExpectedSituationsWithoutErrorLines)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    const apptest::ShopRun run = startProgram(backend);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errorLines.filter(QRegularExpression(QStringLiteral("^ERROR: "))).isEmpty()) << run.errorLines.join(u'\n').toStdString();
    const QStringList credential = run.errorLines.filter(QStringLiteral("Reading the credential failed"));
    ASSERT_EQ(credential.size(), 1) << run.errorLines.join(u'\n').toStdString();
    EXPECT_TRUE(credential[0].startsWith(QStringLiteral("WARNING: "))) << credential[0].toStdString();
    // The sample inspiration holds two modules this version does not know: named, not errors.
    EXPECT_EQ(run.errorLines.filter(QStringLiteral("unknown module type \"weather\" of module \"modul_wetter\"")).size(), 1);
    EXPECT_EQ(run.errorLines.filter(QStringLiteral("unknown module type (none) of module \"modul_ohne_typ\"")).size(), 1);
}

TEST(ProgramStart, ATreeAnswerOfTheWrongShapeEndsTheStartWithOneLineSayingSo)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .body = "[1,2,3]"});
    const apptest::ShopRun run = startProgram(backend);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList errors = run.errorLines.filter(QRegularExpression(QStringLiteral("^ERROR: ")));
    ASSERT_EQ(errors.size(), 1) << run.errorLines.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].endsWith(
        QStringLiteral("#DEBUG Loading the category tree failed: wrong shape: a JSON array where an object belongs")))
        << errors[0].toStdString();
}

namespace {

// The loader's lines naming each library a start to the end of its set-up loads.
QStringList librariesLoadedByAStart()
{
    testsupport::LocalBackend backend;
    const apptest::ShopRun run = startProgram(backend, {QStringLiteral("LD_DEBUG=files")});
    EXPECT_EQ(run.exitCode, 0);
    return run.errorLines.filter(QStringLiteral("file="));
}

} // namespace

// The browser engine's libraries are the largest the app has; a start shows no web page,
// so the dynamic loader never names them (it names every library it loads).
TEST(ProgramStart, AStartToTheEndOfTheSetUpLoadsNoBrowserEngine)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    const QStringList loaded = librariesLoadedByAStart();
    ASSERT_FALSE(loaded.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << "the loader named no library";
    EXPECT_TRUE(loaded.filter(QStringLiteral("WebEngine")).isEmpty()) << loaded.filter(QStringLiteral("WebEngine")).join(u'\n').toStdString();
    EXPECT_TRUE(loaded.filter(QStringLiteral("mzr_web_engine")).isEmpty());
}

// The secret store's library comes with its module, when the set-up first needs the
// credential, never with the program itself.
TEST(ProgramStart, AStartLoadsTheSecretStoresLibraryWithItsModuleOnly)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    const QStringList loaded = librariesLoadedByAStart();
    ASSERT_FALSE(loaded.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << "the loader named no library";
    const QStringList keychain = loaded.filter(QRegularExpression(QStringLiteral("file=libqt6keychain\\S* .*needed by")));
    ASSERT_EQ(keychain.size(), 1) << loaded.join(u'\n').toStdString();
    EXPECT_TRUE(keychain[0].contains(QStringLiteral("/mzr_keychain"))) << keychain[0].toStdString();
}

// The device's position source, and with it Qt Positioning and its plugins, is made when
// the store locator first asks for a position, never by a start.
TEST(ProgramStart, AStartLoadsNeitherThePositioningLibraryNorItsPlugins)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    const QStringList loaded = librariesLoadedByAStart();
    ASSERT_FALSE(loaded.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << "the loader named no library";
    for (const char* library : {"/plugins/position/", "libQt6Positioning", "mzr_position"})
        EXPECT_TRUE(loaded.filter(QLatin1String(library)).isEmpty()) << loaded.filter(QLatin1String(library)).join(u'\n').toStdString();
}

// Libraries the first screen and the set-up do not use stay unloaded until first used.
TEST(ProgramStart, AStartToTheEndOfTheSetUpLoadsOnlyWhatItUses)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    const QStringList loaded = librariesLoadedByAStart();
    ASSERT_FALSE(loaded.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << "the loader named no library";
    // Image-format plugins: the bundled pictures are PNG, which Qt reads without one. The
    // barcode library: the loyalty card's screen loads it with its module.
    for (const char* library : {"/imageformats/", "libZXing", "mzr_barcode"})
        EXPECT_TRUE(loaded.filter(QLatin1String(library)).isEmpty()) << loaded.filter(QLatin1String(library)).join(u'\n').toStdString();
}

// An empty run-path entry stands for the working directory: the loader would look for
// every library there first, at every start, and load one planted there.
TEST(ProgramStart, TheLoaderNeverLooksForLibrariesInTheWorkingDirectory)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    const apptest::ShopRun run = startProgram(backend, {QStringLiteral("LD_DEBUG=libs")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QStringList tried = run.errorLines.filter(QStringLiteral("trying file="));
    ASSERT_FALSE(tried.isEmpty()) << "the loader named no library it looked for";
    const QStringList relative = tried.filter(QRegularExpression(QStringLiteral("trying file=[^/]")));
    EXPECT_TRUE(relative.isEmpty()) << relative.mid(0, 5).join(u'\n').toStdString();
}

// The font configuration is read on a worker while the launch goes on; the first font
// query waits for it rather than reading a second copy beside it. fontconfig names the
// main file of every configuration it reads (on the standard output).
TEST(ProgramStart, AStartReadsTheFontConfigurationOnce)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    const apptest::ShopRun run = startProgram(backend, {QStringLiteral("FC_DEBUG=1024")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QStringList reads =
        run.outputLines.filter(QRegularExpression(QStringLiteral("Loading config file from \\S*/fonts\\.conf$")));
    EXPECT_EQ(reads.size(), 1) << reads.join(u'\n').toStdString();
}

// An article action waits for the launch URL's article page: a URL that opens none is
// refused before the start, else a later article page would get the action.
TEST(ProgramStart, AnArticleActionNeedsALaunchURLThatOpensAnArticle)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a developer option";
#endif
    testsupport::LocalBackend backend;
    for (const char* url : {"mzrshop://category/5?action=show", "mzrshop://article/x?action=show",
                            "mzrshop://article/1101", "https://article/1101?action=show"}) {
        SCOPED_TRACE(url);
        QTemporaryDir home;
        const apptest::ShopRun run = apptest::runShop(
            home.path(), backend, {QStringLiteral("--quit-after-setup"), QStringLiteral("--article-action"),
                                   QStringLiteral("showReviews"), QString::fromLatin1(url)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.errorLines.filter(QStringLiteral("--article-action needs an app URL that opens an article")).size(), 1)
            << run.errorLines.join(u'\n').toStdString();
    }
}
