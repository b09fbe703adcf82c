#include "keychain/Keychain.h"

#include "foundation/MainQueue.h"
#include "foundation/Modules.h"
#include "foundation/SharedInstance.h"
#include "keychain/KeychainBackend.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QThreadPool>

#include <mutex>
#include <vector>

namespace platform::keychain {

namespace {

Error errorFor(KeychainBackend::Outcome outcome, const QString& text)
{
    switch (outcome) {
    case KeychainBackend::Outcome::NoSecretService:
        return Error(KeychainErrorDomain, KeychainErrorNoSecretService,
                     {{Error::LocalizedDescriptionKey, QStringLiteral("No secret service is available: %1").arg(text)}});
    case KeychainBackend::Outcome::AccessDenied:
        return Error(KeychainErrorDomain, KeychainErrorAccessDenied, {{Error::LocalizedDescriptionKey, text}});
    case KeychainBackend::Outcome::Done:
    case KeychainBackend::Outcome::NotFound:
        return {};
    case KeychainBackend::Outcome::Other:
        break;
    }
    return Error(KeychainErrorDomain, KeychainErrorOther, {{Error::LocalizedDescriptionKey, text}});
}

QStringList moduleCandidates()
{
    return platform::moduleCandidates(QStringLiteral(MZR_KEYCHAIN_MODULE_NAME), QStringLiteral(MZR_KEYCHAIN_MODULE_PATH),
                                      QStringLiteral(MZR_BUILD_DIRECTORY));
}

// The module behind the system store, loaded once by whichever thread comes first; never
// unloaded. Without it, every call answers that no secret service is there.
struct LoadedBackend {
    KeychainBackend* backend = nullptr;
    QStringList errors;
};

const LoadedBackend& loadBackend(const std::function<QStringList()>& candidates)
{
    static LoadedBackend loaded;
    static std::once_flag once;
    std::call_once(once, [&candidates] {
        if (const auto create = reinterpret_cast<MZRCreateKeychainBackend>(
                resolveModuleEntry(candidates(), "mzr_create_keychain_backend", &loaded.errors)))
            loaded.backend = create();
    });
    return loaded;
}

// The module's loading on the pool, once `prepare` has started it; main thread only. Calls
// that come meanwhile wait for it on the main queue, in their order: made at once, a call
// would wait on the main thread for the pool's loading to end (its first job loads the
// library the pool is loading).
struct Loading {
    bool started = false;
    bool loaded = false;
    std::vector<std::function<void()>> waiting;
};

Loading& loading()
{
    static Loading state;
    return state;
}

class SystemKeychain : public Keychain {
public:
    void readItem(const QString& service, const QString& key, ReadCompletion completion) override
    {
        read(service, key, std::move(completion));
    }

    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override
    {
        write(service, key, data, std::move(completion));
    }

    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override
    {
        remove(service, key, std::move(completion));
    }

    void checkUnlocked(WriteCompletion completion) override { check(std::move(completion)); }

    void prepare() override { prepareModule(); }

private:
    static void check(WriteCompletion completion)
    {
        if (waitsForTheModule([completion] { check(completion); }))
            return;
        if (KeychainBackend* const backend = SystemKeychain::backend())
            backend->checkUnlocked(finishWith(std::move(completion)));
        else
            finishWith(std::move(completion))(KeychainBackend::Outcome::NoSecretService, {}, missingModuleText());
    }

    static void prepareModule()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            // The module, QtKeychain and the library it reaches the secret service with
            // (loaded with gio on its first job: millions of instructions) are loaded here,
            // off the main thread; the application object waits for the global pool as it
            // ends. The program's directory is looked up here, on the main thread.
            loading().started = true;
            QThreadPool::globalInstance()->start([candidates = moduleCandidates()] {
                loadBackend([&candidates] { return candidates; });
                QLibrary library(QStringLiteral("secret-1"), 0);
                library.setLoadHints(QLibrary::PreventUnloadHint);
                library.load();
                // The application object waits for the pool after it has stopped being the
                // instance, so a loading it outlived has nobody left to tell; the object
                // itself is still there until the pool is done.
                if (QObject* const app = QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(app, [] {
                        loading().loaded = true;
                        for (const auto& call : std::exchange(loading().waiting, {}))
                            call();
                    }, Qt::QueuedConnection);
                }
            });
        });
    }

private:
    // True when the call waits for the pool's loading and goes on after it, behind those
    // that came before it.
    static bool waitsForTheModule(std::function<void()> call)
    {
        Loading& state = loading();
        if (!state.started || state.loaded)
            return false;
        state.waiting.push_back(std::move(call));
        return true;
    }

    static void read(const QString& service, const QString& key, ReadCompletion completion)
    {
        if (waitsForTheModule([service, key, completion] { read(service, key, completion); }))
            return;
        KeychainBackend* const backend = SystemKeychain::backend();
        if (!backend) {
            answer([completion, error = errorFor(KeychainBackend::Outcome::NoSecretService, missingModuleText())] {
                completion({}, error);
            });
            return;
        }
        backend->read(service, key, [completion](KeychainBackend::Outcome outcome, const QByteArray& data, const QString& text) {
            answer([completion, data, error = errorFor(outcome, text)] { completion(error ? QByteArray() : data, error); });
        });
    }

    static void write(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion)
    {
        if (waitsForTheModule([service, key, data, completion] { write(service, key, data, completion); }))
            return;
        if (KeychainBackend* const backend = SystemKeychain::backend())
            backend->write(service, key, data, finishWith(std::move(completion)));
        else
            finishWith(std::move(completion))(KeychainBackend::Outcome::NoSecretService, {}, missingModuleText());
    }

    static void remove(const QString& service, const QString& key, WriteCompletion completion)
    {
        if (waitsForTheModule([service, key, completion] { remove(service, key, completion); }))
            return;
        if (KeychainBackend* const backend = SystemKeychain::backend())
            backend->remove(service, key, finishWith(std::move(completion)));
        else
            finishWith(std::move(completion))(KeychainBackend::Outcome::NoSecretService, {}, missingModuleText());
    }

    static KeychainBackend* backend() { return loadBackend(&moduleCandidates).backend; }

    static QString missingModuleText()
    {
        return QStringLiteral("the secret store's module cannot be loaded: %1").arg(loadBackend(&moduleCandidates).errors.join(QLatin1Char('\n')));
    }

    static KeychainBackend::Finished finishWith(WriteCompletion completion)
    {
        return [completion = std::move(completion)](KeychainBackend::Outcome outcome, const QByteArray&, const QString& text) {
            const Error error = errorFor(outcome, text);
            answer([completion, error] {
                if (completion)
                    completion(error);
            });
        };
    }

    // The store may answer within the call; callers are promised a later turn.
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

void Keychain::checkUnlocked(WriteCompletion completion)
{
    dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion({});
    });
}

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
