/*
 * Turns objects into tagged CBOR maps and back, checking the type of each value it reads. On
 * writing, an object fills the map of a fresh coder, nested objects take the same path, and the
 * root is wrapped together with format name and version. On reading, readRoot checks that wrapper,
 * then decodeValue resolves aliases and calls the factory registered for the class, which pulls
 * its keys from a coder that carries the nesting depth. Classes and aliases must be registered
 * before an archive naming them is read.
 */
#include "foundation/KeyedArchive.h"

#include "foundation/Log.h"
#include "foundation/VariantNumber.h"

#include <QCborArray>
#include <QHash>

namespace platform {

namespace {

const QCborTag kObjectTag = QCborTag(0x4d5a52); // an archived object: {"$class": name, keys...}
const QString kClassKey = QStringLiteral("$class");
const QString kFormatKey = QStringLiteral("$archiver");
const QString kFormatName = QStringLiteral("MZRKeyedArchive");
const QString kVersionKey = QStringLiteral("$version");
const QString kRootKey = QStringLiteral("$top");
constexpr int kMaxDepth = 32; // deeper nesting is hostile: our models nest a few levels

// The table has no lock: register aliases before other threads read archives.
QHash<QString, QString>& aliases()
{
    static QHash<QString, QString> table;
    return table;
}

// One unfit value anywhere, null included, refuses the whole tree. Depth goes on from the object
// holding the value: under an object at depth 30 the list itself counts as 30, its elements as 31,
// theirs as 32, and anything deeper fails. This also bounds the recursion.
bool isPropertyListCbor(const QCborValue& value, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (value.isArray()) {
        for (const QCborValue& element : value.toArray())
            if (!isPropertyListCbor(element, depth + 1))
                return false;
        return true;
    }
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!it.key().isString() || !isPropertyListCbor(it.value(), depth + 1))
                return false;
        return true;
    }
    return value.isString() || value.isInteger() || value.isDouble() || value.isBool() || value.isByteArray()
           || value.isDateTime();
}

} // namespace

// --- writing

QCborValue KeyedArchiver::encodedObject(const Coding& object)
{
    // A coder for each object keeps equal keys of parent and child apart. Nested objects come back
    // here through encodeObject, so they must form a tree: one held twice is written twice, and a
    // cycle would not end.
    KeyedArchiver coder;
    object.encodeWithCoder(coder);
    // Inserted after the object's own keys, so the real class name wins should the object have
    // used the same key.
    coder.m_map.insert(kClassKey, object.archiveClassName());
    return QCborValue(kObjectTag, coder.m_map);
}

// The root has to go in last: archivedDataWithRootArrayOfEncodedObjects counts on its bytes ending
// the data.
QByteArray KeyedArchiver::wrapRoot(const QCborValue& root)
{
    QCborMap archive;
    archive.insert(kFormatKey, kFormatName);
    archive.insert(kVersionKey, 1);
    archive.insert(kRootKey, root);
    return archive.toCborValue().toCbor();
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const Coding& object) { return wrapRoot(encodedObject(object)); }

QByteArray KeyedArchiver::encodedObjectData(const Coding& object) { return encodedObject(object).toCbor(); }

QByteArray KeyedArchiver::archivedDataWithRootArrayOfEncodedObjects(const std::vector<QByteArray>& encodedObjects)
{
    // The root map ends with "$top"; an empty array there is the single byte 0x80, which
    // is replaced by the header of the real array, followed by the chunks as they are.
    QByteArray data = wrapRoot(QCborValue(QCborArray()));
    Q_ASSERT(data.endsWith(char(0x80)));
    data.chop(1);
    const quint64 count = encodedObjects.size();
    // Nine bytes is the longest array header: the leading byte and a count of eight.
    qsizetype size = data.size() + 9;
    for (const QByteArray& chunk : encodedObjects)
        size += chunk.size();
    data.reserve(size);
    // A count up to 23 fits in the leading byte itself: three chunks give 0x83.
    if (count < 24) {
        data.append(char(0x80 | count));
    } else {
        // A larger count follows in the smallest of 1, 2, 4 or 8 bytes, highest byte first: 300
        // chunks give 0x99, then 300 >> 8 = 0x01, then 0x2c.
        int bytes = count < 0x100 ? 1 : count < 0x10000 ? 2 : count < 0x100000000ULL ? 4 : 8;
        data.append(char(bytes == 1 ? 0x98 : bytes == 2 ? 0x99 : bytes == 4 ? 0x9a : 0x9b));
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            data.append(char((count >> shift) & 0xff));
    }
    // Each chunk has to be exactly one encoded object, as encodedObjectData makes it; an empty one
    // would leave the header's count too high.
    for (const QByteArray& chunk : encodedObjects)
        data.append(chunk);
    return data;
}

void KeyedArchiver::encodeObject(const QString& key, const std::shared_ptr<const Coding>& object)
{
    if (object)
        m_map.insert(key, encodedObject(*object));
}

void KeyedArchiver::encodeString(const QString& key, const QString& value)
{
    // An empty string is stored and only a null one leaves the key out, so containsValueForKey can
    // tell them apart.
    if (!value.isNull())
        m_map.insert(key, value);
}

void KeyedArchiver::encodeBool(const QString& key, bool value) { m_map.insert(key, value); }
void KeyedArchiver::encodeInteger(const QString& key, qint64 value) { m_map.insert(key, value); }
void KeyedArchiver::encodeDouble(const QString& key, double value) { m_map.insert(key, value); }

