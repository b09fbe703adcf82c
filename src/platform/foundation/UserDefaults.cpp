#include "foundation/UserDefaults.h"

#include "foundation/FileSaveQueue.h"
#include "foundation/KeyedArchive.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"
#include "foundation/VariantNumber.h"

#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace platform {

namespace {

bool isPropertyListValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList())
            if (!isPropertyListValue(element))
                return false;
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!isPropertyListValue(it.value()))
                return false;
        return true;
    }
    default:
        return false;
    }
}

struct SettingsFile {
    bool readable = false;
    bool tooLarge = false;
    QVariantMap values;
    QStringList refusedKeys;
};

QSet<QString>& archivedKeys()
{
    static QSet<QString> keys;
    return keys;
}

bool isReadableArchive(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray && KeyedUnarchiver::isReadableArchive(value.toByteArray());
}

// The file and the copy hold the login, the user and device ids and the lists.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The mark of a file written by a start that went without the stored values.
const QString kRestoreFromCopyKey = QStringLiteral("$restoreFromLastGoodCopy");

// The top-level map, each value measured by its encoded size as it is read. An oversized
// value is decoded once, by the start that finds it: the file is then written again
// without it, and a second walk over every value would cost each start a quarter more.
SettingsFile readSettings(const QByteArray& bytes)
{
    SettingsFile read;
    QCborStreamReader reader(bytes);
    if (!reader.isMap() || !reader.enterContainer())
        return read;
    QCborMap map;
    qint64 kept = 0;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const QCborValue key = QCborValue::fromCbor(reader);
        const qint64 start = reader.currentOffset();
        const QCborValue value = QCborValue::fromCbor(reader);
        if (reader.lastError() != QCborError::NoError)
            return read;
        const qint64 size = reader.currentOffset() - start;
        if (size > UserDefaults::maxValueBytes()) {
            read.refusedKeys << key.toString(key.toDiagnosticNotation());
            continue;
        }
        // Read no further: such a file would cost every start and every save its size.
        kept += size;
        if (kept > UserDefaults::maxFileBytes()) {
            read.tooLarge = true;
            return read;
        }
        map.insert(key, value);
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer())
        return read;
    read.readable = true;
    read.values = map.toVariantMap();
    return read;
}

// Moves the file to "<file>.damaged", replacing an earlier one; answers that name.
QString setAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::rename(path, aside);
    // It holds what the settings hold.
    QFile::setPermissions(aside, kOwnerOnly);
    return aside;
}

} // namespace

bool UserDefaults::declareArchivedKeys(const QStringList& keys)
{
    for (const QString& key : keys)
        archivedKeys().insert(key);
    return true;
}

UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath)), m_saver(FileSaveQueue::sharedPointer())
{
    // An earlier instance's save of the same file lands first: this one reads it, and its
    // temporary file is not taken for a leftover.
    if (!m_filePath.isEmpty())
        m_saver->waitForFile(m_filePath);
    removeStaleTemporaryFiles();
    load();
}

UserDefaults::~UserDefaults()
{
    // Without the application object this runs in static destruction, where Qt writes
    // every date as an empty string: the owner saves before (the app on aboutToQuit).
    if (m_dirty && QCoreApplication::instance())
        synchronize();
    else if (m_handedOver > 0)
        m_saver->waitForFile(m_filePath);
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    return SharedInstance<UserDefaults>::get([] { return std::make_shared<UserDefaults>(defaultFilePath()); });
}

std::shared_ptr<UserDefaults> UserDefaults::setStandardUserDefaults(std::shared_ptr<UserDefaults> defaults)
{
    return SharedInstance<UserDefaults>::replace(std::move(defaults));
}

QString UserDefaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/UserDefaults.cbor");
}

QString UserDefaults::lastGoodCopyPath(const QString& filePath) { return filePath + QStringLiteral(".last-good"); }

void UserDefaults::removeStaleTemporaryFiles()
{
    if (m_filePath.isEmpty())
        return;
    // A write killed before its commit leaves QSaveFile's "<name>.XXXXXX" behind, or the
    // copy's "<name>.last-good.new". One app writes these settings, so none of them belongs
    // to a write still running.
    const QFileInfo info(m_filePath);
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + QStringLiteral(R"(\.([A-Za-z0-9]{6}|last-good\.new))")));
    QDir directory = info.absoluteDir();
    const QStringList names = directory.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (temporaryName.match(name).hasMatch())
            directory.remove(name);
}

