// The secret store behind platform::keychain::KeychainBackend, on QtKeychain.
#include "keychain/KeychainBackend.h"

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

private:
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