// The stored kind follows the variant's type, and decodeNumber answers in the wide form: an int 5
// returns as a qint64, a float as a double. Other types, numeric strings among them, store
// nothing.
void KeyedArchiver::encodeNumber(const QString& key, const QVariant& number)
{
    switch (number.typeId()) {
    case QMetaType::Bool:
        m_map.insert(key, number.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        m_map.insert(key, number.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        m_map.insert(key, number.toDouble());
        break;
    default:
        break;
    }
}

void KeyedArchiver::encodeData(const QString& key, const QByteArray& value)
{
    if (!value.isNull())
        m_map.insert(key, value);
}

void KeyedArchiver::encodeDate(const QString& key, const QDateTime& value)
{
    if (value.isValid())
        m_map.insert(key, QCborValue(value));
}

void KeyedArchiver::encodeURL(const QString& key, const QUrl& value)
{
    if (!value.isEmpty())
        m_map.insert(key, QCborValue(value));
}

void KeyedArchiver::encodePropertyList(const QString& key, const QVariant& value)
{
    if (value.isValid())
        m_map.insert(key, QCborValue::fromVariant(value));
}

// --- reading

void KeyedUnarchiver::registerClassAlias(const QString& oldName, const QString& newName)
{
    aliases().insert(oldName, newName);
}

// Follows one step only: with Old to Mid and Mid to New registered, Old gives Mid. A name without
// an alias comes back unchanged.
QString KeyedUnarchiver::resolvedClassName(const QString& name) { return aliases().value(name, name); }

// Callers take an empty failure text as success, so each path that refuses the data has to set it.
QCborValue KeyedUnarchiver::readRoot(const QByteArray& data, QString* failure)
{
    QCborParserError error;
    const QCborValue archive = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !archive.isMap()) {
        *failure = QStringLiteral("Archive is damaged: %1")
                       .arg(error.error != QCborError::NoError ? error.errorString() : QStringLiteral("no archive"));
        return {};
    }
    const QCborMap map = archive.toMap();
    // The version compares as a double: a damaged 1e300 must not be cast to an integer.
    if (map.value(kFormatKey).toString() != kFormatName || map.value(kVersionKey).toDouble(-1) != 1.0) {
        *failure = QStringLiteral("Archive is of an unknown format");
        return {};
    }
    return map.value(kRootKey);
}

QCborValue KeyedUnarchiver::unwrapRoot(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QString failure;
    const QCborValue root = readRoot(data, &failure);
    if (!failure.isEmpty())
        MZR_LOG_ERROR(failure);
    return root;
}

bool KeyedUnarchiver::isReadableArchive(const QByteArray& data)
{
    QString failure;
    readRoot(data, &failure);
    return !data.isEmpty() && failure.isEmpty();
}

std::shared_ptr<Coding> KeyedUnarchiver::decodeValue(const QCborValue& value, int depth)
{
    // Null list elements and the undefined value of a missing key stop here, as they carry no
    // object tag. The root has depth 0, so an object at depth 32 is still read and one at 33 is
    // dropped, which bounds the recursion through the factories.
    if (depth > kMaxDepth || !value.isTag() || value.tag() != kObjectTag)
        return nullptr;
    const QCborValue content = value.taggedValue();
    if (!content.isMap())
        return nullptr;
    const QCborMap map = content.toMap();
    const QCborValue className = map.value(kClassKey);
    if (!className.isString())
        return nullptr;
    const QString name = resolvedClassName(className.toString());
    if (!Registry::contains(name)) {
        MZR_LOG_ERROR(QStringLiteral("Archive holds an unknown class %1").arg(name));
        return nullptr;
    }
    KeyedUnarchiver coder(map, depth);
    return Registry::create(name, coder);
}

QString KeyedUnarchiver::decodeString(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    return value.isString() ? value.toString() : QString();
}

bool KeyedUnarchiver::decodeBool(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    if (value.isBool())
        return value.toBool();
    // A nonzero integer counts as true; a double is not converted and reads as false.
    if (value.isInteger())
        return value.toInteger() != 0;
    return false;
}

qint64 KeyedUnarchiver::decodeInteger(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble()) // 1e300, NaN or -inf is damage: read as missing
        return integerFromDouble(value.toDouble()).value_or(0);
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

double KeyedUnarchiver::decodeDouble(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    if (value.isDouble() || value.isInteger())
        return value.toDouble();
    return 0.0;
}

QVariant KeyedUnarchiver::decodeNumber(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    if (value.isInteger())
        return QVariant(value.toInteger());
    if (value.isDouble())
        return QVariant(value.toDouble());
    if (value.isBool())
        return QVariant(value.toBool());
    return {};
}

QByteArray KeyedUnarchiver::decodeData(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    return value.isByteArray() ? value.toByteArray() : QByteArray();
}

QDateTime KeyedUnarchiver::decodeDate(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    return value.isDateTime() ? value.toDateTime() : QDateTime();
}

QUrl KeyedUnarchiver::decodeURL(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    return value.isUrl() ? value.toUrl() : QUrl();
}

QVariant KeyedUnarchiver::decodePropertyList(const QString& key) const
{
    const QCborValue value = m_map.value(key);
    // Checked before toVariant walks the value, so the conversion only meets a tree of bounded
    // depth. The undefined value of a missing key fails the check too.
    if (!isPropertyListCbor(value, m_depth))
        return {};
    return value.toVariant();
}

} // namespace platform
