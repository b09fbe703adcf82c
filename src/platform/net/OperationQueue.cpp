/*
 * Keeps operations in a waiting list and moves them to a running list as the limit and their
 * dependencies allow. Adding an operation, changing the limit or a finish notice requests a start
 * pass, which runs later on the main queue. An operation reports its end through
 * setFinished(true); the queue hears the signal, drops it, announces the new count and requests
 * another pass.
 */
#include "net/OperationQueue.h"

#include "foundation/MainQueue.h"

#include <algorithm>

namespace platform::net {

namespace {
const QString kExecutingKey = QStringLiteral("isExecuting");
const QString kFinishedKey = QStringLiteral("isFinished");
} // namespace

void Operation::cancel() { m_cancelled = true; }

void Operation::addDependency(const std::shared_ptr<Operation>& operation)
{
    if (operation && operation.get() != this)
        m_dependencies.push_back(operation);
}

bool Operation::isReady() const
{
    return std::all_of(m_dependencies.begin(), m_dependencies.end(), [](const std::weak_ptr<Operation>& dependency) {
        const auto held = dependency.lock();
        return !held || held->isFinished();
    });
}

void Operation::setExecuting(bool executing)
{
    Q_EMIT willChangeValueForKey(kExecutingKey);
    m_executing = executing;
    Q_EMIT didChangeValueForKey(kExecutingKey);
}

// The flag is stored before didChangeValueForKey goes out, because the queue's handler reads
// isFinished() inside that signal and ignores the notice while it is false.
void Operation::setFinished(bool finished)
{
    Q_EMIT willChangeValueForKey(kFinishedKey);
    m_finished = finished;
    Q_EMIT didChangeValueForKey(kFinishedKey);
}

OperationQueue::OperationQueue(int maxConcurrentOperationCount, QObject* parent)
    : QObject(parent), m_maxConcurrent(maxConcurrentOperationCount)
{
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    // A lowered limit stops nothing that runs already; new starts wait until the running count
    // falls below it.
    m_maxConcurrent = count;
    scheduleStart();
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation)
{
    if (!operation || operation->isFinished())
        return;
    Operation* raw = operation.get();
    connect(raw, &Operation::didChangeValueForKey, this, [this, raw](const QString& key) {
        if (key != kFinishedKey || !raw->isFinished())
            return;
        auto found = std::find_if(m_running.begin(), m_running.end(), [raw](const auto& o) { return o.get() == raw; });
        if (found == m_running.end())
            return;
        // Let go of it on the next turn: its own code may still be on the stack.
        auto finished = *found;
        m_running.erase(found);
        // This also cuts connections that dependents in this queue made to the operation, so the
        // scheduleStart() below is what wakes them.
        disconnect(raw, nullptr, this, nullptr);
        dispatchMainAsync([finished]() {});
        Q_EMIT operationFinished();
        Q_EMIT operationCountChanged(operationCount());
        scheduleStart();
    });
    // A dependency run by another queue (or by none) tells this queue when it ends.
    for (const auto& dependency : operation->dependencies()) {
        if (const auto held = dependency.lock())
            connect(held.get(), &Operation::didChangeValueForKey, this, [this](const QString& key) {
                if (key == kFinishedKey)
                    scheduleStart();
            });
    }
    m_waiting.push_back(std::move(operation));
    Q_EMIT operationCountChanged(operationCount());
    scheduleStart();
}

void OperationQueue::cancelAllOperations()
{
    for (const auto& operation : m_waiting)
        operation->cancel();
    for (const auto& operation : m_running)
        operation->cancel();
}

void OperationQueue::scheduleStart()
{
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    // The queue may be destroyed before the pass runs; its m_alive then expires and the closure
    // leaves the dangling this alone.
    std::weak_ptr<bool> alive = m_alive;
    dispatchMainAsync([this, alive]() {
        if (alive.expired())
            return;
        // Cleared before the pass, so an operation that finishes inside start() can request a
        // further one.
        m_startScheduled = false;
        startWaiting();
    });
}

void OperationQueue::startWaiting()
{
    while (m_maxConcurrent <= 0 || int(m_running.size()) < m_maxConcurrent) {
        // A blocked operation does not hold up those behind it: with limit 2 and A, B (needs A), C
        // waiting, A and C start while B stays.
        const auto ready = std::find_if(m_waiting.begin(), m_waiting.end(), [](const auto& o) { return o->isReady(); });
        if (ready == m_waiting.end())
            return;
        auto operation = *ready;
        m_waiting.erase(ready);
        // Listed as running before start(), since an operation that finishes at once must be found
        // there by the finish handler.
        m_running.push_back(operation);
        operation->start();
    }
}

} // namespace platform::net
