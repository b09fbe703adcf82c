#include "foundation/FileSaveQueue.h"

#include "foundation/SharedInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QSaveFile>

#include <cstdio>

#include <algorithm>

namespace platform {

namespace {

void finishSharedSaves()
{
    if (const auto queue = SharedInstance<FileSaveQueue>::current())
        queue->waitForAll();
}

std::shared_ptr<FileSaveQueue> makeSharedQueue()
{
    // Saves handed over before the application object ends reach the disk before it
    // ends: its home may be gone after (a test's temporary one).
    static const bool finishedAtExit = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(finishSharedSaves);
        return true;
    }();
    Q_UNUSED(finishedAtExit);
    return std::make_shared<FileSaveQueue>();
}

} // namespace

FileSaveQueue::FileSaveQueue(Writer writer) : m_writer(std::move(writer)), m_completionTarget(std::make_unique<QObject>()) {}

FileSaveQueue::~FileSaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

FileSaveQueue& FileSaveQueue::shared() { return SharedInstance<FileSaveQueue>::get(makeSharedQueue); }

std::shared_ptr<FileSaveQueue> FileSaveQueue::sharedPointer()
{
    shared();
    return SharedInstance<FileSaveQueue>::current();
}

std::shared_ptr<FileSaveQueue> FileSaveQueue::setShared(std::shared_ptr<FileSaveQueue> queue)
{
    return SharedInstance<FileSaveQueue>::replace(std::move(queue));
}

QString FileSaveQueue::fileOf(const QString& path)
{
    // Absolute and clean: callers that build the same path in two ways still meet.
    return QFileInfo(path).absoluteFilePath();
}

void FileSaveQueue::save(const QString& path, QByteArray content, Completion completion, Permissions permissions)
{
    enqueue({fileOf(path), path, std::move(content), {}, std::move(completion), {}, permissions});
}

void FileSaveQueue::save(const QString& path, std::function<QByteArray()> make, Completion completion)
{
    enqueue({fileOf(path), path, {}, std::move(make), std::move(completion)});
}

void FileSaveQueue::saveWithCopy(const QString& path, QByteArray content, const QString& copyPath, Completion completion,
                                 Permissions permissions)
{
    enqueue({fileOf(path), path, std::move(content), {}, std::move(completion), copyPath, permissions});
}

void FileSaveQueue::enqueue(Job added)
{
    {
        std::lock_guard lock(m_mutex);
        // The content waiting for this file is out of date: only the latest is written,
        // behind everything handed over before it.
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [&added](const Job& job) { return job.file == added.file; }),
                        m_pending.end());
        m_pending.push_back(std::move(added));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

bool FileSaveQueue::isPending(const QString& file) const
{
    return (m_busy && m_writing == file)
        || std::any_of(m_pending.cbegin(), m_pending.cend(), [&file](const Job& job) { return job.file == file; });
}

FileSaveQueue::Result FileSaveQueue::waitForFile(const QString& path)
{
    const QString file = fileOf(path);
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [this, &file] { return !isPending(file); });
    return m_lastResults.value(file);
}

void FileSaveQueue::waitForAll()
{
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [this] { return m_pending.empty() && !m_busy; });
}

void FileSaveQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        // Stopping still writes what was handed over.
        if (m_pending.empty())
            return;
        Job job = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = job.file;
        m_busy = true;
        lock.unlock();

        if (job.make)
            job.content = job.make();
        const Result result =
            m_writer ? m_writer(job.path, job.content) : writeWholeFile(job.path, job.content, job.permissions);
        if (result.saved && !job.copyPath.isEmpty())
            writeCopy(job.copyPath, job.content, job.permissions);
        if (job.completion)
            QMetaObject::invokeMethod(
                m_completionTarget.get(), [completion = std::move(job.completion), result] { completion(result); },
                Qt::QueuedConnection);

        lock.lock();
        m_lastResults.insert(job.file, result);
        m_busy = false;
        m_written.notify_all();
    }
}

FileSaveQueue::Result FileSaveQueue::writeWholeFile(const QString& path, const QByteArray& content, Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The temporary file takes the old file's permissions or the umask's; set before a
    // byte is in it, they are the new file's.
    if (file.open(QIODevice::WriteOnly) && (!permissions || file.setPermissions(permissions))
        && file.write(content) == content.size() && file.commit())
        return {};
    return {false, file.errorString()};
}

FileSaveQueue::Result FileSaveQueue::writeCopy(const QString& path, const QByteArray& content, Permissions permissions)
{
    const QString written = path + QStringLiteral(".new");
    QFile file(written);
    // Made anew, so that only the permissions asked for (less the umask's) ever apply.
    if (permissions)
        QFile::remove(written);
    const bool opened = permissions ? file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)
                                    : file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened || (permissions && !file.setPermissions(permissions)) || file.write(content) != content.size()
        || !file.flush()) {
        const Result failed{false, file.errorString()};
        file.close();
        QFile::remove(written);
        return failed;
    }
    file.close();
    // Unlike QFile::rename, this replaces an existing copy in one step.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(written);
        return {false, QStringLiteral("cannot replace %1").arg(path)};
    }
    return {};
}

} // namespace platform