void UserDefaults::load()
{
    if (m_filePath.isEmpty())
        return;
    const QString copy = lastGoodCopyPath(m_filePath);
    if (!QFile::exists(m_filePath)) {
        // A start that set a damaged file aside may have ended before the repaired one was
        // written: then only the copy of the last good save holds the values.
        const Read fromCopy = QFileInfo(copy).isFile() ? loadFrom(copy) : Read::Missing;
        if (fromCopy == Read::Loaded) {
            MZR_LOG_ERROR(QStringLiteral("Settings file missing, restored from %1").arg(copy));
            m_dirty = true;
            repairArchives(copy, {});
            handOver();
        }
        // It may hold them still: the next start tries again, and no save replaces it.
        if (fromCopy == Read::Unreadable)
            m_keepCopy = m_restoreFromCopy = true;
        return;
    }
    // Something else in the file's place (a directory) is not read; the first save says
    // that the settings cannot be kept.
    if (!QFileInfo(m_filePath).isFile())
        return;
    const Read fromFile = loadFrom(m_filePath);
    // Out of reach for now, not damaged: the run goes without its values, and as for a copy
    // out of reach, a later start takes them from the last good copy, which no save of
    // this run replaces.
    if (fromFile == Read::Unreadable) {
        m_keepCopy = m_restoreFromCopy = true;
        return;
    }
    if (fromFile == Read::Loaded) {
        if (const auto mark = m_values.constFind(kRestoreFromCopyKey); mark != m_values.cend()) {
            // Either `true` or the keys that start removed.
            for (const QVariant& key : mark->toList())
                m_removedWithoutStoredValues.insert(key.toString());
            m_values.erase(mark);
            takeWhatTheCopyHolds(copy);
        }
        repairArchives(m_filePath, copy);
        handOver();
        return;
    }
    const Read fromCopy = QFileInfo(copy).isFile() ? loadFrom(copy) : Read::Missing;
    if (fromCopy == Read::Loaded) {
        MZR_LOG_ERROR(QStringLiteral("Settings restored from %1").arg(copy));
        // Written back at once: until then only the copy holds them.
        m_dirty = true;
        repairArchives(copy, {});
        handOver();
        return;
    }
    if (fromCopy == Read::Unreadable)
        m_keepCopy = m_restoreFromCopy = true; // as above
    m_storedValuesLost = true;
}

void UserDefaults::takeWhatTheCopyHolds(const QString& copy)
{
    // Written again either way: with the values taken, or without the mark.
    m_dirty = true;
    QFile file(copy);
    if (!QFileInfo(copy).isFile())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        MZR_LOG_ERROR(QStringLiteral("Cannot read settings file %1").arg(copy));
        m_keepCopy = m_restoreFromCopy = true;
        return;
    }
    const SettingsFile read = readSettings(file.readAll());
    if (!read.readable)
        return;
    // What the start without them set since is newer, and what it removed stays removed.
    const QSet<QString> removed = std::exchange(m_removedWithoutStoredValues, {});
    QStringList taken;
    for (auto it = read.values.cbegin(); it != read.values.cend(); ++it)
        if (it.key() != kRestoreFromCopyKey && !m_values.contains(it.key()) && !removed.contains(it.key())) {
            m_values.insert(it.key(), it.value());
            taken << it.key();
        }
    if (!taken.isEmpty())
        MZR_LOG_ERROR(QStringLiteral("Settings %1 restored from %2").arg(taken.join(QStringLiteral(", ")), copy));
}

UserDefaults::Read UserDefaults::loadFrom(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Not damaged, perhaps only out of reach for now: kept as it is.
        MZR_LOG_ERROR(QStringLiteral("Cannot read settings file %1").arg(path));
        return Read::Unreadable;
    }
    const SettingsFile read = readSettings(file.readAll());
    file.close();
    if (!read.readable) {
        // Kept for inspection rather than overwritten with nothing.
        MZR_LOG_ERROR(QStringLiteral("Settings file is %1, moved to %2")
                          .arg(read.tooLarge ? QStringLiteral("larger than %1 bytes").arg(maxFileBytes())
                                             : QStringLiteral("damaged"),
                               setAside(path)));
        return Read::Damaged;
    }
    m_values = read.values;
    if (!read.refusedKeys.isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("Settings %1 in %2 are larger than %3 bytes and left out; the file is kept as %4")
                          .arg(read.refusedKeys.join(QStringLiteral(", ")), path)
                          .arg(maxValueBytes())
                          .arg(setAside(path)));
        m_dirty = true;
    }
    return Read::Loaded;
}

