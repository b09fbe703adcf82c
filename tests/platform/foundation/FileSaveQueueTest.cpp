/*
 * Checks a queue that writes files on a worker thread while the caller goes on. Saves to one path
 * collapse to the latest content while they wait, and completions arrive through the event loop,
 * so tests pump it before reading them. Tests about order use a SaveRecorder as the writer, held
 * shut until open is called, so that saves pile up in a known state; tests about files use the
 * queue's own writer in a temporary folder. A test that blocks in waitForFile while the recorder
 * is held needs a second thread to open it.
 */
#include "SaveRecorder.h"
#include "TestSupport.h"

#include "foundation/FileSaveQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>

using platform::FileSaveQueue;
using testsupport::SaveRecorder;

namespace {

// A file that cannot be opened gives (missing), so that it differs from an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(FileSaveQueue, SavesAreWrittenInOrderAndAFileStillWaitingOnlyWithItsLatestContent)
{
    SaveRecorder held(SaveRecorder::Start::Held);
    FileSaveQueue queue(held.writer());
    QStringList completed;
    const auto note = [&completed](const char* what) {
        return [&completed, what](const FileSaveQueue::Result& result) { completed << QString::fromLatin1(what) + (result.saved ? "" : " failed"); };
    };
    queue.save("a", "1", note("a1"));
    held.waitUntilStarted(); // "a" = 1 is being written: its next content waits behind
    queue.save("b", "1", note("b1"));
    queue.save("a", "2", note("a2"));
    queue.save("c", "1", note("c1"));
    queue.save("a", "3", note("a3"));
    queue.save("b", "2", note("b2"));
    held.open();
    queue.waitForAll();

    // While a=1 is being written the waiting list grows to b=1, a=2, c=1. Saving a=3 drops a=2 and
    // joins at the end, and b=2 does the same to b=1, which leaves c=1, a=3, b=2.
    EXPECT_EQ(held.written(), (QStringList{"a=1", "c=1", "a=3", "b=2"}));
    ASSERT_TRUE(testsupport::runUntil([&completed] { return completed.size() == 4; })) << completed.join(", ").toStdString();
    // Four completions are already in; draining gives a fifth, for replaced content, the chance to
    // show.
    testsupport::drainEvents();
    EXPECT_EQ(completed, (QStringList{"a1", "c1", "a3", "b2"})) << "on the queue's thread, in order; none for replaced content";
}

TEST(FileSaveQueue, WaitingForAFileEndsWhenItsLatestContentIsWritten)
{
    SaveRecorder held(SaveRecorder::Start::Held);
    FileSaveQueue queue(held.writer());
    queue.save("a", "1");
    queue.save("b", "1");
    // The main thread waits while the worker holds "a"; another thread lets it go.
    std::thread opener([&held] {
        held.waitUntilStarted();
        held.open();
    });
    const FileSaveQueue::Result result = queue.waitForFile("a");
    // Taken before the join, so it shows what was written by the time the wait ended.
    const QStringList writtenThen = held.written();
    opener.join();
    EXPECT_TRUE(result.saved);
    ASSERT_FALSE(writtenThen.isEmpty()) << "returned before the write";
    EXPECT_EQ(writtenThen.first(), "a=1");
    EXPECT_TRUE(queue.waitForFile("never saved").saved);
}

TEST(FileSaveQueue, EachFileIsReplacedWholeOrItsFailureAnswered)
{
    QTemporaryDir dir;
    // A folder of this name stands where the file should go, which makes the save fail.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("occupied.cbor")));
    {
        QFile file(dir.filePath("plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older and longer content");
    }
    struct Case {
        const char* what;
        QString path;
        bool saved;
    };
    const Case cases[] = {
        {"an existing file", dir.filePath("plain"), true},
        {"a file in folders still to be made", dir.filePath("new/deeper/file.plist"), true},
        {"a folder in the file's place", dir.filePath("occupied.cbor"), false},
        {"a file below a plain file", dir.filePath("plain/below"), false},
    };
    FileSaveQueue queue;
    for (const Case& c : cases) {
        std::optional<FileSaveQueue::Result> completed;
        queue.save(c.path, "content", [&completed](const FileSaveQueue::Result& result) { completed = result; });
        const FileSaveQueue::Result result = queue.waitForFile(c.path);
        EXPECT_EQ(result.saved, c.saved) << c.what;
        EXPECT_EQ(result.error.isEmpty(), c.saved) << c.what << ": " << result.error.toStdString();
        // The callback writes into this round's completed, so the round must not end before it has
        // run.
        ASSERT_TRUE(testsupport::runUntil([&completed] { return completed.has_value(); })) << c.what;
        EXPECT_EQ(completed->saved, c.saved) << c.what;
        if (c.saved) {
            EXPECT_EQ(contentOf(c.path), "content") << c.what;
        }
    }
    // Only files directly in the folder are listed, so new and occupied.cbor, being folders, do
    // not appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"}) << "no temporary file is left";
}

// The copy is a file of its own: damage written into the saved file's blocks stays there.
TEST(FileSaveQueue, OnlyASavedFileLeavesItsCopyWrittenBeforeTheWaitEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cbor");
    const QString copy = dir.filePath("settings.cbor.last-good");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("occupied.cbor")));
    FileSaveQueue queue;

