#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace platform {

// Whole-file saves written on one worker thread, one file at a time, in the order they
// were handed over, so the thread that hands them over never waits for the disk. A file
// handed over again while its earlier content still waits is written once, with the
// latest content, at the later place in the order: no save overtakes an earlier one.
//
// Whoever reads, replaces or removes such a file on its own first waits for it
// (waitForFile). The queue finishes every save handed over before it ends, and the shared
// one also before the application object ends.
class FileSaveQueue {
public:
    struct Result {
        bool saved = true;
        QString error;
    };
    // Writes one file; runs on the worker thread.
    using Writer = std::function<Result(const QString& path, const QByteArray& content)>;
    // Runs on the thread that made the queue, once the save is written; not at all when a
    // later save of the same file took its place first.
    using Completion = std::function<void(const Result&)>;

    // Without a writer, writeWholeFile and writeCopy with the permissions of each save.
    explicit FileSaveQueue(Writer writer = {});
    ~FileSaveQueue();
    FileSaveQueue(const FileSaveQueue&) = delete;
    FileSaveQueue& operator=(const FileSaveQueue&) = delete;

    static FileSaveQueue& shared();
    static std::shared_ptr<FileSaveQueue> sharedPointer();
    // For tests: installs the shared queue (nullptr: a new one on next use); returns the
    // previous.
    static std::shared_ptr<FileSaveQueue> setShared(std::shared_ptr<FileSaveQueue> queue);

    // A file is the same under every spelling of its path ("a//b", "a/./b", relative).
    // Given permissions are the file's exactly, whatever the umask, from before its first
    // byte; none leaves them to the umask (or to the file replaced).
    using Permissions = QFileDevice::Permissions;
    void save(const QString& path, QByteArray content, Completion completion = {}, Permissions permissions = {});
    // The same, with content that is costly to make: made on the worker just before it is
    // written, and not at all when later content takes its place first. `make` runs on
    // the worker, so it holds its own copies of what it reads.
    void save(const QString& path, std::function<QByteArray()> make, Completion completion = {});
    // The same, and once the file is saved, its content also replaces `copyPath` (with
    // writeCopy), before the completion runs and before a wait for `path` ends.
    void saveWithCopy(const QString& path, QByteArray content, const QString& copyPath, Completion completion = {},
                      Permissions permissions = {});
    // Blocks until nothing handed over for `path` is still to be written; answers how the
    // last write of the file went (saved when it was never written).
    Result waitForFile(const QString& path);
    void waitForAll();

    // Replaces the file whole (QSaveFile, synced before it takes the old one's place), so
    // a crash leaves the old or the new file; makes its directory when missing.
    static Result writeWholeFile(const QString& path, const QByteArray& content, Permissions permissions = {});
    // Replaces the file whole through "<path>.new" and a rename, without syncing: a spare
    // beside a synced file costs a write to the page cache, not a second wait for the
    // disk. A crash leaves the old copy or the new one; a power cut right after may leave
    // it empty, which its reader takes for damaged.
    static Result writeCopy(const QString& path, const QByteArray& content, Permissions permissions = {});

private:
    struct Job {
        QString file;
        QString path;
        QByteArray content;
        std::function<QByteArray()> make;
        Completion completion;
        QString copyPath;
        Permissions permissions;
    };

    static QString fileOf(const QString& path);
    void enqueue(Job job);
    void run();
    bool isPending(const QString& file) const;

    Writer m_writer;
    std::unique_ptr<QObject> m_completionTarget;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::deque<Job> m_pending;
    QString m_writing;
    bool m_busy = false;
    bool m_stopping = false;
    QHash<QString, Result> m_lastResults;
    std::thread m_thread;
};

} // namespace platform