void UserDefaults::repairArchives(const QString& source, const QString& copy)
{
    QStringList damaged;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (archivedKeys().contains(it.key()) && !isReadableArchive(it.value()))
            damaged << it.key();
    if (damaged.isEmpty())
        return;
    // The copy is read only now: a start without damage reads one file.
    QVariantMap good;
    if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly)) {
            // It may hold them still: the next start tries again, and no save replaces it.
            MZR_LOG_ERROR(QStringLiteral("Settings %1 are damaged and %2 cannot be read")
                              .arg(damaged.join(QStringLiteral(", ")), copy));
            m_keepCopy = true;
            return;
        }
        good = readSettings(file.readAll()).values;
    }
    QStringList restored;
    for (const QString& key : std::as_const(damaged)) {
        const QVariant value = good.value(key);
        if (isReadableArchive(value)) {
            m_values.insert(key, value);
            restored << key;
        } else {
            m_values.remove(key);
            m_lostKeys << key;
        }
    }
    const QString aside = QFileInfo(source).isFile() ? setAside(source) : source + QStringLiteral(".damaged");
    if (!restored.isEmpty())
        MZR_LOG_ERROR(QStringLiteral("Settings %1 were damaged, restored from %2; the file is kept as %3")
                          .arg(restored.join(QStringLiteral(", ")), copy, aside));
    if (!m_lostKeys.isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("Settings %1 were damaged and are lost; the file is kept as %2")
                          .arg(m_lostKeys.join(QStringLiteral(", ")), aside));
        m_storedValuesLost = true;
    }
    // Written back at once: the values are whole again, or what is lost is told.
    m_dirty = true;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    auto found = m_values.constFind(key);
    if (found != m_values.cend())
        return *found;
    return m_registered.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (isNumber(value) && value.typeId() != QMetaType::Bool)
        return value.toString();
    return {};
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == u"yes" || text == u"true" || text.toLongLong() != 0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    // A stored value no integer holds (1e300, "1e999", a list) is damaged: the registered
    // default stands in for it, as for a missing key.
    if (const auto stored = m_values.constFind(key); stored != m_values.cend())
        if (const auto integer = integerFromNumberOrText(*stored))
            return *integer;
    return integerFromNumberOrText(m_registered.value(key)).value_or(0);
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isNumber(value) || value.typeId() == QMetaType::QString)
        return value.toDouble();
    return 0.0;
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const
{
    QStringList result;
    for (const QVariant& element : arrayForKey(key)) {
        if (element.typeId() != QMetaType::QString)
            return {};
        result << element.toString();
    }
    return result;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    Q_ASSERT_X(isPropertyListValue(value), "UserDefaults::setObject", "not a property-list value");
    if (!isPropertyListValue(value)) {
        MZR_LOG_ERROR(QStringLiteral("Refusing to store a value of type %1 under %2").arg(value.typeName(), key));
        return;
    }
    m_values.insert(key, value.typeId() == QMetaType::QStringList ? QVariant(value.toList()) : value);
    m_removedWithoutStoredValues.remove(key);
    scheduleSave();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // Without the stored values, a key not held may still be in the last good copy: the
    // removal is written down, so that a later start does not take it back from there.
    if (m_restoreFromCopy && !m_removedWithoutStoredValues.contains(key)) {
        m_removedWithoutStoredValues.insert(key);
        m_values.remove(key);
        scheduleSave();
        return;
    }
    if (m_values.remove(key) > 0)
        scheduleSave();
}

void UserDefaults::scheduleSave()
{
    m_dirty = true;
    save();
}

void UserDefaults::save()
{
    if (m_filePath.isEmpty() || m_saveScheduled || !m_dirty)
        return;
    if (!QCoreApplication::instance()) {
        synchronize();
        return;
    }
    // Several changes in one event-loop turn make one write.
    m_saveScheduled = true;
    std::weak_ptr<bool> alive = m_alive;
    dispatchMainAsync([this, alive]() {
        if (alive.expired())
            return;
        m_saveScheduled = false;
        handOver();
    });
}

void UserDefaults::handOver()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    const quint64 save = ++m_handedOver;
    std::weak_ptr<bool> alive = m_alive;
    auto completion = [this, alive, save](const FileSaveQueue::Result& result) {
        if (!alive.expired())
            noteResult(save, result.saved, result.error);
    };
    QVariantMap written = m_values; // shared until the mark is added
    if (m_restoreFromCopy) {
        if (m_removedWithoutStoredValues.isEmpty()) {
            written.insert(kRestoreFromCopyKey, true);
        } else {
            QStringList removed(m_removedWithoutStoredValues.cbegin(), m_removedWithoutStoredValues.cend());
            removed.sort();
            written.insert(kRestoreFromCopyKey, removed);
        }
    }
    QByteArray content = QCborValue::fromVariant(written).toCbor();
    if (m_keepCopy)
        m_saver->save(m_filePath, std::move(content), std::move(completion), kOwnerOnly);
    else
        m_saver->saveWithCopy(m_filePath, std::move(content), lastGoodCopyPath(m_filePath), std::move(completion),
                              kOwnerOnly);
}

void UserDefaults::noteResult(quint64 save, bool saved, const QString& error)
{
    // Outcomes arrive in order, but synchronize() may have learnt a later one already.
    if (save <= m_noted)
        return;
    m_noted = save;
    if (saved) {
        m_saveFailureReported = false;
        return;
    }
    // Once until a save succeeds again: every later change fails the same way.
    if (!m_saveFailureReported)
        MZR_LOG_ERROR(QStringLiteral("The settings cannot be saved to %1 (%2); changed settings are lost when the app ends")
                          .arg(m_filePath, error));
    m_saveFailureReported = true;
    // Still to be written, unless a later save already carries every change.
    if (save == m_handedOver)
        m_dirty = true;
}

void UserDefaults::saveNow()
{
    if (!m_filePath.isEmpty())
        handOver();
}

bool UserDefaults::synchronize()
{
    if (m_filePath.isEmpty()) {
        m_dirty = false;
        return true;
    }
    handOver();
    if (m_handedOver == 0)
        return true;
    const FileSaveQueue::Result result = m_saver->waitForFile(m_filePath);
    noteResult(m_handedOver, result.saved, result.error);
    return result.saved;
}

} // namespace platform
