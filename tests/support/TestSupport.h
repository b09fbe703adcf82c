#pragma once

#include "foundation/Clock.h"
#include "foundation/Device.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <linux/capability.h>
#include <memory>

class QWidget;

namespace platform {
class UserDefaults;
class NotificationCenter;
}

namespace testsupport {

// Spins the event loop until `condition` holds or `timeoutMs` passes; returns the condition.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Lets every already queued event run.
void drainEvents();
// Runs the main thread's queued calls until one of its turns finds none queued before it:
// the calls queued by queued calls (a change applied a turn later, and what that queues)
// have run too. False when the queue is not idle within `timeoutMs`.
bool runUntilMainQueueIdle(int timeoutMs = 5000);

// A fresh home for one test: an empty settings file in a temporary directory, a new
// notification center and, when asked, a virtual clock. Everything is put back after.
// While it lives, files of mode 000 cannot be opened by this thread, also when it runs as
// root: root's overrides of file permissions are left out of the thread's effective set.
class NoPermissionOverrides {
public:
    NoPermissionOverrides();
    ~NoPermissionOverrides();
    NoPermissionOverrides(const NoPermissionOverrides&) = delete;
    NoPermissionOverrides& operator=(const NoPermissionOverrides&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

class TemporaryHome {
public:
    explicit TemporaryHome(bool virtualClock = false);
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString settingsFile() const;
    platform::UserDefaults& defaults() const;
    // Only with a virtual clock.
    platform::VirtualClock& clock() const { return *m_clock; }
    // Moves the virtual clock on to its next due call when that is at most `longest` seconds
    // away, so loops need no real waits for short delays; false when it did not move. The
    // clock keeps at most ten seconds ahead of real time: a repeating short timer (a
    // spinner) jumped over again and again would otherwise bring a slow request's time-out
    // due on a busy machine.
    bool jumpOverShortDelay(double longest);
    // Reopens the settings from their file, as a new launch would.
    void relaunch();
    // Relaunches with the settings file there but out of reach (its mode 000, also for root):
    // the start goes without its values. False when this machine still lets it be read.
    [[nodiscard]] bool relaunchWithTheSettingsOutOfReach();
    // Gives the settings file its mode back, so that the next relaunch reads it.
    void bringTheSettingsBackInReach();

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::VirtualClock> m_clock;
    QElapsedTimer m_realTime;
    double m_jumpedSeconds = 0;
    std::shared_ptr<platform::UserDefaults> m_previousDefaults;
    std::shared_ptr<platform::NotificationCenter> m_previousCenter;
    std::shared_ptr<platform::Clock> m_previousClock;
};

// Whether the test command's own keyring session runs: only then do tests use the desktop's
// secret service, so a test run by hand never writes to the user's keyring.
bool privateKeyringSession();

// Whether a library whose path contains `name` is mapped into this process.
bool libraryLoaded(const char* name);

// Writes a PNG of the widget; false when it cannot be written.
bool screenshot(QWidget* widget, const QString& path);
// Where a test puts its PNG for a look: the folder MZR_SCREENSHOT_DIR names (made when
// missing), else the temporary folder.
QString screenshotPath(const QString& fileName);

// Sets the device kind for one test and puts the previous one back, also when an
// assertion ends the test early.
class IdiomScope {
public:
    explicit IdiomScope(platform::Device::Idiom idiom) : m_previous(platform::Device::idiom())
    {
        platform::Device::setIdiom(idiom);
    }
    ~IdiomScope() { platform::Device::setIdiom(m_previous); }
    IdiomScope(const IdiomScope&) = delete;
    IdiomScope& operator=(const IdiomScope&) = delete;

private:
    platform::Device::Idiom m_previous;
};

// Sets the screen scale for one test, in the same way.
class ScaleScope {
public:
    explicit ScaleScope(double scale) : m_previous(platform::Device::scale()) { platform::Device::setScale(scale); }
    ~ScaleScope() { platform::Device::setScale(m_previous); }
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;

private:
    double m_previous;
};

// Counts the shows and hides of the widgets it filters, whether or not their window is on
// screen: a widget hidden and shown again counts two.
class VisibilityToggles : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent ? 1 : 0;
        return false;
    }
};

} // namespace testsupport
