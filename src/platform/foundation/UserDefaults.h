#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace platform {

// Settings in two domains: the registration domain (volatile, rebuilt at every launch,
// consulted on a miss) and the persistent domain, kept in one file that is always
// replaced whole (QSaveFile), so a crash never leaves half a file.
//
// Nothing is written from the destructor once the application object is gone: the owner
// calls synchronize() before (the app does on aboutToQuit).
//
// Values are property-list values: QString, bool, integers, double, QByteArray,
// QDateTime, QVariantList and QVariantMap of those.
class UserDefaults {
public:
    // An empty path keeps the persistent domain in memory only.
    explicit UserDefaults(QString filePath = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static UserDefaults& standardUserDefaults();
    // For tests and start-up: installs the shared instance (nullptr: a new one on the
    // default file); returns the previous.
    static std::shared_ptr<UserDefaults> setStandardUserDefaults(std::shared_ptr<UserDefaults> defaults);
    // "<app config dir>/UserDefaults.cbor".
    static QString defaultFilePath();

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registrationDomain() const { return m_registered; }
    QVariantMap persistentDomain() const { return m_values; }
    const QString& filePath() const { return m_filePath; }

    QVariant objectForKey(const QString& key) const;
    bool containsPersistentKey(const QString& key) const { return m_values.contains(key); }
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;

    // An invalid (null) QVariant removes the key.
    void setObject(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void setDouble(const QString& key, double value) { setObject(key, value); }
    void removeObjectForKey(const QString& key);

    // Writes pending changes now; false when the file could not be written. The first of
    // a row of failures is logged.
    bool synchronize();

private:
    void removeStaleTemporaryFiles();
    void load();
    void scheduleSave();

    QString m_filePath;
    QVariantMap m_registered;
    QVariantMap m_values;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    bool m_saveFailureReported = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
