// The real program, started and quit as a user would, in a home of its own: what its
// settings keep after a normal quit, and how it ends when it cannot keep them.
#include "LocalBackend.h"
#include "MZRBootstrap.h"
#include "MZRLaunchOptions.h"
#include "ShopProgram.h"

#include "foundation/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using apptest::ShopRun;

class ShutdownTest : public ::testing::Test {
protected:
    ShopRun runShop(const QStringList& arguments) { return apptest::runShop(home.path(), backend, arguments); }

    QString settingsFile() const { return apptest::settingsFileInHome(home.path()); }

    std::size_t bootstrapFetches() const { return backend.requestsTo("/rest/bootstrap").size(); }

    testsupport::LocalBackend backend;
    QTemporaryDir home;
};

TEST_F(ShutdownTest, AQuitKeepsTheDatesOfTheSettingsAndTheNextStartUsesThem)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only a developer build of the app talks to the local backend";
#endif
    const QStringList quitAfterSetUp{QStringLiteral("--quit-after-setup")};
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const ShopRun first = runShop(quitAfterSetUp);
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.status, QProcess::NormalExit);
    ASSERT_EQ(first.exitCode, 0) << first.errorLines.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(bootstrapFetches(), 1u);

    // Written while the set-up ran and saved only at the quit.
    const platform::UserDefaults settings(settingsFile());
    for (const QString& key : {kMZRBootstrapLastFetchDatePreverencesKey,
                               QStringLiteral("kMZRUserDefaultsFavoritesLastModificationDateKey")}) {
        const QDateTime date = settings.dateForKey(key);
        EXPECT_TRUE(date.isValid() && date >= before)
            << key.toStdString() << " was lost at the quit: \"" << date.toString(Qt::ISODate).toStdString() << '"';
    }

    const ShopRun second = runShop(quitAfterSetUp);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 0) << second.errorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bootstrapFetches(), 1u) << "a start on the same day reads the bootstrap from its cache";
}

TEST_F(ShutdownTest, SettingsThatCannotBeSavedEndTheRunWithOneLineAndAFailureStatus)
{
    // A directory where the settings file belongs: no write can succeed.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    // A run that ends with status 0 of its own once the window is written.
    const ShopRun run = runShop({QStringLiteral("--screenshot"), home.filePath(QStringLiteral("window.png"))});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit) << "no abort at the exit";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("window.png")))) << "the run itself went well";
    const QStringList settingsLines = run.errorLines.filter(QStringLiteral("UserDefaults.cbor"));
    ASSERT_EQ(settingsLines.size(), 1) << run.errorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(settingsLines.first().contains(QStringLiteral("cannot be saved"))) << settingsLines.first().toStdString();
}

} // namespace

TEST_F(ShutdownTest, WhatTheProgramWritesToAPipeArrivesWholeBeforeItEnds)
{
    // A pipe buffers standard output until it is flushed, and the process ends without
    // its libraries' teardown.
    const ShopRun run = runShop({QStringLiteral("--help")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    // The usage line names the program as it was started; the rest is the same text.
    const QStringList expected = MZRLaunchOptions::helpText().split(u'\n', Qt::SkipEmptyParts).mid(1);
    ASSERT_FALSE(run.outputLines.isEmpty());
    EXPECT_TRUE(run.outputLines.first().startsWith(QStringLiteral("Usage: "))) << run.outputLines.first().toStdString();
    EXPECT_EQ(run.outputLines.mid(1), expected);
}

