#pragma once

#include "foundation/FileSaveQueue.h"

#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace testsupport {

// The writer of a save queue for one test: records every write as "<path>=<content>",
// writes it to disk too when asked, and, when held, keeps the first write waiting until
// opened, so a test can act while a save is under way.
class SaveRecorder {
public:
    enum class Start { Open, Held };
    enum class Disk { Untouched, Written };
    explicit SaveRecorder(Start start = Start::Open, Disk disk = Disk::Untouched);

    platform::FileSaveQueue::Writer writer();
    void waitUntilStarted();
    void open();
    QStringList written();

private:
    Disk m_disk;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_open;
    QStringList m_written;
};

// Installs a queue with the given writer as the shared one, and puts the previous back.
// Made before the settings that are to use it.
class SharedSaveQueue {
public:
    explicit SharedSaveQueue(platform::FileSaveQueue::Writer writer);
    ~SharedSaveQueue();
    SharedSaveQueue(const SharedSaveQueue&) = delete;
    SharedSaveQueue& operator=(const SharedSaveQueue&) = delete;

    platform::FileSaveQueue& queue() const { return *m_queue; }

private:
    std::shared_ptr<platform::FileSaveQueue> m_queue;
    std::shared_ptr<platform::FileSaveQueue> m_previous;
};

} // namespace testsupport
