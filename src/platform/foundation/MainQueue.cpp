#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

namespace platform {

namespace {

const QEvent::Type kAfterDrawingEvent = QEvent::Type(QEvent::registerEventType());

class AfterDrawingWork : public QEvent {
public:
    explicit AfterDrawingWork(std::function<void()> work) : QEvent(kAfterDrawingEvent), work(std::move(work)) {}
    std::function<void()> work;
};

class AfterDrawingReceiver : public QObject {
public:
    using QObject::QObject;
    bool event(QEvent* event) override
    {
        if (event->type() != kAfterDrawingEvent)
            return QObject::event(event);
        auto work = std::move(static_cast<AfterDrawingWork*>(event)->work);
        if (work)
            work();
        return true;
    }
};

} // namespace

void dispatchMainAsync(std::function<void()> work)
{
    // A worker (a picture's decoding, say) may finish while the application object ends:
    // it stops being the instance before it waits for the pool, and nothing would run the
    // work any more.
    QObject* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void dispatchMainAfterDrawing(std::function<void()> work)
{
    QObject* app = QCoreApplication::instance();
    Q_ASSERT(app);
    static QPointer<AfterDrawingReceiver> receiver;
    if (!receiver || receiver->parent() != app)
        receiver = new AfterDrawingReceiver(app);
    // Below the priority of the widgets' update requests, so a frame queued first is drawn first.
    QCoreApplication::postEvent(receiver, new AfterDrawingWork(std::move(work)), Qt::LowEventPriority - 1);
}

Clock::TimerId dispatchMainAfter(double seconds, std::function<void()> work)
{
    return Clock::current().schedule(seconds, std::move(work));
}

void cancelDispatch(Clock::TimerId id) { Clock::current().cancel(id); }

void Timer::start(double seconds, std::function<void()> work, bool repeats)
{
    stop();
    m_interval = seconds;
    m_repeats = repeats;
    m_work = std::move(work);
    arm();
}

void Timer::arm()
{
    std::weak_ptr<bool> alive = m_alive;
    m_id = Clock::current().schedule(m_interval, [this, alive]() {
        if (alive.expired())
            return;
        m_id = 0;
        auto work = m_work; // the work may restart or stop this timer
        if (m_repeats)
            arm();
        work();
    });
}

void Timer::stop()
{
    if (m_id != 0)
        Clock::current().cancel(m_id);
    m_id = 0;
}

} // namespace platform
