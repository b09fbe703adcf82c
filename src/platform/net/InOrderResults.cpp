#include "net/InOrderResults.h"

#include "foundation/HeapReserve.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <utility>

namespace platform::net {

namespace {

InOrderResults::Executor& executor()
{
    static InOrderResults::Executor current;
    return current;
}

// What the reader maps ahead: reading the category tree's 170 KB fills about 0.9 MB.
constexpr std::size_t kReaderHeap = 1024 << 10;

} // namespace

InOrderResults::InOrderResults(QObject* parent) : QObject(parent) { m_mailbox->owner = this; }

InOrderResults::~InOrderResults()
{
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->owner = nullptr;
}

InOrderResults& InOrderResults::shared()
{
    static QPointer<InOrderResults> instance;
    Q_ASSERT(QCoreApplication::instance());
    if (!instance || instance->parent() != QCoreApplication::instance())
        instance = new InOrderResults(QCoreApplication::instance());
    return *instance;
}

InOrderResults::Executor InOrderResults::setExecutor(Executor replacement)
{
    return std::exchange(executor(), std::move(replacement));
}

QThreadPool& InOrderResults::reader()
{
    struct OneThread : QThreadPool {
        OneThread() { setMaxThreadCount(1); }
    };
    static OneThread pool;
    return pool;
}

void InOrderResults::prepareReader()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] { reader().start([] { platform::HeapReserve::mapForThisThread(kReaderHeap); }); });
}

void InOrderResults::enqueue(std::function<void()> work, std::function<void()> deliver)
{
    Q_ASSERT(QThread::currentThread() == thread());
    auto done = std::make_shared<std::atomic<bool>>(!work);
    m_entries.push_back({done, std::move(deliver)});
    if (!work) {
        drain();
        return;
    }
    // The job holds the work and a flag, never the delivery: what it holds may go on the
    // worker's thread.
    auto job = [work = std::move(work), done, mailbox = m_mailbox]() mutable {
        work();
        work = nullptr;
        done->store(true, std::memory_order_release);
        // Posted while the queue cannot go; should it go before the event is handled, the
        // event goes with it.
        const std::lock_guard lock(mailbox->mutex);
        if (InOrderResults* owner = mailbox->owner)
            QMetaObject::invokeMethod(owner, [owner] { owner->drain(); }, Qt::QueuedConnection);
    };
    if (executor())
        executor()(std::move(job));
    else
        reader().start(std::move(job));
}

void InOrderResults::drain()
{
    // A delivery that turns the event loop (a modal wait) may deliver the ones after it from
    // there, as answers handled within their arrival would be.
    while (!m_entries.empty() && m_entries.front().done->load(std::memory_order_acquire)) {
        const std::function<void()> deliver = std::move(m_entries.front().deliver);
        m_entries.pop_front();
        deliver();
    }
}

} // namespace platform::net
