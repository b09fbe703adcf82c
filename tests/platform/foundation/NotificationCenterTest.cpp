/*
 * Posts notifications through a local center and checks who receives them, in what order, and how
 * removal acts before and during a delivery. Every test builds its own center and records calls in
 * captured locals; the addresses of plain variables serve as owners and senders, so only their
 * identity matters.
 */
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversInOrderToMatchingNameAndSender)
{
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    QStringList calls;
    center.addObserver(&calls, "Loaded", [&](const Notification& n) { calls << "first:" + n.userInfo.value("k").toString(); });
    // The last argument limits this observer to one sender, so the first post, which comes from
    // senderB, passes it by.
    center.addObserver(&calls, "Loaded", [&](const Notification&) { calls << "onlyA"; }, &senderA);
    center.addObserver(&calls, "Other", [&](const Notification&) { calls << "other"; });

    center.post("Loaded", &senderB, {{"k", "v"}});
    // This post carries no userInfo, so looking up k gives an empty string and the first observer
    // records a bare "first:".
    center.post("Loaded", &senderA);
    EXPECT_EQ(calls, (QStringList{"first:v", "first:", "onlyA"}));
}

TEST(NotificationCenter, ObserversAreRemovedOneByOneByNameOrAllAtOnce)
{
    NotificationCenter center;
    int owner = 0, otherOwner = 0, count = 0;
    const auto id = center.addObserver(&owner, "A", [&](const Notification&) { ++count; });
    center.addObserver(&owner, "A", [&](const Notification&) { ++count; });
    center.addObserver(&owner, "B", [&](const Notification&) { ++count; });
    center.addObserver(&otherOwner, "B", [&](const Notification&) { ++count; });

    center.removeObserver(id);
    center.post("A");
    EXPECT_EQ(count, 1);
    center.removeObserver(&owner, "A");
    center.post("A");
    EXPECT_EQ(count, 1);
    center.removeObserver(&owner);
    center.post("B");
    EXPECT_EQ(count, 2) << "only the other owner's observer is left";
    EXPECT_FALSE(center.hasObserver(&owner));
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAndAddedOneWaits)
{
    NotificationCenter center;
    int owner = 0;
    int laterCalls = 0, addedCalls = 0;
    // Declared ahead of the first observer because that lambda captures it by reference. It
    // receives its id after both are registered and before post() runs the lambda.
    NotificationCenter::ObserverId later = 0;
    center.addObserver(&owner, "N", [&](const Notification&) {
        center.removeObserver(later);
        center.addObserver(&owner, "N", [&](const Notification&) { ++addedCalls; });
    });
    later = center.addObserver(&owner, "N", [&](const Notification&) { ++laterCalls; });
    center.post("N");
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(addedCalls, 0) << "an observer added while posting waits for the next post";
}
