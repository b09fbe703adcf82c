#include "TestSupport.h"

#include "net/SingleInstanceChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

using platform::net::SingleInstanceChannel;

namespace {

// A running instance listening in a directory of its own, and what it received.
class SingleInstanceChannelTest : public ::testing::Test {
protected:
    SingleInstanceChannelTest() : serverName(directory.filePath(QStringLiteral("channel")))
    {
        QObject::connect(&channel, &SingleInstanceChannel::urlReceived, [this](const QString& url) { received << url; });
        QObject::connect(&channel, &SingleInstanceChannel::activationRequested, [this]() { ++activations; });
    }

    // The second start runs in another process; here another thread stands in for it
    // while this one runs the event loop of the running instance.
    bool sendFromSecondStart(const QStringList& urls)
    {
        auto sent = std::async(std::launch::async, [this, urls]() {
            return SingleInstanceChannel::sendToRunningInstance(serverName, urls, 10000);
        });
        testsupport::runUntil([&]() { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                              15000);
        return sent.get();
    }

    QTemporaryDir directory;
    QString serverName;
    SingleInstanceChannel channel;
    QStringList received;
    int activations = 0;
};

TEST_F(SingleInstanceChannelTest, HandsTheURLsOfASecondStartToTheRunningInstanceInOrder)
{
    ASSERT_TRUE(channel.listen(serverName));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(channel.fullServerName()).permissions() & others) << "only the same user may connect";
    // Exactly as written: case, spaces, escapes and non-ASCII letters.
    const QStringList urls{QStringLiteral("mzrshop://article/9783161484100"),
                           QStringLiteral("MZRShop://Article/1?action=show"),
                           QStringLiteral("mzrshop://search?term=Die Blechtrommel&x=%41"),
                           QStringLiteral("https://www.mzr-shop.example/b\u00fccher/#neu")};

    EXPECT_TRUE(sendFromSecondStart(urls));
    EXPECT_EQ(received, urls);
    EXPECT_EQ(activations, 1);