    queue.saveWithCopy(path, "first", copy);
    EXPECT_TRUE(queue.waitForFile(path).saved);
    // Read with no further waiting: a finished wait for the file means that its copy is finished
    // too.
    EXPECT_EQ(contentOf(copy), "first");
    queue.saveWithCopy(path, "second", copy);
    EXPECT_TRUE(queue.waitForFile(path).saved);
    EXPECT_EQ(contentOf(copy), "second") << "the copy follows every save";

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // ReadWrite does not cut the file short, so this overwrites the first two bytes in place
        // and leaves XXcond; a copy sharing the file's blocks would change with it.
        file.write("XX");
    }
    EXPECT_EQ(contentOf(copy), "second") << "no link to the saved file";

    queue.saveWithCopy(dir.filePath("occupied.cbor"), "third", copy);
    EXPECT_FALSE(queue.waitForFile(dir.filePath("occupied.cbor")).saved);
    EXPECT_EQ(contentOf(copy), "second") << "a failed save leaves the copy of the last good one";
    EXPECT_FALSE(QFile::exists(copy + ".new"));
}

TEST(FileSaveQueue, ContentMadeOnTheWorkerIsMadeOnlyWhenItsTurnComes)
{
    SaveRecorder held(SaveRecorder::Start::Held);
    FileSaveQueue queue(held.writer());
    std::mutex mutex;
    QStringList made;
    std::optional<std::thread::id> madeOn;
    const auto maker = [&](const char* content) {
        // The outer call's parameter is gone by the time the worker runs this, so content is
        // captured by value.
        return [&, content] {
            const std::lock_guard lock(mutex);
            made << QString::fromLatin1(content);
            madeOn = std::this_thread::get_id();
            return QByteArray(content);
        };
    };
    queue.save("a", "1");
    held.waitUntilStarted();
    queue.save("b", maker("made b"));
    queue.save("b", "2"); // takes the made content's place before its turn
    queue.save("c", maker("made c"));
    std::thread opener([&held] { held.open(); });
    queue.waitForFile("c");
    const QStringList writtenThen = held.written();
    opener.join();

    EXPECT_EQ(writtenThen, (QStringList{"a=1", "b=2", "c=made c"})) << "made in its turn, before the wait for it ends";
    EXPECT_EQ(made, QStringList{"made c"}) << "replaced content is never made";
    ASSERT_TRUE(madeOn.has_value());
    EXPECT_NE(*madeOn, std::this_thread::get_id()) << "made on the worker";
}

TEST(FileSaveQueue, AQueueThatEndsWritesEverythingHandedOverFirst)
{
    QTemporaryDir dir;
    QHash<QString, QByteArray> latest;
    {
        // The inner scope ends the queue before the files are read, so its destructor is what has
        // to finish the writing.
        FileSaveQueue queue;
        for (int i = 0; i < 20; ++i) {
            const QString path = dir.filePath(QString::number(i % 7));
            latest.insert(path, QByteArray::number(i));
            queue.save(path, QByteArray::number(i));
        }
    }
    // With 20 saves over 7 names, names 0 to 5 end with 14 to 19 and name 6 ends with 13.
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        EXPECT_EQ(contentOf(it.key()), it.value()) << it.key().toStdString();
}

TEST(FileSaveQueue, AFileIsOneFileUnderEverySpellingOfItsPath)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.cbor");
    struct Case {
        const char* what;
        QString first;
    };
    // The folder sub is never made here, so its spelling has to be matched by the text of the path
    // and not by looking on the disk.
    const Case cases[] = {
        {"a doubled separator", dir.path() + "//settings.cbor"},
        {"a dot folder", dir.path() + "/./settings.cbor"},
        {"a folder entered and left", dir.filePath("sub/../settings.cbor")},
        {"a relative path", QDir::current().relativeFilePath(file)},
    };
    for (const Case& c : cases) {
        SaveRecorder held(SaveRecorder::Start::Held);
        FileSaveQueue queue(held.writer());
        queue.save("other", "0");
        held.waitUntilStarted(); // the file's saves wait behind this one
        queue.save(c.first, "1");
        queue.save(file, "2");
        std::thread opener([&held] { held.open(); });
        queue.waitForFile(c.first);
        const QStringList writtenThen = held.written();
        opener.join();
        // One entry, under the plain path: had the spellings counted as two files, the first would
        // have been written with 1 as well.
        EXPECT_EQ(writtenThen, (QStringList{"other=0", file + "=2"})) << c.what << ": written once, with the latest content, before the wait ends";
    }
}
