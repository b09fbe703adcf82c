#include "TestSupport.h"

#include "foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>

namespace {

// Queues a call that queues the next one, `length` calls in all; odd ones go to `other`
// rather than to the application, as a queued signal to some object would.
void queueChain(int length, QObject* other, const std::shared_ptr<int>& ran)
{
    if (length == 0)
        return;
    auto next = [length, other, ran] {
        ++*ran;
        queueChain(length - 1, other, ran);
    };
    if (length % 2)
        QMetaObject::invokeMethod(other, next, Qt::QueuedConnection);
    else
        platform::dispatchMainAsync(next);
}

} // namespace

TEST(MainQueueIdle, WaitsForTheCallsThatQueuedCallsQueue)
{
    for (const int length : {0, 1, 2, 3, 40}) {
        QObject other;
        auto ran = std::make_shared<int>(0);
        queueChain(length, &other, ran);
        EXPECT_TRUE(testsupport::runUntilMainQueueIdle()) << length;
        EXPECT_EQ(*ran, length) << "calls of the chain run before idle";
    }
}

TEST(MainQueueIdle, AQueueThatNeverEmptiesIsNotIdle)
{
    auto stop = std::make_shared<bool>(false);
    std::function<void()> requeue = [stop, &requeue] {
        if (!*stop)
            platform::dispatchMainAsync(requeue);
    };
    platform::dispatchMainAsync(requeue);
    EXPECT_FALSE(testsupport::runUntilMainQueueIdle(200));
    *stop = true;
    EXPECT_TRUE(testsupport::runUntilMainQueueIdle());
}
