#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace platform {

class FileSaveQueue;

// Settings in two domains: the registration domain (volatile, rebuilt at every launch,
// consulted on a miss) and the persistent domain, kept in one file that is always
// replaced whole (QSaveFile), so a crash never leaves half a file.
//
// The values in memory are the truth; the file follows. Changes made in one main-queue
// turn are written together, after the turn, by the shared FileSaveQueue's worker, so
// neither a change nor save() waits for the disk. synchronize() waits, and answers.
//
// Nothing is written from the destructor once the application object is gone: the owner
// calls synchronize() before (the app hands the changes over on aboutToQuit and waits
// for them before it ends).
//
// Values are property-list values: QString, bool, integers, double, QByteArray,
// QDateTime, QVariantList and QVariantMap of those.
//
// Every successful save also leaves a copy of the file beside it (lastGoodCopyPath). A
// file that no longer reads is set aside ("<file>.damaged") and the copy stands in for
// it; a value larger than maxValueBytes() is left out and the file set aside the same way.
// A value declared as a keyed archive that does not read as one is damage too: it is taken
// from the copy, or else left out, and the file set aside. Both files are the user's
// alone (0600): they hold the login, the device id and the lists.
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
    // "<file>.last-good": the content of the last successful save.
    static QString lastGoodCopyPath(const QString& filePath);
    // No setting of the app comes near this; a larger value read from the file is damage
    // that would slow every start and every save.
    static constexpr qint64 maxValueBytes() { return 16 * 1024 * 1024; }
    // The values kept from one file, together: room for one value at its bound and the
    // rest. A file holding more is damaged as a whole.
    static constexpr qint64 maxFileBytes() { return 2 * maxValueBytes(); }
    // Keys whose values are keyed archives, checked by every start before anything reads
    // them; declared before the first settings object is made (at static initialisation).
    static bool declareArchivedKeys(const QStringList& keys);

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registrationDomain() const { return m_registered; }
    QVariantMap persistentDomain() const { return m_values; }
    const QString& filePath() const { return m_filePath; }
    // The file, or values in it, were damaged and no good copy stood in for them: what the
    // user kept is gone. lostKeys() names the values when the rest of the file was kept.
    bool storedValuesLost() const { return m_storedValuesLost; }
    // This start could not read values that a later start takes back (a file or copy out
    // of reach): what it derives on its own (defaults picked, seeds) is not the user's and
    // is better not stored over them.
    bool startedWithoutStoredValues() const { return m_restoreFromCopy; }
    const QStringList& lostKeys() const { return m_lostKeys; }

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

    // Has the changes written after this main-queue turn, with the others of the turn,
    // without waiting; also retries a save that failed.
    void save();
    // Hands the changes to the save queue at once, without waiting for the disk: for the
    // quit, where no later turn comes and the disk's time can pass with other work before
    // synchronize().
    void saveNow();
    // Waits until every change made so far is on disk; false when the file could not be
    // written. The first of a row of failures is logged.
    bool synchronize();

private:
    void removeStaleTemporaryFiles();
    void load();
    enum class Read { Loaded, Unreadable, Damaged, Missing };
    // A damaged file is set aside.
    Read loadFrom(const QString& path);
    // Archives among the values that do not read are taken from `copy` (empty: none).
    void repairArchives(const QString& source, const QString& copy);
    void scheduleSave();
    void handOver();
    void noteResult(quint64 save, bool saved, const QString& error);

    QString m_filePath;
    QVariantMap m_registered;
    QVariantMap m_values;
    std::shared_ptr<FileSaveQueue> m_saver;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    bool m_saveFailureReported = false;
    bool m_storedValuesLost = false;
    QStringList m_lostKeys;
    // Damaged values whose copy could not be read now: saves leave the copy as it is, for a
    // later start to take them from it.
    bool m_keepCopy = false;
    // The whole start went without the stored values (the file damaged or missing, the
    // copy out of reach): the file carries a mark, so that a later start whose file reads
    // well still takes from the copy what this one could not.
    bool m_restoreFromCopy = false;
    // Meanwhile, the keys such a start removed (a logout): the mark names them, and the
    // later start leaves them out of what it takes from the copy.
    QSet<QString> m_removedWithoutStoredValues;
    void takeWhatTheCopyHolds(const QString& copy);
    // Saves handed to the queue, and the latest of them whose outcome is known.
    quint64 m_handedOver = 0;
    quint64 m_noted = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
