/*
 * Derives one reachability status and emits statusChanged only when it differs from the last. The
 * system monitor first judges by the machine's interfaces, then tries to load Qt's network
 * information backend after a delay and evaluates again on each of its change signals. A fixed
 * monitor never starts monitoring, so its status moves only through setStatus().
 */
#include "net/Reachability.h"

#include "foundation/SharedInstance.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>

namespace platform::net {

namespace {

bool anyInterfaceUp()
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // An enabled interface without a link is typically up but not running, so both flags are
        // needed; loopback is up even with no network.
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

class SystemReachability : public Reachability {
public:
    SystemReachability() { startMonitoring(); }
};

class FixedReachability : public Reachability {
public:
    explicit FixedReachability(Status status) { setStatus(status); }
};
} // namespace

Reachability& Reachability::shared()
{
    return SharedInstance<Reachability>::get(&makeShared<Reachability, SystemReachability>);
}

std::shared_ptr<Reachability> Reachability::setShared(std::shared_ptr<Reachability> reachability)
{
    return SharedInstance<Reachability>::replace(std::move(reachability));
}

std::shared_ptr<Reachability> Reachability::fixed(Status status) { return std::make_shared<FixedReachability>(status); }

void Reachability::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

void Reachability::setBackendIsLoopback(bool loopback)
{
    m_backendIsLoopback = loopback;
    // A fixed monitor must keep the status it was told, so the flag leads to a new evaluation only
    // while monitoring.
    if (m_monitoring)
        setStatus(evaluate());
}

// Sets a first status before returning, from the interfaces, as no backend is loaded yet. The
// timer is bound to this object, so a monitor destroyed within the delay is not called.
void Reachability::startMonitoring()
{
    m_monitoring = true;
    setStatus(evaluate());
    // Loading the system's network plugins takes about as long as the app's whole
    // backend set-up; the start does not wait for it, the interfaces answer meanwhile.
    // Real time, not the app's clock: a test's virtual time says nothing about when the
    // machine is done starting.
    QTimer::singleShot(std::chrono::milliseconds(qint64(kSystemMonitorDelay * 1000)), this,
                       [this] { loadSystemMonitor(); });
}

void Reachability::loadSystemMonitor()
{
    m_systemBackend = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (m_systemBackend) {
        auto* info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { setStatus(evaluate()); });
        connect(info, &QNetworkInformation::isMeteredChanged, this, [this] { setStatus(evaluate()); });
    }
    // The signals tell only of later changes, so the backend's present state is read once here; if
    // loading failed, this looks at the interfaces again.
    setStatus(evaluate());
}

Reachability::Status Reachability::evaluate() const
{
    if (!m_systemBackend)
        return m_backendIsLoopback || anyInterfaceUp() ? Status::ReachableViaWiFi : Status::NotReachable;
    auto* info = QNetworkInformation::instance();
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
        // Metering alone separates the two reachable states: Online and metered gives
        // ReachableViaWWAN, Online and unmetered gives ReachableViaWiFi.
        return info->isMetered() ? Status::ReachableViaWWAN : Status::ReachableViaWiFi;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Disconnected:
        return Status::NotReachable;
    // The backend has no verdict, so the interfaces and the loopback flag decide, as they do
    // without a backend.
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return m_backendIsLoopback || anyInterfaceUp() ? Status::ReachableViaWiFi : Status::NotReachable;
}

} // namespace platform::net
