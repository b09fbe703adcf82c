/*
 * Starts the shop program as a child process with an environment of its own, and either leaves it
 * running or waits for its end. startShop() does the whole set-up; runShop() adds the wait and
 * collects exit state and output. xdgDirectory() serves both the child's environment and
 * settingsFileInHome(), so tests look where the child was told to write.
 */
#include "ShopProgram.h"

#include "LocalBackend.h"

#include <QDir>
#include <QProcessEnvironment>

namespace apptest {

namespace {

// For the home /tmp/h, XDG_CONFIG_HOME gives /tmp/h/xdg_config_home.
QString xdgDirectory(const QString& home, const char* variable)
{
    return QDir(home).filePath(QString::fromLatin1(variable).toLower());
}

} // namespace

void startShop(QProcess& process, const QString& home, const testsupport::LocalBackend& backend,
               const QStringList& arguments, const QStringList& extraEnvironment)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(variable), xdgDirectory(home, variable));
    // Split at the first equals sign only: "A=b=c" sets A to "b=c". Coming last, an entry can
    // override the values above.
    for (const QString& variable : extraEnvironment)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));

    QStringList allArguments = arguments;
#ifdef MZR_DEVELOPER_BUILD
    allArguments << QStringLiteral("--backend") << QStringLiteral("local") << QStringLiteral("--backend-port")
                 << QString::number(backend.port());
#else
    Q_UNUSED(backend);
#endif
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MZR_SHOP_EXECUTABLE), allArguments);
}

ShopRun runShop(const QString& home, const testsupport::LocalBackend& backend, const QStringList& arguments,
                const QStringList& extraEnvironment)
{
    QProcess process;
    startShop(process, home, backend, arguments, extraEnvironment);
    ShopRun run;
    run.finished = process.waitForFinished(60000);
    // After 60 seconds the child is killed and waited for again, while `finished` stays false to
    // tell the caller.
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.errorLines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    run.outputLines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

QString settingsFileInHome(const QString& home)
{
    return QDir(xdgDirectory(home, "XDG_CONFIG_HOME")).filePath(QStringLiteral("MZR/mzr-shop/UserDefaults.cbor"));
}

} // namespace apptest
