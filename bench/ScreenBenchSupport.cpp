#include "ScreenBenchSupport.h"

#include "BenchSupport.h"

#include "GVKTheme.h"

#include "foundation/UserDefaults.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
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
    // Under valgrind the local backend answers far slower: MZR_BENCH_WAIT_SECONDS lengthens the wait.
    static const qint64 limitMs = std::max(20, qEnvironmentVariableIntValue("MZR_BENCH_WAIT_SECONDS")) * qint64(1000);
    QElapsedTimer timer;
    timer.start();
    // processEvents with a time limit drops WaitForMoreEvents and so spins, and a spin is
    // processor time of the main thread that the benchmarks timing it would count as the
    // page's: wait for the next event instead, woken at least every 5 ms to check the limit.
    QTimer wake;
    wake.start(5);
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int liveCells(const platform::ui::CollectionView& collection)
{
    int count = 0;
    for (const platform::ui::View* view : collection.subviews()) {
        if (qobject_cast<const platform::ui::CollectionViewCell*>(view) && !view->isHidden())
            ++count;
    }
    return count;
}

} // namespace bench
