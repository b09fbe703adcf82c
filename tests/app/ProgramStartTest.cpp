#include "LocalBackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QStringList lines; // what the program wrote to stderr
};

// The real program's first set-up against the local backend, in a home of its own and
// without a secret service (no session bus, no display), as on a fresh server.
ProgramRun startProgram(const testsupport::LocalBackend& backend)
{
    ProgramRun run;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/mzr-shop");
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the whole project first: " << program.toStdString();
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--backend"), QStringLiteral("local"), QStringLiteral("--backend-port"),
                            QString::number(backend.port()), QStringLiteral("--quit-after-setup")});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Multi-line messages go on below their first line; only first lines carry a level.
    run.lines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

TEST(ProgramStart, ANormalStartReportsExpectedSituationsWithoutErrorLines)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    const ProgramRun run = startProgram(backend);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^ERROR: "))).isEmpty()) << run.lines.join(u'\n').toStdString();
    const QStringList credential = run.lines.filter(QStringLiteral("Reading the credential failed"));
    ASSERT_EQ(credential.size(), 1) << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(credential[0].startsWith(QStringLiteral("WARNING: "))) << credential[0].toStdString();
    // The sample inspiration holds two modules this version does not know: named, not errors.
    EXPECT_EQ(run.lines.filter(QStringLiteral("unknown module type \"weather\" of module \"modul_wetter\"")).size(), 1);
    EXPECT_EQ(run.lines.filter(QStringLiteral("unknown module type (none) of module \"modul_ohne_typ\"")).size(), 1);
}

TEST(ProgramStart, ATreeAnswerOfTheWrongShapeEndsTheStartWithOneLineSayingSo)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "a release build talks only to the live backend";
#endif
    testsupport::LocalBackend backend;
    backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .body = "[1,2,3]"});
    const ProgramRun run = startProgram(backend);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList errors = run.lines.filter(QRegularExpression(QStringLiteral("^ERROR: ")));
    ASSERT_EQ(errors.size(), 1) << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].endsWith(
        QStringLiteral("#DEBUG Loading the category tree failed: wrong shape: a JSON array where an object belongs")))
        << errors[0].toStdString();
}
