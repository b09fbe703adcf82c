// The main of every test program: a QApplication on the offscreen platform, in a home of
// its own so no test reads or writes the developer's files.
#include "MZRConfiguration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    qputenv("HOME", home.path().toUtf8());

    // The local backend listens on this machine, which only developer builds of the app
    // trust; the tests reach it in every build type.
    MZRConfiguration::setLoopbackTrustedForTesting(true);

    ::testing::InitGoogleTest(&argc, argv);
    // The browser engine of the web screens shares its contexts; asked before the app is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MZR"));
    QCoreApplication::setApplicationName(QStringLiteral("mzr-shop-tests"));
    QStandardPaths::setTestModeEnabled(true);
    const int result = RUN_ALL_TESTS();
    // The app's event loop deletes what was handed to deleteLater before it returns; no test
    // runs that loop to its end, so the objects a test's screens let go of are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
