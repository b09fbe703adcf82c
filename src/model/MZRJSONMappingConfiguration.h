#pragma once

#include "MZRJSONKeyIndex.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MZRJSONMappable;
class MZRJSONPropertyTable;
struct MZRJSONProperty;

// A model class as the target of a class mapping: builds one object from a JSON object
// or a list of them from a JSON array, each wrapped in a QVariant.
struct MZRJSONClass {
    QVariant (*objectWithJSONDictionary)(const QJsonObject&) = nullptr;
    QVariant (*arrayOfObjectsWithJSONArray)(const QJsonArray&) = nullptr;

    template <typename T> static MZRJSONClass of(); // defined in MZRJSONMapping.h

    explicit operator bool() const { return objectWithJSONDictionary != nullptr; }
};

// The rules for mapping one dictionary into one object. A configuration serves exactly
// one mapping: the mapping removes the rules it has applied.
//
// Blocks receive the object being mapped rather than capturing it, so a model class
// builds its rules once and every mapping shares them (addMappingsFromConfiguration);
// a configuration copies shared rules only when it is changed.
class MZRJSONMappingConfiguration {
public:
    // (object, property key, key path, usable value) -> what to store; an invalid
    // QVariant stores the raw value instead, mzr_JSONNull() leaves the property untouched.
    using TransformBlock = std::function<QVariant(MZRJSONMappable& object, const QString& propertyKey,
                                                  const QString& keyPath, const QJsonValue& value)>;
    // (object, key path, usable value); sets whatever it likes on the object.
    using AttributeBlock
        = std::function<void(MZRJSONMappable& object, const QString& keyPath, const QJsonValue& value)>;

    // A key-path mapping with its transform block or class mapping (at most one of them).
    struct ValueMapping {
        QString keyPath;
        QString propertyKey;
        TransformBlock block;
        MZRJSONClass objectClass;
    };
    struct AttributeMapping {
        QString keyPath;
        AttributeBlock block;
    };

    // A later registration of the same key path replaces the property key and keeps a
    // transform or class registered before.
    void addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey);
    // Also drops a class mapping of the key path.
    void addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey, TransformBlock block);
    // Also drops a transform block of the key path.
    void addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey, MZRJSONClass objectClass);
    void setMappingForAttributeKeyPath(const QString& keyPath, AttributeBlock block);
    // Every rule of `rules`, as if registered here in its order.
    void addMappingsFromConfiguration(const MZRJSONMappingConfiguration& rules);

    // No rule registered: the object's own rules are all that will apply.
    bool isEmpty() const { return !m_tables || (m_tables->values.empty() && m_tables->attributes.empty()); }
    // The key paths of all key-path mappings, then those of all attribute blocks.
    QStringList allAttributes() const;
    // Removes the key paths from every table.
    void removeAttributeMappings(const QStringList& keyPaths);

    // The tables, in registration order.
    std::vector<ValueMapping> keyPathMappings() const;
    std::vector<AttributeMapping> attributeMappings() const;
    // Key path -> property key of every key-path mapping.
    QHash<QString, QString> valueMappings() const;
    QStringList blockMappings() const;
    QStringList classMappings() const;

private:
    friend class MZRJSONMappable;

    // Rule indices under one first component: values as i, attribute blocks as -1 - i.
    using RuleIndices = QVarLengthArray<int, 2>;
    // The tables joined with one class's properties, so a mapping finds everything a key
    // stands for with one look-up and stores without looking a property up by name.
    struct Resolved {
        struct Key {
            const RuleIndices* rules = nullptr; // the rules under this first component
            const MZRJSONProperty* plainKeyProperty = nullptr;
        };
        const MZRJSONPropertyTable* properties = nullptr;
        MZRJSONKeyIndex keyIndex;
        std::vector<Key> byKey; // by position in keyIndex
        // The property of each key-path mapping (by index of `values`), null when none.
        std::vector<const MZRJSONProperty*> valueTargets;
    };
    struct Tables {
        Tables() = default;
        Tables(const Tables&) = delete;
        Tables& operator=(const Tables&) = delete;
        ~Tables() { delete resolved.load(std::memory_order_acquire); }

        std::vector<ValueMapping> values;
        std::vector<AttributeMapping> attributes;
        QHash<QString, RuleIndices> byFirstComponent;
        // Made on first use while shared, for the class first mapped with them.
        mutable std::atomic<const Resolved*> resolved{nullptr};
    };

    const Tables* tables() const { return m_tables.get(); }
    // The tables joined with `properties`, when the tables are a class's shared rules
    // (made once for them); null for tables of this configuration alone.
    const Resolved* resolvedFor(const MZRJSONPropertyTable& properties) const;
    // The tables to change: copied first while another configuration shares them.
    Tables& mutableTables();
    ValueMapping& valueMapping(const QString& keyPath, const QString& propertyKey);
    static void index(Tables& tables, const QString& keyPath, int rule);
    bool isRemoved(int rule) const { return !m_removed.isEmpty() && m_removed.contains(rule); }

    // Shared with the model's prototype until this configuration changes.
    std::shared_ptr<Tables> m_tables;
    // Rules removed but still in the tables.
    QVarLengthArray<int, 32> m_removed;
};

// The JSON null object as a transform result: leave the property as it is.
QVariant mzr_JSONNull();
bool mzr_isJSONNull(const QVariant& value);
