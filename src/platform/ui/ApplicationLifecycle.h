#pragma once

#include <QObject>

#include <memory>

namespace platform::ui {

// The application delegate's lifecycle on a desktop: when the app becomes active, goes to
// the background, comes back and ends. A desktop window losing focus is not a trip to the
// background, so only a hidden or suspended application counts as one.
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    explicit ApplicationLifecycle(QObject* parent = nullptr);
    ~ApplicationLifecycle() override;

    static ApplicationLifecycle& shared();
    // Tests install their own instance; nullptr makes a fresh one on next use. Returns the
    // previous one.
    static std::shared_ptr<ApplicationLifecycle> setShared(std::shared_ptr<ApplicationLifecycle> lifecycle);

    // Called once, after the launch set-up: the first didBecomeActive() follows on the main
    // queue whatever state the windowing system reports (offscreen never reports Active),
    // then the application's state changes are followed.
    void start();
    bool isStarted() const { return m_phase != Phase::NotStarted; }
    // Between didBecomeActive() and the next willResignActive().
    bool isActive() const { return m_phase == Phase::Active; }
    // Between didEnterBackground() and the next willEnterForeground().
    bool isInBackground() const { return m_phase == Phase::Background; }

    // Runs a state change through the same mapping as one reported by Qt.
    void simulateApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void didBecomeActive();
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void willTerminate();

private:
    enum class Phase { NotStarted, Launching, Active, Inactive, Background };

    void applicationStateChanged(Qt::ApplicationState state);
    void finishLaunching();

    Phase m_phase = Phase::NotStarted;
    // A state reported before the first activation; applied right after it.
    Qt::ApplicationState m_stateDuringLaunch = Qt::ApplicationActive;
    bool m_terminated = false;
};

} // namespace platform::ui
