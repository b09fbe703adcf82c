#include "keychain/Keychain.h"

#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"

#include <QHash>
#include <QLibrary>
#include <QThreadPool>
#include <qt6keychain/keychain.h>

#include <mutex>

namespace platform::keychain {

namespace {

Error errorFor(QKeychain::Error code, const QString& text)
{
    // Without a session bus the secret service cannot be reached at all; the library says
    // so only in words ("Cannot autolaunch D-Bus without X11 $DISPLAY").
    if (code == QKeychain::OtherError && (text.contains(u"D-Bus", Qt::CaseInsensitive) || text.contains(u"DBus", Qt::CaseInsensitive)))
        code = QKeychain::NoBackendAvailable;
    switch (code) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return Error(KeychainErrorDomain, KeychainErrorNoSecretService,
                     {{Error::LocalizedDescriptionKey, QStringLiteral("No secret service is available: %1").arg(text)}});
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Error(KeychainErrorDomain, KeychainErrorAccessDenied, {{Error::LocalizedDescriptionKey, text}});
    default:
        return Error(KeychainErrorDomain, KeychainErrorOther, {{Error::LocalizedDescriptionKey, text}});
    }
}

class SystemKeychain : public Keychain {
public:
    void readItem(const QString& service, const QString& key, ReadCompletion completion) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        prepare(job, key);
        QObject::connect(job, &QKeychain::Job::finished, [completion](QKeychain::Job* finished) {
            auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
            const QKeychain::Error code = read->error();
            if (code == QKeychain::NoError)
                answer([completion, data = read->binaryData()] { completion(data, {}); });
            else if (code == QKeychain::EntryNotFound)
                answer([completion] { completion({}, {}); });
            else
                answer([completion, error = errorFor(code, read->errorString())] { completion({}, error); });
        });
        job->start();
    }

    void prepare() override
    {
        static std::once_flag once;
        std::call_once(once, [] {
            // QtKeychain reaches the secret service through this library, which it loads
            // with gio on its first job: millions of instructions on the main thread, in the
            // middle of the start. Loaded here first, it is in place when that job comes;
            // the global pool is waited for before the application object goes.
            QThreadPool::globalInstance()->start([] {
                QLibrary library(QStringLiteral("secret-1"), 0);
                library.setLoadHints(QLibrary::PreventUnloadHint);
                library.load();
            });
        });
    }

    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        prepare(job, key);
        job->setBinaryData(data);
        finishWith(job, std::move(completion), false);
        job->start();
    }

    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service);
        prepare(job, key);
        finishWith(job, std::move(completion), true);
        job->start();
    }

private:
    static void prepare(QKeychain::Job* job, const QString& key)
    {
        job->setKey(key);
        job->setAutoDelete(true);
        job->setInsecureFallback(false); // no plain-text file when the keyring is missing
    }

    static void finishWith(QKeychain::Job* job, WriteCompletion completion, bool missingIsFine)
    {
        QObject::connect(job, &QKeychain::Job::finished, [completion, missingIsFine](QKeychain::Job* finished) {
            const QKeychain::Error code = finished->error();
            const bool ok = code == QKeychain::NoError || (missingIsFine && code == QKeychain::EntryNotFound);
            const Error error = ok ? Error() : errorFor(code, finished->errorString());
            answer([completion, error] {
                if (completion)
                    completion(error);
            });
        });
    }

    // QtKeychain may answer within start(); callers are promised a later turn.
    static void answer(std::function<void()> work) { dispatchMainAsync(std::move(work)); }
};

class MemoryKeychain : public Keychain {
public:
    void readItem(const QString& service, const QString& key, ReadCompletion completion) override
    {
        const QByteArray data = m_items.value(service + u'\n' + key);
        dispatchMainAsync([completion, data] { completion(data, {}); });
    }
    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override
    {
        m_items.insert(service + u'\n' + key, data);
        dispatchMainAsync([completion] {
            if (completion)
                completion({});
        });
    }
    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override
    {
        m_items.remove(service + u'\n' + key);
        dispatchMainAsync([completion] {
            if (completion)
                completion({});
        });
    }

private:
    QHash<QString, QByteArray> m_items;
};

} // namespace

Keychain& Keychain::shared()
{
    return SharedInstance<Keychain>::get(&Keychain::makeSystem);
}

std::shared_ptr<Keychain> Keychain::setShared(std::shared_ptr<Keychain> keychain)
{
    return SharedInstance<Keychain>::replace(std::move(keychain));
}

std::shared_ptr<Keychain> Keychain::makeSystem() { return std::make_shared<SystemKeychain>(); }
std::shared_ptr<Keychain> Keychain::makeMemory() { return std::make_shared<MemoryKeychain>(); }

} // namespace platform::keychain
