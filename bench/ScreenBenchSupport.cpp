#include "ScreenBenchSupport.h"

#include "BenchSupport.h"

#include "GVKTheme.h"

#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>

namespace bench {

int runScreenProgram(int argc, char** argv, const std::function<int()>& program)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTemporaryDir home;
    platform::UserDefaults::setStandardUserDefaults(
        std::make_shared<platform::UserDefaults>(home.filePath(QStringLiteral("UserDefaults.cbor"))));
    GVKTheme::setSharedInstance(std::make_shared<GVKTheme>(QStringLiteral(":/MZR-Theme.plist")));
    const int status = program();
    GVKTheme::setSharedInstance(nullptr);
    platform::UserDefaults::setStandardUserDefaults(nullptr);
    return status;
}

int runScreenBenchmarks(int argc, char** argv)
{
    return runScreenProgram(argc, argv, [argc, argv] { return runBenchmarks(argc, argv); });
}

bool runUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

} // namespace bench
