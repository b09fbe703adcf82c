/*
 * Checks how the web service turns the installed reachability monitor's status into its internet
 * and WiFi answers, and how the monitor treats a loopback backend. The monitor is shared by the
 * whole process, so each test puts the previous one back.
 */
#include "MZRWebService.h"

#include "net/Reachability.h"

#include <QNetworkInformation>

#include <gtest/gtest.h>

using platform::net::Reachability;

TEST(Reachability, WebServiceAnswersFromTheInstalledMonitor)
{
    struct Case {
        Reachability::Status status;
        bool internet;
        bool wifi;
    };
    // Unknown counts as offline, and mobile data counts as internet but not as WiFi.
    const QList<Case> cases{
        {Reachability::Status::Unknown, false, false},
        {Reachability::Status::NotReachable, false, false},
        {Reachability::Status::ReachableViaWWAN, true, false},
        {Reachability::Status::ReachableViaWiFi, true, true},
    };
    for (const Case& c : cases) {
        auto previous = Reachability::setShared(Reachability::fixed(c.status));
        EXPECT_EQ(MZRWebService::isInternetAvailable(), c.internet) << int(c.status);
        EXPECT_EQ(MZRWebService::isUsingWiFi(), c.wifi) << int(c.status);
        Reachability::setShared(previous);
    }
}

TEST(Reachability, ABackendOnThisMachineIsAlwaysReachable)
{
    // Whatever the machine's interfaces, the system monitor never reports "unknown" for
    // ever, and a loopback backend makes it reachable without a system back end.
    auto previous = Reachability::setShared(nullptr);
    Reachability& monitor = Reachability::shared();
    EXPECT_NE(monitor.status(), Reachability::Status::Unknown);
    monitor.setBackendIsLoopback(true);
    // With a system back end loaded the answer depends on the machine, so reachability is asserted
    // only without one.
    if (!QNetworkInformation::instance()) {
        EXPECT_TRUE(monitor.isReachable());
    }
    Reachability::setShared(previous);
}
