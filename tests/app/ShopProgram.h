#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {
class LocalBackend;
}

namespace apptest {

struct ShopRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QStringList errorLines; // what the program wrote to stderr, a line each
    QStringList outputLines; // and to stdout
};

// Runs the real mzr-shop to its end as on a fresh server: offscreen, without a session bus
// (so without a secret service), every file it reads or writes inside `home`. A developer
// build talks to `backend`; other builds know no backend options. `environment` adds
// variables ("NAME=value").
ShopRun runShop(const QString& home, const testsupport::LocalBackend& backend, const QStringList& arguments,
                const QStringList& environment = {});

// Starts it so and lets it run.
void startShop(QProcess& process, const QString& home, const testsupport::LocalBackend& backend,
               const QStringList& arguments, const QStringList& environment = {});

// Where the program keeps its settings inside such a home.
QString settingsFileInHome(const QString& home);

} // namespace apptest
