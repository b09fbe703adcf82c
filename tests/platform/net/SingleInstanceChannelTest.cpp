#include "TestSupport.h"

#include "net/SingleInstanceChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <cstring>
#include <future>

#include <gtest/gtest.h>
#include <sys/socket.h>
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
