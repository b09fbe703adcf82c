#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace servicetest {

namespace {
constexpr double kShortDelay = 2.0;
}

QMap<QString, QString> queryOf(const samplebackend::RecordedRequest& request)
{
    QMap<QString, QString> query;
    for (const auto& [name, value] : QUrlQuery(QString::fromStdString(request.query)).queryItems(QUrl::FullyDecoded))
        query.insert(name, value);
    return query;
}

std::shared_ptr<platform::keychain::Keychain> sessionKeychain()
{
    return qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ? platform::keychain::Keychain::makeMemory()
                                                                   : platform::keychain::Keychain::makeSystem();
}

bool loadLocalBootstrap(const testsupport::LocalBackend& backend, const std::function<bool(std::function<bool()>)>& run)
{
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
    MZRBootstrap::installLookups();
    MZRBootstrap::resetBootstrap();
    bool loaded = false;
    MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
    return run([&loaded] { return loaded; }) && MZRBootstrap::applicationBootstrap();
}

void ServiceTest::SetUp()
{
    m_previousKeychain = platform::keychain::Keychain::setShared(sessionKeychain());
    m_previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
    ASSERT_TRUE(loadLocalBootstrap(backend, [this](std::function<bool()> condition) { return runUntil(condition); }));
    MZRMandant::loadMandantFromDefaults();
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    bool ready = false;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore([&ready] { ready = true; });
    ASSERT_TRUE(runUntil([&ready] { return ready; }));
    backend.clearRequests();
}

void ServiceTest::TearDown()
{
    // A credential without a profile (a test that ended half logged in) would reach the
    // next test through the shared keyring.
    if (MZRUserAuthenticationManager::sharedUserAuthenticationManager().account())
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    testsupport::runUntil([] { return false; }, 50); // let the keychain deletion finish
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    MZRBootstrap::resetBootstrap();
    MZRMandant::setApplicationMandant(nullptr);
    MZRTestDebugSettings::setSharedInstance(m_previousDebug);
    platform::keychain::Keychain::setShared(m_previousKeychain);
    platform::net::NetworkAccess::setSharedManager(nullptr);
}

bool ServiceTest::login(const QString& user)
{
    if (MZRBackendService::isUserAuthenticated())
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    const QString password = user == booksellerUser() ? QStringLiteral("buch2026!") : QStringLiteral("kunde2026");
    bool done = false;
    bool succeeded = false;
    MZRBackendService::authenticateWithUsernamePassword(user, password, [&](bool success, const platform::Error&) {
        succeeded = success;
        done = true;
    });
    runUntil([&done] { return done; });
    backend.clearRequests();
    return succeeded && MZRBackendService::isUserAuthenticated();
}

bool ServiceTest::runUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Short delays (the pipeline's resend after two seconds) are jumped over; time-outs
        // lie far beyond and never fire on their own.
        const double due = home.clock().secondsUntilNextDue();
        if (due >= 0 && due <= kShortDelay)
            home.clock().advance(due);
    }
    return true;
}

void ServiceTest::settle()
{
    int quiet = 0;
    runUntil([&quiet] {
        quiet = MZRWebService::networkActivityCount() == 0 ? quiet + 1 : 0;
        return quiet >= 3;
    });
}

void ServiceTest::removeServiceFromBootstrap(const QString& serviceKey)
{
    QFile file(QString::fromStdString(backend.defaultDataDirectory() + "/bootstrap.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject document
        = QJsonDocument::fromJson(file.readAll().replace("{{base}}", QByteArray::fromStdString(backend.baseURL()))).object();
    const auto without = [&serviceKey](QJsonArray links) {
        for (qsizetype i = links.size() - 1; i >= 0; --i)
            if (links[i].toObject().value("rel").toString() == serviceKey)
                links.removeAt(i);
        return links;
    };
    document["links"] = without(document["links"].toArray());
    QJsonArray mandants = document["mandants"].toArray();
    for (qsizetype i = 0; i < mandants.size(); ++i) {
        QJsonObject mandant = mandants[i].toObject();
        mandant["links"] = without(mandant["links"].toArray());
        mandants[i] = mandant;
    }
    document["mandants"] = mandants;
    MZRBootstrap::setApplicationBootstrap(MZRBootstrap::mzr_objectWithJSONDictionary(document));
    MZRMandant::loadMandantFromDefaults();
}

NotificationRecorder::NotificationRecorder(const QString& name)
{
    platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification& notification) {
        ++m_count;
        m_last = notification;
    });
}

NotificationRecorder::~NotificationRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

LogCapture::LogCapture() : m_previous(platform::log::setSink([this](const QString& line) { m_lines << line; })) {}

LogCapture::~LogCapture() { platform::log::setSink(m_previous); }

} // namespace servicetest
