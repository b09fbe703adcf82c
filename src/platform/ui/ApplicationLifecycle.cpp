/*
 * Turns Qt's application states into a small phase machine that emits lifecycle signals. start()
 * sets the phase to Launching, connects to Qt and queues finishLaunching(), which makes the first
 * activation on the main queue. From then on applicationStateChanged() compares each reported
 * state with the current phase and emits just the signals that step calls for. Quitting sets
 * m_terminated, after which state changes are ignored.
 */
#include "ui/ApplicationLifecycle.h"

#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"

#include <QGuiApplication>
#include <QPointer>

namespace platform::ui {

ApplicationLifecycle::ApplicationLifecycle(QObject* parent) : QObject(parent) {}

ApplicationLifecycle::~ApplicationLifecycle() = default;

ApplicationLifecycle& ApplicationLifecycle::shared()
{
    return SharedInstance<ApplicationLifecycle>::get(&makeShared<ApplicationLifecycle>);
}

std::shared_ptr<ApplicationLifecycle> ApplicationLifecycle::setShared(std::shared_ptr<ApplicationLifecycle> lifecycle)
{
    return SharedInstance<ApplicationLifecycle>::replace(std::move(lifecycle));
}

void ApplicationLifecycle::start()
{
    Q_ASSERT(!isStarted());
    // The assertion catches a second call in debug builds; in release builds this return keeps the
    // signals from being connected twice.
    if (isStarted())
        return;
    m_phase = Phase::Launching;
    // Under a plain QCoreApplication no states are reported; the first activation and the quit
    // signal still come.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &ApplicationLifecycle::applicationStateChanged);
    }
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() {
            if (m_terminated)
                return;
            m_terminated = true;
            Q_EMIT willTerminate();
        });
    }
    // The queued call can outlive this object, for instance when setShared() replaces it; the
    // guarded pointer then reads null and nothing runs.
    QPointer<ApplicationLifecycle> self(this);
    dispatchMainAsync([self]() {
        if (self)
            self->finishLaunching();
    });
}

void ApplicationLifecycle::simulateApplicationState(Qt::ApplicationState state) { applicationStateChanged(state); }

void ApplicationLifecycle::finishLaunching()
{
    if (m_phase != Phase::Launching)
        return;
    // The phase changes before the signal, so slots already see isActive() as true.
    m_phase = Phase::Active;
    Q_EMIT didBecomeActive();
    // A launch that was hidden straight away goes to the background now; an unfocused
    // window at launch is still the first activation.
    if (m_stateDuringLaunch == Qt::ApplicationHidden || m_stateDuringLaunch == Qt::ApplicationSuspended)
        applicationStateChanged(m_stateDuringLaunch);
}

void ApplicationLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_terminated)
        return;
    switch (m_phase) {
    case Phase::NotStarted:
        return;
    case Phase::Launching:
        // Only what is left at the first activation matters.
        m_stateDuringLaunch = state;
        return;
    default:
        break;
    }

    switch (state) {
    case Qt::ApplicationActive:
        // Hidden then Active gives willEnterForeground() and didBecomeActive(); Inactive then
        // Active gives no signal.
        if (m_phase == Phase::Background) {
            m_phase = Phase::Active;
            Q_EMIT willEnterForeground();
            Q_EMIT didBecomeActive();
        } else {
            // Back from a focus change: still the same activation.
            m_phase = Phase::Active;
        }
        return;
    case Qt::ApplicationInactive:
        if (m_phase == Phase::Active) {
            m_phase = Phase::Inactive;
            Q_EMIT willResignActive();
        }
        // From the background, an unfocused window does not bring the app back yet.
        return;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        if (m_phase == Phase::Background)
            return;
        // From Inactive the resign signal has already gone out, so the path Active, Inactive,
        // Hidden emits it once.
        if (m_phase == Phase::Active)
            Q_EMIT willResignActive();
        m_phase = Phase::Background;
        Q_EMIT didEnterBackground();
        return;
    }
}

} // namespace platform::ui
