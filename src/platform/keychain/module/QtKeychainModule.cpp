// The secret store behind platform::keychain::KeychainBackend, on QtKeychain.
#include "keychain/KeychainBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <qt6keychain/keychain.h>

namespace {

using platform::keychain::KeychainBackend;

KeychainBackend::Outcome outcomeOf(QKeychain::Job* job, bool missingIsFine)
{
    using Outcome = KeychainBackend::Outcome;
    switch (job->error()) {
    case QKeychain::NoError:
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return missingIsFine ? Outcome::NotFound : Outcome::Other;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return Outcome::NoSecretService;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Outcome::AccessDenied;
    case QKeychain::OtherError: {
        // Without a session bus the secret service cannot be reached at all; the library
        // says so only in words ("Cannot autolaunch D-Bus without X11 $DISPLAY").
        const QString text = job->errorString();
        if (text.contains(u"D-Bus", Qt::CaseInsensitive) || text.contains(u"DBus", Qt::CaseInsensitive))
            return Outcome::NoSecretService;
        return Outcome::Other;
    }
    default:
        return Outcome::Other;
    }
}

class Backend : public KeychainBackend {
public:
    void read(const QString& service, const QString& key, Finished finished) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        start(job, key, std::move(finished), true, [job] { return job->binaryData(); });
    }

    void write(const QString& service, const QString& key, const QByteArray& data, Finished finished) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setBinaryData(data);
        start(job, key, std::move(finished), false, {});
    }

    void remove(const QString& service, const QString& key, Finished finished) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service);
        start(job, key, std::move(finished), true, {});
    }

    void checkUnlocked(Finished finished) override
    {
        // The secret service's default collection, asked whether it is locked; a locked one
        // is asked to open without a prompt. Its answer is the one the prompt would need.
        static const QString service = QStringLiteral("org.freedesktop.secrets");
        static const QString collection = QStringLiteral("/org/freedesktop/secrets/aliases/default");
        QDBusMessage get = QDBusMessage::createMethodCall(service, collection, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
        const QDBusConnection bus = QDBusConnection::sessionBus();
        auto* asked = new QDBusPendingCallWatcher(bus.asyncCall(get, kAnswerMs));
        QObject::connect(asked, &QDBusPendingCallWatcher::finished, [finished, bus](QDBusPendingCallWatcher* watcher) {
            watcher->deleteLater();
            const QDBusPendingReply<QDBusVariant> locked = *watcher;
            // No service, no default collection: the store's own calls tell what is wrong.
            if (locked.isError() || !locked.value().variant().toBool()) {
                finished(Outcome::Done, {}, {});
                return;
            }
            QDBusMessage unlock = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/secrets"),
                                                                 QStringLiteral("org.freedesktop.Secret.Service"),
                                                                 QStringLiteral("Unlock"));
            unlock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(collection)});
            auto* opening = new QDBusPendingCallWatcher(bus.asyncCall(unlock, kAnswerMs));
            QObject::connect(opening, &QDBusPendingCallWatcher::finished, [finished](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                const QDBusPendingReply<QList<QDBusObjectPath>, QDBusObjectPath> reply = *watcher;
                // A prompt other than "/" is one nobody is shown here.
                if (!reply.isError() && !reply.argumentAt<0>().isEmpty() && reply.argumentAt<1>().path() == u"/") {
                    finished(Outcome::Done, {}, {});
                    return;
                }
                finished(Outcome::AccessDenied, {},
                         QStringLiteral("The keyring is locked and opens only at its password prompt; unlock it first."));
            });
        });
    }

private:
    // The secret service answers these at once; a hung one is not waited for long.
    static constexpr int kAnswerMs = 3000;

    static void start(QKeychain::Job* job, const QString& key, Finished finished, bool missingIsFine,
                      std::function<QByteArray()> data)
    {
        job->setKey(key);
        job->setAutoDelete(true);
        job->setInsecureFallback(false); // no plain-text file when the keyring is missing
        QObject::connect(job, &QKeychain::Job::finished, [finished = std::move(finished), missingIsFine, data = std::move(data)](QKeychain::Job* done) {
            const Outcome outcome = outcomeOf(done, missingIsFine);
            finished(outcome, outcome == Outcome::Done && data ? data() : QByteArray(),
                     outcome == Outcome::Done || outcome == Outcome::NotFound ? QString() : done->errorString());
        });
        job->start();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT KeychainBackend* mzr_create_keychain_backend()
{
    static Backend backend;
    return &backend;
}
