/*
 * Provides the surroundings that service tests run in: a keychain that counts its open calls, a
 * bootstrap loaded from the local backend, login helpers and recorders for notifications and log
 * lines. SetUp replaces process-wide instances, loads the bootstrap and then opens the account
 * store; TearDown removes the account, waits for the keychain and puts the earlier instances back.
 * Waiting turns the event loop on the calling thread, so callbacks run inside runUntil.
 */
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QUuid>

namespace servicetest {

namespace {
constexpr double kShortDelay = 2.0;
}

// Gives the query as a map, so for a repeated key the last value wins. A "+" stays a plus sign,
// since only percent escapes are decoded.
QMap<QString, QString> queryOf(const samplebackend::RecordedRequest& request)
{
    // Decoded as a server does: the escapes' bytes, read as UTF-8. QUrlQuery's full decoding
    // would turn a noncharacter the client sent faithfully (U+7FFFF) into replacement
    // characters, and a test would blame the client.
    const auto decoded = [](const QByteArray& part) { return QString::fromUtf8(QByteArray::fromPercentEncoding(part)); };
    QMap<QString, QString> query;
    for (const QByteArray& item : QByteArray::fromStdString(request.query).split('&')) {
        if (item.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c". An item without one
        // becomes a key with a null value.
        const qsizetype equals = item.indexOf('=');
        query.insert(decoded(equals < 0 ? item : item.left(equals)), equals < 0 ? QString() : decoded(item.mid(equals + 1)));
    }
    return query;
}

// The mark is random for each instance, so keychains made by different tests or processes get
// different ones.
TestKeychain::TestKeychain(std::shared_ptr<Keychain> store)
    : m_store(std::move(store)), m_mark(QStringLiteral("#test-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

// Counts the call as running from this moment, not from when the store starts on it, so it must be
// applied exactly once to each call. The wrapper refers to this object, which therefore has to
// outlive the answer.
template <typename Completion> Completion TestKeychain::counted(Completion completion)
{
    ++m_running;
    return [this, completion](const auto&... answer) {
        // Lowered before the caller's completion runs, so code in there no longer sees its own
        // call as open. A null completion is counted too and then simply not called.
        --m_running;
        if (completion)
            completion(answer...);
    };
}

void TestKeychain::readItem(const QString& service, const QString& key, ReadCompletion completion)
{
    m_store->readItem(itemService(service), key, counted(std::move(completion)));
}

// Takes one of three ways: a set write error wins, then holding, and otherwise the write goes
// straight to the store.
void TestKeychain::writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion)
{
    if (m_writeError) {
        // The error is copied now, so changing m_writeError before the main queue gets to it does
        // not alter this answer. The store is not touched.
        platform::dispatchMainAsync([completion = counted(std::move(completion)), error = m_writeError] { completion(error); });
        return;
    }
    if (m_holdingWrites) {
        // Already counted while it is held, so the keychain has an open call until the write is
        // released. The lambda is mutable because it moves the completion out when run.
        m_heldWrites.push_back([this, service, key, data, completion = counted(std::move(completion))]() mutable {
            m_store->writeItem(itemService(service), key, data, std::move(completion));
        });
        return;
    }
    m_store->writeItem(itemService(service), key, data, counted(std::move(completion)));
}

void TestKeychain::releaseHeldWrites()
{
    // Cleared first, and the list is swapped out before the loop: a completion that writes again
    // then goes directly to the store and cannot change the list being walked. The held writes run
    // in the order they came.
    m_holdingWrites = false;
    for (auto& write : std::exchange(m_heldWrites, {}))
        write();
}

// Neither holding nor the write error affects deletions, so one issued while a write is held
// reaches the store before that write.
void TestKeychain::deleteItem(const QString& service, const QString& key, WriteCompletion completion)
{
    m_store->deleteItem(itemService(service), key, counted(std::move(completion)));
}

// The system's keychain is used only in a session with a private keyring; otherwise the items stay
// in memory.
std::shared_ptr<TestKeychain> sessionKeychain()
{
    return std::make_shared<TestKeychain>(testsupport::privateKeyringSession() ? platform::keychain::Keychain::makeSystem()
                                                                                : platform::keychain::Keychain::makeMemory());
}

// Environment and port must be set before loading, as they direct it to this backend. The caller
// passes in its own way of waiting, which returns false on a time-out.
bool loadLocalBootstrap(const testsupport::LocalBackend& backend, const std::function<bool(std::function<bool()>)>& run)
{
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
    MZRBootstrap::installLookups();
    MZRBootstrap::resetBootstrap();
    bool loaded = false;
    MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
    // The completion sets loaded on an error too, so the presence of a bootstrap is what tells
    // success from failure.
    return run([&loaded] { return loaded; }) && MZRBootstrap::applicationBootstrap();
}

// The test keychain is installed before the account store is opened, so that accounts are not read
// from the real one. The mandant is loaded after the bootstrap that describes it.
void ServiceTest::SetUp()
{
    m_previousKeychain = platform::keychain::Keychain::setShared(keychain);
    m_previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
    ASSERT_TRUE(loadLocalBootstrap(backend, [this](std::function<bool()> condition) { return runUntil(condition); }));
    MZRMandant::loadMandantFromDefaults();
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    bool ready = false;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore([&ready] { ready = true; });
    ASSERT_TRUE(runUntil([&ready] { return ready; }));
    // Drops the requests made by the set-up itself, so a test counts only its own.
    backend.clearRequests();
}

void ServiceTest::TearDown()
{
    // A test that ended logged in (or half logged in) leaves nothing in the keyring.
    if (MZRUserAuthenticationManager::sharedUserAuthenticationManager().account())
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    // Removing the account may leave keychain calls open, and their wrappers refer to this
    // keychain; they have to finish before the shared instances are exchanged.
    EXPECT_TRUE(runUntil([this] { return keychain->idle(); })) << "the keychain answers every call";
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    MZRBootstrap::resetBootstrap();
    MZRMandant::setApplicationMandant(nullptr);
    MZRTestDebugSettings::setSharedInstance(m_previousDebug);
    platform::keychain::Keychain::setShared(m_previousKeychain);
    platform::net::NetworkAccess::setSharedManager(nullptr);
}

// Starts from a logged-out state and hides the requests of the login from the test.
bool ServiceTest::login(const QString& user)
{
    if (MZRBackendService::isUserAuthenticated())
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    const bool succeeded = loginOver(user);
    backend.clearRequests();
    return succeeded;
}

// Logs in on top of whatever state there is, and unlike login() keeps the recorded requests. Any
// name other than the bookseller's gets the customer's password.
bool ServiceTest::loginOver(const QString& user)
{
    const QString password = user == booksellerUser() ? QStringLiteral("buch2026!") : QStringLiteral("kunde2026");
    bool done = false;
    bool succeeded = false;
    MZRBackendService::authenticateWithUsernamePassword(user, password, [&](bool success, const platform::Error&) {
        succeeded = success;
        done = true;
    });
    runUntil([&done] { return done; });
    return succeeded && MZRBackendService::isUserAuthenticated();
}

// Gives up after 20 seconds of real time and returns false. A condition that already holds returns
// true without an event being processed.
bool ServiceTest::runUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Short delays (the pipeline's resend after two seconds) are jumped over; time-outs
        // lie far beyond and never fire on their own.
        home.jumpOverShortDelay(kShortDelay);
    }
    return true;
}

// Asks for three idle checks in a row, with events processed in between, because one answer can
// start the next request. Activity of 0, 0, 1, 0, 0, 0 counts 1, 2, 0, 1, 2, 3 and ends at the
// last one. After a time-out it returns just the same.
void ServiceTest::settle()
{
    int quiet = 0;
    runUntil([&quiet] {
        quiet = MZRWebService::networkActivityCount() == 0 ? quiet + 1 : 0;
        return quiet >= 3;
    });
}

// Builds a new bootstrap from the backend's file, without the links for this key, and installs it;
// the file itself is only read.
void removeServiceFromBootstrap(const testsupport::LocalBackend& backend, const QString& serviceKey)
{
    QFile file(QString::fromStdString(backend.defaultDataDirectory() + "/bootstrap.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject document
        = QJsonDocument::fromJson(file.readAll().replace("{{base}}", QByteArray::fromStdString(backend.baseURL()))).object();
    // Works on its own copy and runs from the end, so removing a link does not shift those still
    // to be looked at.
    const auto without = [&serviceKey](QJsonArray links) {
        for (qsizetype i = links.size() - 1; i >= 0; --i)
            if (links[i].toObject().value("rel").toString() == serviceKey)
                links.removeAt(i);
        return links;
    };
    document["links"] = without(document["links"].toArray());
    QJsonArray mandants = document["mandants"].toArray();
    for (qsizetype i = 0; i < mandants.size(); ++i) {
        // The JSON classes hand out copies, so the changed mandant must be stored back into the
        // array, and the array into the document further down.
        QJsonObject mandant = mandants[i].toObject();
        mandant["links"] = without(mandant["links"].toArray());
        mandants[i] = mandant;
    }
    document["mandants"] = mandants;
    MZRBootstrap::setApplicationBootstrap(MZRBootstrap::mzr_objectWithJSONDictionary(document));
    // Loaded again so that the mandant in use comes from the new bootstrap and no longer offers
    // the removed service.
    MZRMandant::loadMandantFromDefaults();
}

// Counts the notifications of one name and keeps the latest. The observer refers to this object,
// so the destructor has to remove it.
NotificationRecorder::NotificationRecorder(const QString& name)
{
    platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification& notification) {
        ++m_count;
        m_last = notification;
    });
}

NotificationRecorder::~NotificationRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Lines go only into this object while it lives, not to the sink before it. Nested captures must
// end in reverse order, or an older sink would be restored too early.
LogCapture::LogCapture() : m_previous(platform::log::setSink([this](const QString& line) { m_lines << line; })) {}

LogCapture::~LogCapture() { platform::log::setSink(m_previous); }

} // namespace servicetest
