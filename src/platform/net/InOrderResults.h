#pragma once

#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThreadPool;

namespace platform::net {

// Work that leaves the main thread (reading a large answer) and whose results come back on
// the main queue in the order the work was handed over: a result that is ready early waits
// for every one handed over before it, so answers keep the order in which they came.
// Main thread only, but for the work itself, which runs on the executor and must be
// self-contained: its inputs copied in, its result a value, nothing of the main thread's
// touched. The work runs on the process's reader thread, one job after the other (the
// results are delivered in order anyway), whose heap stays mapped between reads. A result
// that comes after its queue went is dropped; the reader is waited for as the statics go,
// which the app skips at its end (a read left then has nobody to deliver to).
class InOrderResults : public QObject {
public:
    explicit InOrderResults(QObject* parent = nullptr);
    ~InOrderResults() override;

    // Runs a job somewhere else; the default hands it to the reader.
    using Executor = std::function<void(std::function<void()> job)>;

    // One per application object.
    static InOrderResults& shared();
    // Where the work runs; returns the previous executor. For tests.
    static Executor setExecutor(Executor executor);

    // `work` runs on the executor; `deliver` gets its result on the main thread in its turn.
    template <class Result>
    void submit(std::function<Result()> work, std::function<void(const Result&)> deliver)
    {
        auto result = std::make_shared<std::optional<Result>>();
        enqueue([work = std::move(work), result] { result->emplace(work()); },
                [deliver = std::move(deliver), result] { deliver(**result); });
    }
    // A result that needs no work: delivered at once when nothing waits ahead of it, else in
    // its turn.
    void submitReady(std::function<void()> deliver) { enqueue(nullptr, std::move(deliver)); }

    // The one thread the work runs on, started by its first job.
    static QThreadPool& reader();
    // Has the reader map the heap its work is going to fill, while nothing waits for it yet:
    // a read on a fresh thread took a page fault for every page its result filled (some 220
    // for the category tree). Once per process; after HeapReserve::prepare.
    static void prepareReader();

    // Results handed over and not yet delivered.
    std::size_t pendingCount() const { return m_entries.size(); }

private:
    struct Entry {
        std::shared_ptr<std::atomic<bool>> done;
        std::function<void()> deliver;
    };

    // What a finished job reaches the queue through, while it lives.
    struct Mailbox {
        std::mutex mutex;
        InOrderResults* owner = nullptr;
    };

    void enqueue(std::function<void()> work, std::function<void()> deliver);
    void drain();

    std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>();
    std::deque<Entry> m_entries;
};

} // namespace platform::net
