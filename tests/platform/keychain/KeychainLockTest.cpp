// A keyring that would open only at its password prompt is told at once, without a prompt:
// the system store asks a secret service of the test's own, on a bus of the test's own.
#include "TestSupport.h"

#include "keychain/Keychain.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The default collection, locked or not.
class FakeCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Collection")
    Q_PROPERTY(bool Locked READ isLocked)

public:
    // Read over the bus as the property Locked. The test sets it for each case, and Unlock clears
    // it when no prompt is needed.
    bool locked = false;
    bool isLocked() const { return locked; }
};

// The service: opens the collection at once, or answers with a prompt to be shown.
class FakeService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")

public:
    FakeCollection* collection = nullptr;
    bool needsPrompt = false;
    // Runs on through all the cases and is checked once, after the loop.
    int unlocks = 0;

public Q_SLOTS:
    // Qt sends the return value as the first D-Bus result and the non-const reference as the
    // second. The caller gets either the opened objects with the prompt "/", which means none is
    // needed, or an empty list with the path of a prompt.
    QList<QDBusObjectPath> Unlock(const QList<QDBusObjectPath>& objects, QDBusObjectPath& prompt)
    {
        ++unlocks;
        if (needsPrompt) {
            // The collection stays locked on this branch, and no object is registered at this
            // path.
            prompt = QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/prompt/p1"));
            return {};
        }
        collection->locked = false;
        prompt = QDBusObjectPath(QStringLiteral("/"));
        return objects;
    }
};

TEST(KeychainLock, ALockedKeyringThatNeedsItsPromptIsToldAtOnce)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    // With --nofork the daemon stays this QProcess's own child, so the kill at the end reaches it.
    // It prints its address to standard output, read below.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    // The address counts only once its whole line is in; each wait lasts at most 50 ms, then the
    // condition is tried again.
    ASSERT_TRUE(testsupport::runUntil([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // The store's own connection is the session bus: this one, from its first use on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // A named connection apart from the shared session one, so the fake service and the store meet
    // as two peers on the bus.
    QDBusConnection fake = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("fake-secrets"));
    ASSERT_TRUE(fake.isConnected());
    FakeCollection collection;
    FakeService service;
    service.collection = &collection;
    ASSERT_TRUE(fake.registerObject(QStringLiteral("/org/freedesktop/secrets/aliases/default"), &collection,
                                    QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(fake.registerObject(QStringLiteral("/org/freedesktop/secrets"), &service, QDBusConnection::ExportAllSlots));
    // The name is claimed last, so whoever finds the service on the bus finds both objects in
    // place.
    ASSERT_TRUE(fake.registerService(QStringLiteral("org.freedesktop.secrets")));

    const struct {
        const char* name;
        bool locked;
        bool needsPrompt;
        bool denied;
    } cases[] = {
        {"open", false, false, false},
        {"locked, opens without a prompt", true, false, false},
        {"locked, opens only at its prompt", true, true, true},
    };
    const auto store = platform::keychain::Keychain::makeSystem();
    for (const auto& c : cases) {
        // Set anew for each case, as the second one leaves the collection open.
        collection.locked = c.locked;
        service.needsPrompt = c.needsPrompt;
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer without
        // an error.
        std::optional<platform::Error> answer;
        QElapsedTimer timer;
        timer.start();
        store->checkUnlocked([&answer](const platform::Error& error) { answer = error; });
        // The wait allows far more than the 2 seconds checked next, so an answer after 3 seconds
        // is reported as slow and the later cases still run.
        ASSERT_TRUE(testsupport::runUntil([&] { return answer.has_value(); }, 10000)) << c.name;
        EXPECT_LT(timer.elapsed(), 2000) << c.name << ": at once";
        EXPECT_EQ(answer->code() == platform::keychain::KeychainErrorAccessDenied, c.denied) << c.name;
        if (c.denied) {
            EXPECT_TRUE(answer->localizedDescription().contains(QStringLiteral("locked"))) << c.name;
        }
    }
    // The three cases add 0, 1 and 1: each locked one asks exactly once.
    EXPECT_EQ(service.unlocks, 2) << "an open keyring is not asked to open";

    fake.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-secrets"));
    // The fake has left the bus by now, and waiting for the end keeps the QProcess from being
    // destroyed while its child runs.
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "KeychainLockTest.moc"
