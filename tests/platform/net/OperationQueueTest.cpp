/*
 * Drives OperationQueue with operations that finish only when the test says so, which makes the
 * start order, the concurrency limit, cancelling and dependencies visible step by step. Each
 * ManualOperation writes its start into a log, and drainEvents gives the queue the loop turns it
 * needs to react after an operation is added or completed. A check made before draining would
 * still see the state before.
 */
#include "TestSupport.h"

#include "foundation/MainQueue.h"
#include "net/OperationQueue.h"

#include <gtest/gtest.h>

using platform::net::Operation;
using platform::net::OperationQueue;

namespace {

// Finishes when told to, like an operation waiting for a backend answer.
class ManualOperation : public Operation {
public:
    // The log is borrowed and must outlive the operation.
    explicit ManualOperation(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    void start() override
    {
        // The queue calls start() for a cancelled operation too, and the operation must then
        // finish itself; otherwise it would never leave the queue.
        if (isCancelled()) {
            setExecuting(false);
            setFinished(true);
            return;
        }
        *m_log << "start " + m_name;
        setExecuting(true);
    }
    void complete()
    {
        // Executing ends before finished is set, and observers see the two changes in that order.
        setExecuting(false);
        setFinished(true);
    }

private:
    QStringList* m_log;
    QString m_name;
};

} // namespace

TEST(OperationQueue, StartsInOrderWithinTheConcurrencyLimit)
{
    QStringList log;
    OperationQueue queue(2);
    auto a = std::make_shared<ManualOperation>(&log, "a");
    auto b = std::make_shared<ManualOperation>(&log, "b");
    auto c = std::make_shared<ManualOperation>(&log, "c");
    for (const auto& operation : {a, b, c})
        queue.addOperation(operation);
    EXPECT_TRUE(log.isEmpty()) << "operations start on a later loop turn";
    testsupport::drainEvents();
    EXPECT_EQ(log, (QStringList{"start a", "start b"}));
    // With a limit of 2, c has to wait. Completing b frees a place although a, which started
    // earlier, is still running.
    b->complete();
    testsupport::drainEvents();
    EXPECT_EQ(log, (QStringList{"start a", "start b", "start c"}));
    a->complete();
    c->complete();
    testsupport::drainEvents();
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, CancelledBeforeStartFinishesWithoutWorking)
{
    QStringList log;
    OperationQueue queue(1);
    auto running = std::make_shared<ManualOperation>(&log, "running");
    auto waiting = std::make_shared<ManualOperation>(&log, "waiting");
    QStringList changes;
    // Connected before the operation is queued, so no change is missed.
    QObject::connect(waiting.get(), &Operation::willChangeValueForKey, [&](const QString& key) { changes << "will " + key; });
    QObject::connect(waiting.get(), &Operation::didChangeValueForKey, [&](const QString& key) { changes << "did " + key; });
    queue.addOperation(running);
    queue.addOperation(waiting);
    testsupport::drainEvents();
    // The waiting operation stays in the queue until running frees the only place. Then start()
    // takes its cancelled branch, which logs nothing but announces both keys; cancel() itself
    // announces neither.
    waiting->cancel();
    running->complete();
    testsupport::drainEvents();

    EXPECT_EQ(log, QStringList{"start running"});
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_FALSE(waiting->isExecuting());
    EXPECT_EQ(changes, (QStringList{"will isExecuting", "did isExecuting", "will isFinished", "did isFinished"}))
        << "every change is announced, also when the value stays";
}

TEST(OperationQueue, DependentOperationWaitsForItsDependencyEvenWhenCancelled)
{
    QStringList log;
    OperationQueue queue(2);
    // Holds one of the two dependencies, to show that a dependency may sit in another queue.
    OperationQueue other(1);
    auto first = std::make_shared<ManualOperation>(&log, "first");
    auto elsewhere = std::make_shared<ManualOperation>(&log, "elsewhere");
    auto dependent = std::make_shared<ManualOperation>(&log, "dependent");
    auto free = std::make_shared<ManualOperation>(&log, "free");
    dependent->addDependency(first);
    dependent->addDependency(elsewhere);
    std::vector<std::size_t> counts;
    QObject::connect(&queue, &OperationQueue::operationCountChanged, [&](std::size_t count) { counts.push_back(count); });
    queue.addOperation(first);
    queue.addOperation(dependent);
    queue.addOperation(free);
    other.addOperation(elsewhere);
    testsupport::drainEvents();
    EXPECT_EQ(log, (QStringList{"start first", "start free", "start elsewhere"}))
        << "a waiting operation that is not ready lets a later ready one pass";

    // Cancelling only marks a started operation; complete() is what finishes it and releases those
    // that depend on it.
    first->cancel();
    first->complete();
    testsupport::drainEvents();
    EXPECT_FALSE(dependent->isExecuting()) << "the dependency of another queue has not finished yet";
    elsewhere->complete();
    testsupport::drainEvents();
    EXPECT_TRUE(dependent->isExecuting()) << "a cancelled dependency counts as finished";

    dependent->complete();
    free->complete();
    testsupport::drainEvents();
    // Three additions give 1, 2, 3; then first, dependent and free leave one by one, giving 2, 1,
    // 0. The operation elsewhere counts in its own queue and does not show here.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 2, 1, 0}));
}
