/*
 * Logs a test user in once the backend set-up has ended, switching the tenant first if one was
 * asked for. loginAfterBackendSetup() looks the user up, waits for the notification and settles
 * the tenant; login() then checks the keyring, and authenticate() sets the backend's answer
 * against a time limit. Success or a readable reason goes to the completion.
 */
#include "MZRDeveloperLogin.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRUserAuthenticationManager.h"

#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "keychain/Keychain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QRegularExpression>

#include <memory>
#include <utility>

namespace {

using Completion = std::function<void(bool, const QString&)>;

void authenticate(const MZRDeveloperLogin::TestUser& user, const Completion& completion);

// A keyring that opens only at its password prompt would hold the login until the time
// limit: it is refused at once, with what to do.
void login(const MZRDeveloperLogin::TestUser& user, const Completion& completion)
{
    platform::keychain::Keychain::shared().checkUnlocked([user, completion](const platform::Error& error) {
        // Error codes mean something only within their domain, so both are compared. Any other
        // keyring error does not stop the login; it is simply tried.
        if (error.code() == platform::keychain::KeychainErrorAccessDenied && error.domain() == platform::keychain::KeychainErrorDomain) {
            completion(false, QStringLiteral("The login of %1 cannot be kept: %2").arg(user.username, error.localizedDescription()));
            return;
        }
        authenticate(user, completion);
    });
}

void authenticate(const MZRDeveloperLogin::TestUser& user, const Completion& completion)
{
    // An account left from before could otherwise satisfy the isUserAuthenticated() test at the
    // end in place of the new login.
    if (MZRBackendService::isUserAuthenticated())
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    // Copied because `user` is a reference, and the lambdas may run after the object behind it has
    // gone.
    const QString name = user.username;
    // A keyring that asks for a password in a window nobody sees never answers; a
    // scripted run must end anyway, and say why.
    auto answered = std::make_shared<bool>(false);
    // Timer and backend answer share `answered`, and whichever comes first sets it.
    // std::exchange() returns the old value: false for the first, which reports, and true for the
    // second, which returns silently, so the completion runs once.
    platform::dispatchMainAfter(MZRDeveloperLogin::kLoginTimeLimit, [answered, name, completion] {
        if (std::exchange(*answered, true))
            return;
        completion(false, QStringLiteral("The login of %1 got no answer within %2 s: the secret service did not "
                                         "answer (a keyring that asks for a password cannot be used here).")
                              .arg(name)
                              .arg(MZRDeveloperLogin::kLoginTimeLimit));
    });
    MZRBackendService::authenticateWithUsernamePassword(
        user.username, user.password, [answered, name, completion](bool success, const platform::Error& error) {
            if (std::exchange(*answered, true))
                return;
            // A reported success counts only if a user is then really authenticated.
            completion(success && MZRBackendService::isUserAuthenticated(),
                       success ? QString() : QStringLiteral("The login of %1 failed: %2").arg(name, error.localizedDescription()));
        });
}

} // namespace

std::optional<MZRDeveloperLogin::Request> MZRDeveloperLogin::parse(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    Request request{text.trimmed(), {}};
    // The '@' must stand directly before the last two letters: "buchhandel@de" gives the user
    // "buchhandel" and the country "DE", while a full name with a longer part after its '@' stays
    // whole. The chop(3) below removes the '@' and both letters.
    static const QRegularExpression country(QStringLiteral("@([A-Za-z]{2})$"));
    if (const QRegularExpressionMatch match = country.match(request.user); match.hasMatch()) {
        request.country = match.captured(1).toUpper();
        request.user.chop(3);
    }
    return request;
}

QString MZRDeveloperLogin::testUserTablePath()
{
#ifdef MZR_SAMPLE_BACKEND_DATA_DIR
    return QStringLiteral(MZR_SAMPLE_BACKEND_DATA_DIR "/oauth.json");
#else
    // With no data directory built in, the path is empty, the table cannot be opened and
    // testUser() finds nobody.
    return {};
#endif
}

std::optional<MZRDeveloperLogin::TestUser> MZRDeveloperLogin::testUser(const QString& user)
{
    QFile file(testUserTablePath());
    // An empty name is refused before the search, since it would match an entry that has no
    // username.
    if (user.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonArray users = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("users")).toArray();
    // The first match in table order wins, by full name or by the part before the '@'. An
    // unreadable table yields an empty array and so no user.
    for (const QJsonValue& entry : users) {
        const QString username = entry[QLatin1String("username")].toString();
        if (username == user || username.section(u'@', 0, 0) == user)
            return TestUser{username, entry[QLatin1String("password")].toString()};
    }
    return std::nullopt;
}

// Has to be called before the first set-up ends, because the observer hears only notifications
// posted after it was added.
void MZRDeveloperLogin::loginAfterBackendSetup(const Request& request, Completion completion)
{
    const std::optional<TestUser> user = testUser(request.user);
    if (!user) {
        // Reported in a later turn, so that the completion does not run inside this call, just as
        // on the other paths.
        platform::dispatchMainAsync([completion, request] {
            completion(false, QStringLiteral("No test user \"%1\" in %2.").arg(request.user, testUserTablePath()));
        });
        return;
    }
    // Only the first set-up counts.
    auto* observer = new QObject;
    // The plain QObject serves only as the key under which the observer is registered and removed
    // again.
    platform::NotificationCenter::defaultCenter().addObserver(
        observer, MZRBackendLoadingFinishedNotification, [observer, request, user, completion](const platform::Notification&) {
            platform::NotificationCenter::defaultCenter().removeObserver(observer);
            observer->deleteLater();
            // After the tab bar and the others have heard the end of the set-up.
            platform::dispatchMainAsync([request, user, completion] {
                // The notification tells that the set-up has ended, not that it worked; a missing
                // bootstrap document is the sign of failure.
                const auto bootstrap = MZRBootstrap::applicationBootstrap();
                if (!bootstrap) {
                    completion(false, QStringLiteral("The backend set-up failed; nobody is logged in."));
                    return;
                }
                const auto current = MZRMandant::applicationMandant();
                // No switch is needed when no country was given or the current tenant already has
                // it. With no current tenant, a given country is searched for below.
                if (request.country.isEmpty() || (current && current->isMandantWithIdentifier(request.country))) {
                    login(*user, completion);
                    return;
                }
                for (const auto& mandant : bootstrap->availableMandants()) {
                    if (!mandant->isMandantWithIdentifier(request.country))
                        continue;
                    // The login starts only from this callback, once the new tenant is in place;
                    // started earlier, it could run against the old one.
                    MZRBackendService::setMandant(mandant, [user, completion, request](bool success, const platform::Error&) {
                        if (success)
                            login(*user, completion);
                        else
                            completion(false, QStringLiteral("The switch to %1 failed.").arg(request.country));
                    });
                    return;
                }
                completion(false, QStringLiteral("No tenant \"%1\" in the bootstrap document.").arg(request.country));
            });
        });
}
