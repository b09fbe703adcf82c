/*
 * Gives a save queue a writer that notes writes under one mutex and can block until open() is
 * called. A test waits with waitUntilStarted(), acts, then opens. The writer captures the recorder
 * by pointer, so the recorder must outlive the queue.
 */
#include "SaveRecorder.h"

namespace testsupport {

SaveRecorder::SaveRecorder(Start start, Disk disk) : m_disk(disk), m_open(start == Start::Open) {}

platform::FileSaveQueue::Writer SaveRecorder::writer()
{
    return [this](const QString& path, const QByteArray& content) {
        std::unique_lock lock(m_mutex);
        m_started = true;
        m_changed.notify_all();
        // Waiting releases the mutex, so open() and written() can run meanwhile.
        m_changed.wait(lock, [this] { return m_open; });
        m_written << path + QLatin1Char('=') + QString::fromUtf8(content);
        // Still under the lock: written() shows an entry once its disk write has ended.
        return m_disk == Disk::Written ? platform::FileSaveQueue::writeWholeFile(path, content) : platform::FileSaveQueue::Result{};
    };
}

void SaveRecorder::waitUntilStarted()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
}

void SaveRecorder::open()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
}

QStringList SaveRecorder::written()
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

SharedSaveQueue::SharedSaveQueue(platform::FileSaveQueue::Writer writer)
    : m_queue(std::make_shared<platform::FileSaveQueue>(std::move(writer)))
    , m_previous(platform::FileSaveQueue::setShared(m_queue))
{
}

SharedSaveQueue::~SharedSaveQueue()
{
    m_queue->waitForAll();
    platform::FileSaveQueue::setShared(m_previous);
}

} // namespace testsupport
