#pragma once

// A backend service test's world: its own home with a virtual clock, the local backend,
// the bootstrap loaded from it, the tenant chosen, and a login on demand.

#include "LocalBackend.h"
#include "TestSupport.h"

#include "foundation/Error.h"
#include "foundation/NotificationCenter.h"
#include "keychain/Keychain.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MZRTestDebugSettings;

namespace servicetest {

// The decoded query of a recorded request.
QMap<QString, QString> queryOf(const samplebackend::RecordedRequest& request);

// A test's own view of a keychain: every item name carries a mark of this instance, so
// tests that share a keyring (one item per token host) never see each other's items,
// and a test can run until its last write or deletion is done.
class TestKeychain : public platform::keychain::Keychain {
public:
    explicit TestKeychain(std::shared_ptr<Keychain> store);

    void readItem(const QString& service, const QString& key, ReadCompletion completion) override;
    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override;
    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override;

    // No call is waiting for its answer.
    bool idle() const { return m_running == 0; }
    // From now on every write answers with `error` and stores nothing; an empty error
    // lets writes through again.
    void failWritesWith(const platform::Error& error) { m_writeError = error; }
    // From now on writes wait (as at a locked keyring's prompt) until released.
    void holdWrites() { m_holdingWrites = true; }
    std::size_t heldWrites() const { return m_heldWrites.size(); }
    // Lets the held writes go on and writes go through again.
    void releaseHeldWrites();

private:
    QString itemService(const QString& service) const { return service + m_mark; }
    template <typename Completion> Completion counted(Completion completion);

    std::shared_ptr<Keychain> m_store;
    QString m_mark;
    int m_running = 0;
    platform::Error m_writeError;
    bool m_holdingWrites = false;
    std::vector<std::function<void()>> m_heldWrites;
};

// The test command's private keyring when it runs, else one in memory.
std::shared_ptr<TestKeychain> sessionKeychain();

// Points the app at the local backend and loads its bootstrap document afresh, running
// the event loop with `run`; false when no document was loaded.
bool loadLocalBootstrap(const testsupport::LocalBackend& backend, const std::function<bool(std::function<bool()>)>& run);
// The local backend's bootstrap document with `serviceKey` taken out of every link list,
// installed as the current one.
void removeServiceFromBootstrap(const testsupport::LocalBackend& backend, const QString& serviceKey);

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Password login of a test user of the local backend; false when it failed.
    bool login(const QString& user = QStringLiteral("kunde@test.mzr-shop.example"));
    static QString booksellerUser() { return QStringLiteral("buchhandel@test.mzr-shop.example"); }
    // Password login over whoever is logged in, without a logout first, and with the
    // backend's record kept.
    bool loginOver(const QString& user);

    // Runs the event loop, and moves the virtual clock on to calls due within two seconds,
    // so that the pipeline's resend comes without a real wait (never far ahead of real time:
    // TemporaryHome::jumpOverShortDelay).
    bool runUntil(const std::function<bool()>& condition);
    // Runs until no request of the REST pipeline is under way and what followed has run.
    void settle();

    void removeServiceFromBootstrap(const QString& serviceKey) { servicetest::removeServiceFromBootstrap(backend, serviceKey); }

    std::vector<samplebackend::RecordedRequest> requestsTo(const std::string& path) const { return backend.requestsTo(path); }

    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;
    std::shared_ptr<TestKeychain> keychain = sessionKeychain();

private:
    std::shared_ptr<platform::keychain::Keychain> m_previousKeychain;
    std::shared_ptr<MZRTestDebugSettings> m_previousDebug;
};

// Counts the notifications of one name and keeps the last one.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const QString& name);
    ~NotificationRecorder();
    int count() const { return m_count; }
    const platform::Notification& last() const { return m_last; }

private:
    int m_count = 0;
    platform::Notification m_last;
};

// Takes the log lines while it lives, instead of stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const QStringList& lines() const { return m_lines; }
    // The lines that contain `text`.
    QStringList linesWith(const QString& text) const { return m_lines.filter(text); }

private:
    QStringList m_lines;
    std::function<void(const QString&)> m_previous;
};

} // namespace servicetest
