#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::keychain {

// The operating system's secret store behind Keychain::makeSystem(), in a module of its own
// that is loaded when the store is first needed: a start that reads no secret never maps
// its libraries. Only Qt types cross, so the module shares no state with the app's own
// libraries.
class KeychainBackend {
public:
    enum class Outcome { Done, NotFound, NoSecretService, AccessDenied, Other };
    // On the main thread, possibly within the call that started the job.
    using Finished = std::function<void(Outcome outcome, const QByteArray& data, const QString& errorText)>;

    virtual ~KeychainBackend() = default;
    virtual void read(const QString& service, const QString& key, Finished finished) = 0;
    virtual void write(const QString& service, const QString& key, const QByteArray& data, Finished finished) = 0;
    virtual void remove(const QString& service, const QString& key, Finished finished) = 0;
    // Done when the default collection is open or opens without a prompt, AccessDenied when
    // only a prompt would open it (none is shown); Done too when no secret service says.
    virtual void checkUnlocked(Finished finished) = 0;
};

} // namespace platform::keychain

// The module's one entry point: the backend, made once, living as long as the process.
using MZRCreateKeychainBackend = platform::keychain::KeychainBackend* (*)();
