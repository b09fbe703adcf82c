/*
 * Waits for asynchronous work, swaps the shared settings, notification center and clock for a
 * test's own, and probes the process and its environment. runUntil() turns the event loop, and
 * runUntilMainQueueIdle() builds on it with a marker call and an event filter. TemporaryHome
 * installs its objects on construction and puts the former ones back on destruction, so several of
 * them must end in reverse order.
 */
#include "TestSupport.h"

#include "foundation/FileSaveQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>

#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // With a timeout of 0 no events are processed; the condition is merely asked.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace {

// Counts the queued calls the main thread delivers, to whichever of its objects.
class QueuedCallCounter : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread.
    QueuedCallCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCallCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    QueuedCallCounter(const QueuedCallCounter&) = delete;
    QueuedCallCounter& operator=(const QueuedCallCounter&) = delete;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++delivered;
        return false;
    }
    int delivered = 0;
};

} // namespace

bool runUntilMainQueueIdle(int timeoutMs)
{
    const QueuedCallCounter counter;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Shared: a marker left behind by a timeout may still run.
        auto turned = std::make_shared<bool>(false);
        // Taken before the marker is posted. Two calls queued ahead of it make the difference 3
        // and lead to another round; a round that delivers the marker alone makes it 1.
        const int before = counter.delivered;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [turned] { *turned = true; }, Qt::QueuedConnection);
        // All rounds share one deadline, so calls that keep queueing others cannot extend the
        // wait.
        if (!runUntil([&turned] { return *turned; }, int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
        if (counter.delivered - before == 1) // the marker's own
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

bool privateKeyringSession()
{
    return qEnvironmentVariable("MZR_TEST_KEYRING") == QLatin1String("private")
        && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

bool libraryLoaded(const char* name)
{
    // The walk over loaded objects stops at the first nonzero answer and returns it, so 0 means
    // that no path matched.
    return dl_iterate_phdr([](dl_phdr_info* info, size_t, void* wanted) {
        return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
    }, const_cast<char*>(name)) != 0;
}

void drainEvents()
{
    // Repeated so that events posted by earlier handlers get a turn too; it does not wait for
    // timers or other threads.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TemporaryHome::TemporaryHome(bool virtualClock)
{
    m_realTime.start();
    if (virtualClock) {
        m_clock = std::make_shared<platform::VirtualClock>();
        m_previousClock = platform::Clock::setCurrent(m_clock);
    }
    m_previousDefaults = platform::UserDefaults::setStandardUserDefaults(std::make_shared<platform::UserDefaults>(settingsFile()));
    m_previousCenter = platform::NotificationCenter::setDefaultCenter(std::make_shared<platform::NotificationCenter>());
}

bool TemporaryHome::jumpOverShortDelay(double longest)
{
    constexpr double kMostAheadOfRealTime = 10.0;
    // Having no virtual clock is treated like having nothing due: a negative value means no jump.
    const double due = m_clock ? m_clock->secondsUntilNextDue() : -1;
    // After 3 s of jumps and 1 s of real time the limit is 11 s: a call due in 8 s may still be
    // jumped to, one due in 8.5 s not. Advances made directly through clock() are not counted.
    if (due < 0 || due > longest || m_jumpedSeconds + due > double(m_realTime.elapsed()) / 1000 + kMostAheadOfRealTime)
        return false;
    m_clock->advance(due);
    m_jumpedSeconds += due;
    return true;
}

TemporaryHome::~TemporaryHome()
{
    // Nothing saved in the background lands in the next test, or in a home already gone.
    platform::FileSaveQueue::shared().waitForAll();
    platform::UserDefaults::setStandardUserDefaults(m_previousDefaults);
    platform::NotificationCenter::setDefaultCenter(m_previousCenter);
    if (m_clock)
        platform::Clock::setCurrent(m_previousClock);
}

QString TemporaryHome::settingsFile() const { return m_dir.filePath(QStringLiteral("UserDefaults.cbor")); }

platform::UserDefaults& TemporaryHome::defaults() const { return platform::UserDefaults::standardUserDefaults(); }

void TemporaryHome::relaunch()
{
    // The new object reads the file, so changes not yet written there would be lost to it.
    platform::UserDefaults::standardUserDefaults().synchronize();
    platform::UserDefaults::setStandardUserDefaults(std::make_shared<platform::UserDefaults>(settingsFile()));
}

NoPermissionOverrides::NoPermissionOverrides()
{
    // The pid stays 0, which means the calling thread. Version 3 spreads the capabilities over two
    // structs of 32 each, hence the arrays of two.
    m_header.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    // The permitted set keeps both capabilities, which lets the destructor raise them again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
}

NoPermissionOverrides::~NoPermissionOverrides()
{
    if (m_dropped)
        syscall(SYS_capset, &m_header, m_saved);
}

bool TemporaryHome::relaunchWithTheSettingsOutOfReach()
{
    platform::UserDefaults::standardUserDefaults().synchronize();
    if (!QFile::setPermissions(settingsFile(), QFile::WriteOwner))
        return false;
    NoPermissionOverrides unreadable;
    // Tries the file for real, as changed permissions alone do not prove it unreadable. The mode
    // stays as set until bringTheSettingsBackInReach().
    if (QFile(settingsFile()).open(QIODevice::ReadOnly))
        return false;
    // Has to run while `unreadable` lives; the overrides return when this function ends.
    relaunch();
    return true;
}

void TemporaryHome::bringTheSettingsBackInReach()
{
    QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
}

bool screenshot(QWidget* widget, const QString& path)
{
    // grab() renders the widget itself, so it need not be on screen.
    return widget && widget->grab().save(path, "PNG");
}

QString screenshotPath(const QString& fileName)
{
    const QString folder = qEnvironmentVariable("MZR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return QDir::temp().filePath(fileName);
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

} // namespace testsupport
