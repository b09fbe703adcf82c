#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace platform::net {

// A unit of work that a queue starts and that tells when it has finished. Subclasses
// implement start(); work that ends in a callback marks itself executing and later
// finished. Cancelling only raises the flag: the subclass decides what it stops.
class Operation : public QObject {
    Q_OBJECT
public:
    ~Operation() override = default;

    virtual void start() = 0;
    virtual bool isAsynchronous() const { return true; }

    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // A queue starts this operation only once every dependency has finished (a
    // cancelled one too, as cancelled operations finish); a dependency that is gone
    // counts as finished.
    void addDependency(const std::shared_ptr<Operation>& operation);
    bool isReady() const;
    const std::vector<std::weak_ptr<Operation>>& dependencies() const { return m_dependencies; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    // Around every change of "isExecuting" and "isFinished", also when the value stays.
    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);

protected:
    void setExecuting(bool executing);
    void setFinished(bool finished);

private:
    bool m_cancelled = false;
    std::vector<std::weak_ptr<Operation>> m_dependencies;
    bool m_executing = false;
    bool m_finished = false;
};

// Starts operations on the main thread, first in first out among those that are ready,
// at most `maxConcurrentOperationCount` at a time (0 or less: no limit), and lets each
// go once it has finished.
class OperationQueue : public QObject {
    Q_OBJECT
public:
    explicit OperationQueue(int maxConcurrentOperationCount = 0, QObject* parent = nullptr);

    void addOperation(std::shared_ptr<Operation> operation);
    void cancelAllOperations();
    int maxConcurrentOperationCount() const { return m_maxConcurrent; }
    void setMaxConcurrentOperationCount(int count);
    // Waiting and running operations.
    std::size_t operationCount() const { return m_waiting.size() + m_running.size(); }

Q_SIGNALS:
    void operationFinished();
    // After every change of operationCount(): an operation added or let go.
    void operationCountChanged(std::size_t count);

private:
    void startWaiting();
    void scheduleStart();

    int m_maxConcurrent = 0;
    bool m_startScheduled = false;
    std::deque<std::shared_ptr<Operation>> m_waiting;
    std::vector<std::shared_ptr<Operation>> m_running;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::net
