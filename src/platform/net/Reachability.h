#pragma once

#include <QObject>

#include <memory>

namespace platform::net {

// Whether the network can be reached, and over what. Wired connections count as Wi-Fi
// (no metered link). On a machine without a reachability backend, a non-loopback
// interface that is up counts as reachable rather than answering "offline" for ever;
// the system monitor also answers so for its first second, before its plugins load.
class Reachability : public QObject {
    Q_OBJECT
public:
    enum class Status { Unknown, NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    static Reachability& shared();
    // For tests: installs a monitor (nullptr: a new system one on next use).
    static std::shared_ptr<Reachability> setShared(std::shared_ptr<Reachability> reachability);

    // A monitor that only reports what it is told (tests).
    static std::shared_ptr<Reachability> fixed(Status status);

    Status status() const { return m_status; }
    bool isReachable() const { return m_status == Status::ReachableViaWiFi || m_status == Status::ReachableViaWWAN; }
    bool isReachableViaWiFi() const { return m_status == Status::ReachableViaWiFi; }

    void setStatus(Status status);

    // Talking to a backend on this machine needs no network: without a system backend
    // the monitor then reports reachable.
    void setBackendIsLoopback(bool loopback);

Q_SIGNALS:
    void statusChanged(platform::net::Reachability::Status status);

protected:
    static constexpr double kSystemMonitorDelay = 1.0;

    Reachability() = default;
    void startMonitoring();

private:
    void loadSystemMonitor();
    Status evaluate() const;

    Status m_status = Status::Unknown;
    bool m_systemBackend = false;
    bool m_backendIsLoopback = false;
    bool m_monitoring = false;
};

} // namespace platform::net
