#pragma once

// A backend service test's world: its own home with a virtual clock, the local backend,
// the bootstrap loaded from it, the tenant chosen, and a login on demand.

#include "LocalBackend.h"
#include "TestSupport.h"

#include "foundation/Error.h"
#include "foundation/NotificationCenter.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MZRTestDebugSettings;
namespace platform::keychain {
class Keychain;
}

namespace servicetest {

// The decoded query of a recorded request.
QMap<QString, QString> queryOf(const samplebackend::RecordedRequest& request);

// The desktop's keyring when the test command provides a session, else one in memory.
std::shared_ptr<platform::keychain::Keychain> sessionKeychain();

// Points the app at the local backend and loads its bootstrap document afresh, running
// the event loop with `run`; false when no document was loaded.
bool loadLocalBootstrap(const testsupport::LocalBackend& backend, const std::function<bool(std::function<bool()>)>& run);

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Password login of a test user of the local backend; false when it failed.
    bool login(const QString& user = QStringLiteral("kunde@test.mzr-shop.example"));
    static QString booksellerUser() { return QStringLiteral("buchhandel@test.mzr-shop.example"); }

    // Runs the event loop, and moves the virtual clock on to calls due within two seconds,
    // so that the pipeline's resend comes without a real wait.
    bool runUntil(const std::function<bool()>& condition);
    // Runs until no request of the REST pipeline is under way and what followed has run.
    void settle();

    // The bootstrap document of the local backend with `serviceKey` taken out of every
    // link list, installed as the current one.
    void removeServiceFromBootstrap(const QString& serviceKey);

    std::vector<samplebackend::RecordedRequest> requestsTo(const std::string& path) const { return backend.requestsTo(path); }

    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;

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
