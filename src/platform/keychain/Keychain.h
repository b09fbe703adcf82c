#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform::keychain {

inline const QString KeychainErrorDomain = QStringLiteral("MZRKeychainErrorDomain");
enum KeychainErrorCode : int {
    KeychainErrorNoSecretService = 1, // no keyring answers: nothing is stored anywhere else
    KeychainErrorAccessDenied = 2,
    KeychainErrorOther = 3,
};

// Secrets in the operating system's secret store, one item per (service, key). Every
// call answers once, on the main queue, never within the call. A missing item reads as
// empty data without an error.
class Keychain {
public:
    virtual ~Keychain() = default;

    using ReadCompletion = std::function<void(const QByteArray& data, const Error& error)>;
    using WriteCompletion = std::function<void(const Error& error)>;

    virtual void readItem(const QString& service, const QString& key, ReadCompletion completion) = 0;
    virtual void writeItem(const QString& service, const QString& key, const QByteArray& data,
                           WriteCompletion completion) = 0;
    virtual void deleteItem(const QString& service, const QString& key, WriteCompletion completion) = 0;

    // Answers a KeychainErrorAccessDenied error when the store is locked and would open
    // only at a password prompt, which a scripted run never answers; it prompts nothing.
    // Without an error the store is open (or opens without a prompt). This answers so.
    virtual void checkUnlocked(WriteCompletion completion);

    // Loads, on a worker thread, what the first call would otherwise load on the caller's
    // thread, so that call does not wait for it. Optional; later calls do nothing more.
    virtual void prepare() {}

    static Keychain& shared();
    // nullptr: the system keychain again.
    static std::shared_ptr<Keychain> setShared(std::shared_ptr<Keychain> keychain);

    // The secret service of the desktop session; never a plain-text file.
    static std::shared_ptr<Keychain> makeSystem();
    // Process memory only, for tests that are not about the store itself.
    static std::shared_ptr<Keychain> makeMemory();
};

} // namespace platform::keychain
