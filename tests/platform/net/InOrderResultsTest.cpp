/*
 * Checks that results worked out on other threads are delivered on the main thread in the order
 * they were submitted. HeldJobs replaces the executor, so a test picks when and in which order the
 * work runs, then turns the event loop to let deliveries happen. Most of the tests share
 * InOrderResults::shared(), so each has to leave it with nothing pending.
 */
#include "TestSupport.h"

#include "net/InOrderResults.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::net::InOrderResults;

namespace {

// Keeps the jobs until the test runs them, each on a thread of its own.
class HeldJobs {
public:
    HeldJobs()
    {
        // The executor captures this, so it must not outlive the object; the destructor puts the
        // previous one back.
        m_previous = InOrderResults::setExecutor([this](std::function<void()> job) { m_jobs.push_back(std::move(job)); });
    }
    ~HeldJobs() { InOrderResults::setExecutor(std::move(m_previous)); }

    std::size_t size() const { return m_jobs.size(); }
    // Moves the job out but keeps its slot, so the other indexes stay valid and each job may run
    // only once. After join() the work is done, while its delivery still needs the event loop.
    void runOnAnotherThread(std::size_t index)
    {
        std::thread worker(std::move(m_jobs.at(index)));
        worker.join();
    }

private:
    std::vector<std::function<void()>> m_jobs;
    InOrderResults::Executor m_previous;
};

} // namespace

TEST(InOrderResults, AResultWaitsForEveryOneHandedOverBeforeIt)
{
    HeldJobs jobs;
    auto& results = InOrderResults::shared();
    QStringList delivered;
    const auto deliverInto = [&delivered](const QString& value) { delivered << value; };
    results.submit<QString>([] { return QStringLiteral("a"); }, deliverInto);
    results.submitReady([&delivered] { delivered << "b (ready)"; });
    results.submit<QString>([] { return QStringLiteral("c"); }, deliverInto);
    // A ready result needs no work and so reaches no executor, yet it holds its place in the
    // queue: two jobs, three pending.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(results.pendingCount(), 3u);

    jobs.runOnAnotherThread(1);
    testsupport::drainEvents();
    EXPECT_TRUE(delivered.isEmpty()) << "c is ready, but a is not";

    jobs.runOnAnotherThread(0);
    ASSERT_TRUE(testsupport::runUntil([&] { return delivered.size() == 3; }));
    EXPECT_EQ(delivered, QStringList({"a", "b (ready)", "c"}));
    EXPECT_EQ(results.pendingCount(), 0u);

    results.submitReady([&delivered] { delivered << "d"; });
    EXPECT_EQ(delivered.last(), "d") << "with nothing ahead, a ready result is delivered within the call";
}

TEST(InOrderResults, TheWorkRunsOnAWorkerAndItsResultComesBackOnTheMainThread)
{
    QThread* worker = nullptr;
    QThread* deliveredOn = nullptr;
    InOrderResults::shared().submit<int>(
        [&worker] {
            worker = QThread::currentThread();
            return 42;
        },
        [&deliveredOn](const int& value) {
            EXPECT_EQ(value, 42);
            deliveredOn = QThread::currentThread();
        });
    ASSERT_TRUE(testsupport::runUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(InOrderResults, AResultThatComesAfterItsQueueWentIsDropped)
{
    HeldJobs jobs;
    auto* results = new InOrderResults;
    auto delivery = std::make_shared<int>(0);
    std::weak_ptr<int> watch = delivery;
    results->submit<int>([] { return 1; }, [delivery](const int&) { ++*delivery; });
    // Leaves the handler's copy as the only owner, so the weak pointer expires exactly when the
    // queue destroys the handler.
    delivery.reset();
    delete results;
    EXPECT_TRUE(watch.expired()) << "the delivery went with its queue";
    // The job outlived the queue in HeldJobs and must finish without touching it.
    jobs.runOnAnotherThread(0);
    testsupport::drainEvents();
}

// A delivery that waits in the event loop for a later result (as a modal form would) gets it.
TEST(InOrderResults, ADeliveryThatTurnsTheEventLoopLetsLaterResultsThrough)
{
    auto& results = InOrderResults::shared();
    bool laterDelivered = false;
    bool waited = false;
    // The inner wait runs while the outer delivery is still on the stack, so the queue must not
    // hold back later results until a handler returns.
    results.submit<int>([] { return 1; }, [&](const int&) {
        results.submit<int>([] { return 2; }, [&](const int&) { laterDelivered = true; });
        waited = testsupport::runUntil([&] { return laterDelivered; });
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return waited; }));
    EXPECT_TRUE(laterDelivered);
}
