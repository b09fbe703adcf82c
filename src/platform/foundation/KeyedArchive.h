#pragma once

#include "foundation/ClassRegistry.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// An object that can be written to a keyed archive. Reading goes through the factory
// registered for its class name (KeyedUnarchiver::registerClass).
class Coding {
public:
    virtual ~Coding() = default;
    virtual QString archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

// Our keyed archive: CBOR, each object a tagged map of its class name and its keys.
class KeyedArchiver {
public:
    static QByteArray archivedDataWithRootObject(const Coding& object);
    template <typename T>
    static QByteArray archivedDataWithRootObjects(const std::vector<std::shared_ptr<T>>& objects)
    {
        QCborArray array;
        for (const auto& object : objects)
            array.append(object ? encodedObject(*object) : QCborValue(QCborValue::Null));
        return wrapRoot(QCborValue(array));
    }

    // One object's archive, kept by callers that write long lists often: an array root is
    // then put together from these chunks without encoding every object again. The result
    // equals archivedDataWithRootObjects of the same objects.
    static QByteArray encodedObjectData(const Coding& object);
    static QByteArray archivedDataWithRootArrayOfEncodedObjects(const std::vector<QByteArray>& encodedObjects);

    // A nil value (null pointer, null string, invalid variant) stores nothing under the key.
    void encodeObject(const QString& key, const std::shared_ptr<const Coding>& object);
    template <typename T>
    void encodeObjects(const QString& key, const std::vector<std::shared_ptr<T>>& objects)
    {
        QCborArray array;
        for (const auto& object : objects)
            if (object)
                array.append(encodedObject(*object));
        m_map.insert(key, array);
    }
    void encodeString(const QString& key, const QString& value);
    void encodeBool(const QString& key, bool value);
    void encodeInteger(const QString& key, qint64 value);
    void encodeDouble(const QString& key, double value);
    // A number object: an integer or double QVariant; invalid stores nothing.
    void encodeNumber(const QString& key, const QVariant& number);
    void encodeData(const QString& key, const QByteArray& value);
    void encodeDate(const QString& key, const QDateTime& value);
    void encodeURL(const QString& key, const QUrl& value);
    // Strings, numbers, booleans, dates, data, lists and maps of those.
    void encodePropertyList(const QString& key, const QVariant& value);

private:
    static QCborValue encodedObject(const Coding& object);
    static QByteArray wrapRoot(const QCborValue& root);
    QCborMap m_map;
};

// Reads our keyed archives. Every value is checked against the type its reader asks
// for; damaged or hostile data gives nil, never a crash.
class KeyedUnarchiver {
public:
    using Factory = std::function<std::shared_ptr<Coding>(KeyedUnarchiver&)>;
    using Registry = ClassRegistry<std::shared_ptr<Coding>, KeyedUnarchiver&>;

    template <typename T>
    static void registerClass(const QString& name)
    {
        Registry::registerClass(name, [](KeyedUnarchiver& coder) -> std::shared_ptr<Coding> { return T::decode(coder); });
    }
    // Classes with a static `ClassName` register themselves on first read.
    template <typename T>
    static void ensureRegistered()
    {
        if constexpr (requires { T::ClassName; }) {
            if (!Registry::contains(T::ClassName))
                registerClass<T>(T::ClassName);
        }
    }
    // Archives written under an older class name read as the new class.
    static void registerClassAlias(const QString& oldName, const QString& newName);
    static QString resolvedClassName(const QString& name);

    // Whether the data is one of our archives as a whole, as the readers below take it;
    // what the objects in it hold is not checked.
    static bool isReadableArchive(const QByteArray& data);

    template <typename T>
    static std::shared_ptr<T> unarchiveObjectOfClass(const QByteArray& data)
    {
        ensureRegistered<T>();
        return std::dynamic_pointer_cast<T>(decodeValue(unwrapRoot(data), 0));
    }
    // Elements of another class are left out; damaged data gives an empty list.
    template <typename T>
    static std::vector<std::shared_ptr<T>> unarchiveArrayOfClass(const QByteArray& data)
    {
        ensureRegistered<T>();
        return objectsOf<T>(unwrapRoot(data), 0);
    }

    bool containsValueForKey(const QString& key) const { return m_map.contains(key); }
    QString decodeString(const QString& key) const;
    bool decodeBool(const QString& key) const;
    qint64 decodeInteger(const QString& key) const;
    double decodeDouble(const QString& key) const;
    QVariant decodeNumber(const QString& key) const;
    QByteArray decodeData(const QString& key) const;
    QDateTime decodeDate(const QString& key) const;
    QUrl decodeURL(const QString& key) const;
    QVariant decodePropertyList(const QString& key) const;

    template <typename T>
    std::shared_ptr<T> decodeObjectOfClass(const QString& key) const
    {
        ensureRegistered<T>();
        return std::dynamic_pointer_cast<T>(decodeValue(m_map.value(key), m_depth + 1));
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> decodeArrayOfObjectsOfClass(const QString& key) const
    {
        ensureRegistered<T>();
        return objectsOf<T>(m_map.value(key), m_depth + 1);
    }

private:
    KeyedUnarchiver(QCborMap map, int depth) : m_map(std::move(map)), m_depth(depth) {}

    static QCborValue unwrapRoot(const QByteArray& data);
    // The root, or the reason the data is no archive.
    static QCborValue readRoot(const QByteArray& data, QString* failure);
    static std::shared_ptr<Coding> decodeValue(const QCborValue& value, int depth);
    template <typename T>
    static std::vector<std::shared_ptr<T>> objectsOf(const QCborValue& value, int depth)
    {
        std::vector<std::shared_ptr<T>> result;
        if (!value.isArray())
            return result;
        for (const QCborValue& element : value.toArray())
            if (auto object = std::dynamic_pointer_cast<T>(decodeValue(element, depth)))
                result.push_back(std::move(object));
        return result;
    }

    QCborMap m_map;
    int m_depth = 0;
};

} // namespace platform