    EXPECT_TRUE(sendFromSecondStart({})) << "a start without URLs only brings the running one forward";
    EXPECT_EQ(received.size(), urls.size());
    EXPECT_EQ(activations, 2);
}

// Without a runtime directory the channel's socket lies in the shared temporary
// directory, where another user may listen first and answer as a running instance would.
// The URLs (a login's call-back among them) go to no other user's socket. Needs root, to
// listen as another user.
TEST_F(SingleInstanceChannelTest, NothingIsHandedToASocketOfAnotherUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(directory.path()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(serverName);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user's listener that answers whatever comes as a running instance does,
        // and reports through its status whether anything came.
        ::alarm(20);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0
            || ::chmod(path.constData(), 0777) != 0)
            ::_exit(4);
        (void)!::write(ready[1], "r", 1);
        const int peer = ::accept(listener, nullptr, nullptr);
        char buffer[256];
        const ssize_t got = peer >= 0 ? ::read(peer, buffer, sizeof buffer) : -1;
        if (peer >= 0)
            (void)!::write(peer, "OK\n", 3);
        ::_exit(got > 0 ? 1 : 0);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the other user's listener is up";
    ::close(ready[0]);

    EXPECT_FALSE(SingleInstanceChannel::sendToRunningInstance(serverName, {QStringLiteral("mzrshop://login?code=secret")}));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the other user's socket received the URL";
}

// A start claims the name before it reads anything: the first one listens; one that
// comes while it starts hands its URL over and ends.
TEST_F(SingleInstanceChannelTest, TheFirstStartListensAndALaterOneHandsOver)
{
    EXPECT_FALSE(channel.handOverOrListen(serverName, {QStringLiteral("mzrshop://article/1")}));
    EXPECT_TRUE(channel.isListening());
    EXPECT_TRUE(received.isEmpty());

    auto later = std::async(std::launch::async, [this]() {
        SingleInstanceChannel second;
        const bool handedOver = second.handOverOrListen(serverName, {QStringLiteral("mzrshop://cart")});
        return handedOver && !second.isListening();
    });
    testsupport::runUntil([&]() { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
    EXPECT_TRUE(later.get());
    EXPECT_EQ(received, QStringList{QStringLiteral("mzrshop://cart")});
}

// From the moment the running app begins to quit, its loop reads no message again: a
// start then finds nobody and goes on as the next app instead of handing its URLs away,
// but only once the one quitting has let go of its run lock, after its last writes.
TEST_F(SingleInstanceChannelTest, AStartWhileTheRunningAppQuitsGoesOnAsTheNextAppOnceItHasEnded)
{
    platform::net::SingleInstanceRunLock running;
    ASSERT_TRUE(channel.listen(serverName));
    ASSERT_TRUE(running.acquire(serverName, 0));
    QTimer::singleShot(0, qApp, []() { QCoreApplication::quit(); });
    QCoreApplication::exec();

    EXPECT_FALSE(channel.isListening());
    SingleInstanceChannel next;
    EXPECT_FALSE(next.handOverOrListen(serverName, {QStringLiteral("mzrshop://cart")}));
    EXPECT_TRUE(next.isListening());
    platform::net::SingleInstanceRunLock nextRunning;
    EXPECT_FALSE(nextRunning.acquire(serverName, 100)) << "the app before is still writing";
    running.release();
    EXPECT_TRUE(nextRunning.acquire(serverName, 100));
}

// A link too long for a message still ends the second start: the running app comes
// forward without it, rather than a second app starting beside it.
TEST_F(SingleInstanceChannelTest, ASecondStartWithALinkTooLongToHandOverBringsTheRunningOneForwardAndEnds)
{
    ASSERT_FALSE(channel.handOverOrListen(serverName, {QStringLiteral("mzrshop://article/1")}));
    const QString tooLong = QStringLiteral("mzrshop://article/1?action=show&x=") + QString(70 * 1024, u'a');
    auto later = std::async(std::launch::async, [this, tooLong]() {
        SingleInstanceChannel second;
        const bool handedOver = second.handOverOrListen(serverName, {tooLong});
        return handedOver && !second.isListening();
    });
    testsupport::runUntil([&]() { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
    EXPECT_TRUE(later.get());
    testsupport::runUntil([this]() { return activations > 0; }, 5000);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(received.isEmpty());
}

// A running instance whose main thread is busy past the second start's wait for an answer
// still gets the URL once, and the second start ends instead of running beside it.
TEST_F(SingleInstanceChannelTest, ASecondStartMeetingABusyInstanceHandsItsURLOverOnceAndEnds)
{
    for (const int stallMs : {1500, 2500}) {
        SCOPED_TRACE(stallMs);
        received.clear();
        activations = 0;
        ASSERT_TRUE(channel.listen(serverName));
        auto later = std::async(std::launch::async, [this]() {
            SingleInstanceChannel second;
            const bool handedOver = second.handOverOrListen(serverName, {QStringLiteral("mzrshop://cart")});
            return handedOver && !second.isListening();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
        testsupport::runUntil([&]() { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
        EXPECT_TRUE(later.get());
        testsupport::runUntil([this]() { return activations > 0; }, 5000);
        testsupport::drainEvents();
        EXPECT_EQ(received, QStringList{QStringLiteral("mzrshop://cart")});
        EXPECT_EQ(activations, 1);
        channel.close();
    }
}

TEST_F(SingleInstanceChannelTest, WithoutARunningInstanceSendingFailsAtOnce)
{
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(SingleInstanceChannel::sendToRunningInstance(serverName, {QStringLiteral("mzrshop://home")}, 60000));
    ASSERT_TRUE(channel.listen(serverName));
    channel.close();
    EXPECT_FALSE(SingleInstanceChannel::sendToRunningInstance(serverName, {QStringLiteral("mzrshop://home")}, 60000))
        << "nobody listens after the running instance closed";
    EXPECT_LT(elapsed.elapsed(), 30000) << "no wait for the time-out";
}

TEST_F(SingleInstanceChannelTest, ASecondInstanceNeverTakesOverALiveSocketButReplacesADeadOnesFile)
{
    ASSERT_TRUE(channel.listen(serverName));
    SingleInstanceChannel second;
    EXPECT_FALSE(second.listen(serverName));
    EXPECT_TRUE(sendFromSecondStart({QStringLiteral("mzrshop://home")})) << "the first instance still listens";
    channel.close();

    // An instance that died leaves its socket file behind, bound to nobody.
    const QString stalePath = directory.filePath(QStringLiteral("stale"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = stalePath.toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    serverName = stalePath;
    ASSERT_TRUE(channel.listen(serverName));
    received.clear();
    EXPECT_TRUE(sendFromSecondStart({QStringLiteral("mzrshop://cart")}));
    EXPECT_EQ(received, QStringList{QStringLiteral("mzrshop://cart")});
}

// Two starts at the same moment (two links opened at once): one listens, never both, or
// the second would take the first one's socket and both would write the settings.
TEST_F(SingleInstanceChannelTest, OfTwoStartsAtTheSameMomentOneListens)
{
    constexpr int kRounds = 30;
    int bothListened = 0;
    int noneListened = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString name = directory.filePath(QStringLiteral("race-%1").arg(round));
        std::atomic<int> go{0};
        std::atomic<int> done{0};
        bool listened[2] = {false, false};
        std::thread threads[2];
        for (int i = 0; i < 2; ++i) {
            threads[i] = std::thread([&, i]() {
                SingleInstanceChannel own;
                ++go;
                while (go.load() < 2) {
                }
                listened[i] = own.listen(name);
                ++done;
                // Both keep what they got until both have tried.
                while (done.load() < 2) {
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        if (listened[0] && listened[1])
            ++bothListened;
        if (!listened[0] && !listened[1])
            ++noneListened;
    }
    EXPECT_EQ(bothListened, 0) << "of " << kRounds;
    EXPECT_EQ(noneListened, 0) << "of " << kRounds;
}

TEST_F(SingleInstanceChannelTest, DropsWhatIsNotAWellFormedMessageOfAbsoluteURLs)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    QByteArray manyLines;
    while (manyLines.size() <= SingleInstanceChannel::kMaximumMessageSize)
        manyLines += "https://www.mzr-shop.example/a/long/path/to/an/article\n";
    const QList<Case> cases{
        {"lines that are no absolute URL",
         QByteArray("not a url\nrelative/path\nhttp://[::1\n\x01\x02\xff\nmzrshop://article/1\n\n"),
         {QStringLiteral("mzrshop://article/1")}},
        {"more than fits in a message", manyLines, {}},
        {"more than fits, even when closed properly", manyLines + "\n", {}},
        {"bytes after the end of the message", "mzrshop://article/1\n\nmzrshop://article/2\n\n", {}},
        {"a sender that leaves before the end", "mzrshop://article/1\n", {}},
    };
    ASSERT_TRUE(channel.listen(serverName));
    for (const Case& c : cases) {
        received.clear();
        QLocalSocket sender;
        sender.connectToServer(serverName);
        ASSERT_TRUE(sender.waitForConnected(5000)) << c.name;
        sender.write(c.bytes);
        testsupport::runUntil([&]() { return sender.bytesToWrite() == 0; });
        if (c.expected.isEmpty() && c.bytes.size() < SingleInstanceChannel::kMaximumMessageSize
            && !c.bytes.contains("\n\n"))
            sender.disconnectFromServer();
        EXPECT_TRUE(testsupport::runUntil([&]() { return sender.state() == QLocalSocket::UnconnectedState; }))
            << c.name;
        testsupport::drainEvents();
        EXPECT_EQ(received, c.expected) << c.name;
    }
    received.clear();
    EXPECT_TRUE(sendFromSecondStart({QStringLiteral("mzrshop://home")})) << "the channel still serves";
    EXPECT_EQ(received, QStringList{QStringLiteral("mzrshop://home")});
}

TEST_F(SingleInstanceChannelTest, CutsOffASenderThatNeverFinishes)
{
    testsupport::TemporaryHome home(/*virtualClock=*/true);
    ASSERT_TRUE(channel.listen(serverName));
    QLocalSocket sender;
    sender.connectToServer(serverName);
    ASSERT_TRUE(sender.waitForConnected(5000));
    sender.write("mzrshop://article/1\n");
    testsupport::runUntil([&]() { return sender.bytesToWrite() == 0; });
    testsupport::drainEvents();
    EXPECT_EQ(sender.state(), QLocalSocket::ConnectedState);

    home.clock().advance(60);
    EXPECT_TRUE(testsupport::runUntil([&]() { return sender.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(received.isEmpty());
}

TEST(SingleInstanceChannel, DefaultServerNameBelongsToOneUserAndOneProgram)
{
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString previousName = QCoreApplication::applicationName();
    QTemporaryDir runtime;

    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("mzr-shop"));
    const QString inRuntime = SingleInstanceChannel::defaultServerName();
    EXPECT_EQ(inRuntime, runtime.filePath(QStringLiteral("mzr-shop-%1.urls").arg(::getuid())));

    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceChannel::defaultServerName(), QStringLiteral("mzr-shop-%1.urls").arg(::getuid()));
    QCoreApplication::setApplicationName(QStringLiteral("other/program"));
    EXPECT_EQ(SingleInstanceChannel::defaultServerName(), QStringLiteral("other_program-%1.urls").arg(::getuid()));

    QCoreApplication::setApplicationName(previousName);
    if (previousRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

} // namespace
