/*
 * Fills a model object from a JSON dictionary in steps that run in a fixed order. scan() pairs the
 * dictionary's keys with the configuration's rules or, failing those, with a property of the same
 * name. Attribute blocks run next, then key-path rules store raw or transformed values, and plain
 * keys come last. A rule is an int: zero and up indexes the value mappings, below zero the
 * attribute mappings, as -1 - index. Unusable values are skipped, so an update leaves the old
 * property value in place. The scan points into the configuration's tables, which must not change
 * until the last pass ends.
 */
#include "MZRJSONMapping.h"

#include "foundation/VariantNumber.h"

#include <QJsonDocument>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Recursive: an object step takes one component off the path, while an array hands the whole
// remaining path to its elements. For "a.b" over {"a":[{"b":1},{}]} the second call gets the array
// with "b" and returns [1,null]. A text, number, boolean or null with path left over gives
// Undefined.
QJsonValue valueForKeyPath(const QJsonValue& value, QStringView keyPath)
{
    const qsizetype dot = keyPath.indexOf(u'.');
    const QStringView key = dot < 0 ? keyPath : keyPath.left(dot);
    const QStringView rest = dot < 0 ? QStringView() : keyPath.mid(dot + 1);
    if (value.isObject()) {
        const QJsonValue child = value.toObject().value(key);
        // Without a dot the child is the answer, even when it is null; a missing child ends the
        // descent early.
        if (dot < 0 || child.isUndefined())
            return child;
        return valueForKeyPath(child, rest);
    }
    if (value.isArray()) {
        QJsonArray mapped;
        for (const QJsonValue& element : value.toArray()) {
            const QJsonValue found = valueForKeyPath(element, keyPath);
            // The null keeps positions aligned: element n of the result belongs to element n of
            // the array.
            mapped.append(found.isUndefined() ? QJsonValue(QJsonValue::Null) : found);
        }
        return mapped;
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

QJsonValue mzr_valueForKeyPath(const QJsonObject& dictionary, QStringView keyPath)
{
    const qsizetype dot = keyPath.indexOf(u'.');
    if (dot < 0)
        return dictionary.value(keyPath);
    const QJsonValue child = dictionary.value(keyPath.left(dot));
    if (child.isUndefined())
        return child;
    return valueForKeyPath(child, keyPath.mid(dot + 1));
}

QString mzr_descriptionOfJSONValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // Integers print with all their digits; a double takes the fewest digits that read back as
        // the same number, so 0.1 stays 0.1 and 1e300 becomes 1e+300.
        const QVariant number = mzr_number::fromJSON(value);
        if (number.typeId() == QMetaType::LongLong)
            return QString::number(number.toLongLong());
        return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // A null that is present and a value that is missing print differently.
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("(null)");
}

namespace mzr_number {

QVariant fromJSON(const QJsonValue& value)
{
    // isDouble() holds for numbers stored as integers too, so no JSON number is turned away here.
    if (!value.isDouble())
        return {};
    // Qt keeps integers of the text as integers; 42.0 stays a double, like the backend sent it.
    return value.toVariant();
}

bool isNumber(const QVariant& value) { return platform::isNumber(value); }

qint64 integerValue(const QVariant& value) { return platform::integerFromNumber(value).value_or(0); }

// Testing for a number first keeps a real 0, which gives "0", apart from nil, which integerValue()
// also turns into 0.
QString integerText(const QVariant& value) { return isNumber(value) ? QString::number(integerValue(value)) : QStringLiteral(""); }

} // namespace mzr_number

MZRJSONPropertyTable::MZRJSONPropertyTable(std::initializer_list<MZRJSONProperty> properties)
{
    m_properties.reserve(qsizetype(properties.size()));
    for (const MZRJSONProperty& property : properties) {
        // In a build without assertions a repeated name gets through, and insert() then lets the
        // later entry replace the earlier one.
        Q_ASSERT_X(!m_properties.contains(property.name), "MZRJSONPropertyTable", "a property is listed twice");
        m_properties.insert(property.name, property);
    }
}

// The pointer leads into the hash and holds while the table lives unchanged. The joins made by
// MZRJSONMappingConfiguration::resolvedFor() keep such pointers.
const MZRJSONProperty* MZRJSONPropertyTable::find(const QString& name) const
{
    const auto found = m_properties.constFind(name);
    return found == m_properties.cend() ? nullptr : &found.value();
}

bool MZRJSONMappable::mzr_isValidJSONData(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
    case QJsonValue::Double:
        return true;
    case QJsonValue::String: {
        const QString text = value.toString();
        // One character that is no space is enough. An empty text never enters the loop and is
        // refused like a blank one.
        for (const QChar character : text)
            if (!character.isSpace())
                return true;
        return false;
    }
    // Only the outer level is tested: [null] and {"a":null} count as usable.
    case QJsonValue::Array:
        return !value.toArray().isEmpty();
    case QJsonValue::Object:
        return !value.toObject().isEmpty();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

bool MZRJSONMappable::mzr_hasSettableProperty(const QString& key) const
{
    return mzr_propertyTable().find(key) != nullptr;
}

// Does not look at plainKey, so a property reserved for explicit rules can be set here as well.
bool MZRJSONMappable::mzr_setValueForKey(const QString& key, const QVariant& value)
{
    const MZRJSONProperty* property = mzr_propertyTable().find(key);
    return property && property->setValue(*this, value);
}

// What scan() found, handed from pass to pass so that the dictionary is walked once. `rules`
// points at a list in the configuration's tables and `property` into the class's property table;
// neither is owned here. A key lands in one of the two lists, never in both.
struct MZRJSONMappable::Scan {
    struct Match {
        const QVarLengthArray<int, 2>* rules;
        qsizetype keySize;
        QJsonValue value;
    };
    struct PlainKey {
        const MZRJSONProperty* property;
        QString key;
        QJsonValue value;
    };
    QVarLengthArray<Match, 48> matches;
    QVarLengthArray<PlainKey, 16> plainKeys;
    // The rules joined with this class's properties, when they are shared rules.
    const MZRJSONMappingConfiguration::Resolved* resolved = nullptr;
};

namespace {

// The value at `keyPath`, given the value of its first component (of `keySize`
// characters); a top-level key path reads `top` itself without a copy.
const QJsonValue& valueBelow(const QJsonValue& top, qsizetype keySize, const QString& keyPath, QJsonValue* nested)
{
    // Equal lengths mean that the path is the key itself. For "price.net" under "price" keySize is
    // 5, and mid(6) leaves "net".
    if (keyPath.size() == keySize)
        return top;
    *nested = valueForKeyPath(top, QStringView(keyPath).mid(keySize + 1));
    // The reference is to the caller's variable, which must outlive the use of the result.
    return *nested;
}

} // namespace

// A string is written to `text` even when it is blank and the answer is false; for other types
// `text` stays as it was.
bool mzr_json::usableRawValue(const QJsonValue& value, QString* text)
{
    if (value.isString()) {
        *text = value.toString();
        // all_of() is true for an empty text, so that is refused along with a blank one.
        return !std::all_of(text->cbegin(), text->cend(), [](QChar character) { return character.isSpace(); });
    }
    return MZRJSONMappable::mzr_isValidJSONData(value);
}

// For a string value `text` must already hold it, as usableRawValue() leaves it. It may be moved
// into the property, so callers must not read it afterwards.
bool mzr_json::setRawValue(MZRJSONMappable& object, const MZRJSONProperty& property, const QJsonValue& value, QString& text)
{
    if (property.setJSONValue)
        return property.setJSONValue(object, value, text);
    // The setter sees a QString for a text and a QJsonValue for anything else, the two raw forms
    // that convert() takes.
    return property.setValue(object, value.isString() ? QVariant(std::move(text)) : QVariant::fromValue(value));
}

MZRJSONMappable::Scan MZRJSONMappable::scan(const QJsonObject& dictionary,
                                            const MZRJSONMappingConfiguration& configuration) const
{
    // Driven by the dictionary's keys: an answer names a few of the many keys a model knows.
    Scan result;
    const auto* tables = configuration.tables();
    const MZRJSONPropertyTable& properties = mzr_propertyTable();
    // Null when the tables are not shared or are already joined with another class's properties.
    // The second loop then sorts the keys the same way with separate look-ups.
    result.resolved = configuration.resolvedFor(properties);
    if (result.resolved) {
        // One look-up per key for its rules and its plain-key property.
        const auto& byKey = result.resolved->byKey;
        for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
            const QString key = it.key();
            const qsizetype position = result.resolved->keyIndex.indexOf(key);
            // The index holds the rules' first components and the plain-key names, so a key
            // missing from it can fill nothing.
            if (position < 0)
                continue;
            const auto& found = byKey[std::size_t(position)];
            const auto* rules = found.rules;
            // One live rule claims the key, even if its value later proves unusable, and a
            // property of the same name is then left alone. Only when all rules under the key are
            // removed does it fall through to the plain keys.
            if (rules && std::any_of(rules->cbegin(), rules->cend(), [&](int rule) { return !configuration.isRemoved(rule); })) {
                result.matches.append({rules, key.size(), it.value()});
                continue;
            }
            if (found.plainKeyProperty)
                result.plainKeys.append({found.plainKeyProperty, key, it.value()});
        }
        return result;
    }
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString key = it.key();
        if (tables) {
            const auto found = tables->byFirstComponent.constFind(key);
            if (found != tables->byFirstComponent.cend() && std::any_of(found->cbegin(), found->cend(), [&](int rule) {
                    return !configuration.isRemoved(rule);
                })) {
                result.matches.append({&found.value(), key.size(), it.value()});
                continue;
            }
        }
        const MZRJSONProperty* property = properties.find(key);
        if (property && property->plainKey)
            result.plainKeys.append({property, key, it.value()});
    }
    return result;
}

void MZRJSONMappable::attributePass(const Scan& scan, const MZRJSONMappingConfiguration& configuration,
                                    QStringList* handledKeyPaths, QVarLengthArray<int, 32>* handledRules)
{
    const auto* tables = configuration.tables();
    for (const Scan::Match& match : scan.matches) {
        for (const int rule : *match.rules) {
            if (rule >= 0 || configuration.isRemoved(rule))
                continue;
            // Undoes the numbering: rule -1 is attribute 0, rule -3 is attribute 2.
            const auto& mapping = tables->attributes[std::size_t(-1 - rule)];
            QJsonValue nested;
            const QJsonValue& value = valueBelow(match.value, match.keySize, mapping.keyPath, &nested);
            // An unusable value or an empty block leaves the rule unhandled, so a key-path rule
            // for the same path still gets its turn.
            if (!mzr_isValidJSONData(value) || !mapping.block)
                continue;
            mapping.block(*this, mapping.keyPath, value);
            if (handledKeyPaths)
                handledKeyPaths->append(mapping.keyPath);
            // Rules with an equal key path share their first component, so this match's list holds
            // all of them, the current one included. Handling "a.b" leaves "a.c" in force.
            if (handledRules) {
                // The key path leaves every table: a key-path mapping of it does not run.
                for (const int other : *match.rules) {
                    const QString& otherKeyPath = other >= 0 ? tables->values[std::size_t(other)].keyPath
                                                             : tables->attributes[std::size_t(-1 - other)].keyPath;
                    if (otherKeyPath == mapping.keyPath)
                        handledRules->append(other);
                }
            }
        }
    }
}

void MZRJSONMappable::keyPathPass(const Scan& scan, const MZRJSONMappingConfiguration& configuration,
                                  QStringList* storedKeyPaths)
{
    const auto* tables = configuration.tables();
    for (const Scan::Match& match : scan.matches) {
        for (const int rule : *match.rules) {
            if (rule < 0 || configuration.isRemoved(rule))
                continue;
            const auto& mapping = tables->values[std::size_t(rule)];
            QJsonValue nested;
            const QJsonValue& value = valueBelow(match.value, match.keySize, mapping.keyPath, &nested);
            QString text;
            if (!mzr_json::usableRawValue(value, &text))
                continue;
            // The result decides what is stored. Invalid, because there was no transform or it
            // gave nothing, means the raw value; mzr_JSONNull() means nothing is stored; any other
            // value goes through setValue.
            QVariant result;
            if (mapping.block) {
                result = mapping.block(*this, mapping.propertyKey, mapping.keyPath, value);
            } else if (mapping.objectClass) {
                // A class rule that meets a text, number or boolean leaves the result invalid, so
                // the raw value is offered to the property, which may refuse it.
                if (value.isObject())
                    result = mapping.objectClass.objectWithJSONDictionary(value.toObject());
                else if (value.isArray())
                    result = mapping.objectClass.arrayOfObjectsWithJSONArray(value.toArray());
            }
            if (mzr_isJSONNull(result))
                continue;
            // valueTargets runs parallel to the value mappings, so the rule number indexes both.
            // Without a join the property is looked up by name.
            const MZRJSONProperty* property = scan.resolved ? scan.resolved->valueTargets[std::size_t(rule)]
                                                            : mzr_propertyTable().find(mapping.propertyKey);
            // A rule naming a property the class does not list stores nothing, though its block
            // has already run.
            if (!property)
                continue;
            const bool stored = result.isValid() ? property->setValue(*this, result)
                                                 : mzr_json::setRawValue(*this, *property, value, text);
            if (stored && storedKeyPaths)
                storedKeyPaths->append(mapping.keyPath);
        }
    }
}

void MZRJSONMappable::plainKeyPass(const Scan& scan, QStringList* storedKeys)
{
    for (const Scan::PlainKey& plain : scan.plainKeys) {
        QString text;
        if (!mzr_json::usableRawValue(plain.value, &text))
            continue;
        // setRawValue() stands first in the condition because the value must be stored even when
        // the caller wants no list.
        if (mzr_json::setRawValue(*this, *plain.property, plain.value, text) && storedKeys)
            storedKeys->append(plain.key);
    }
}

void MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                             MZRJSONMappingConfiguration& configuration)
{
    // The scan sees every rule before any is removed: the first component of each
    // configured key path stays out of the plain-key pass.
    const Scan found = scan(dictionary, configuration);
    QVarLengthArray<int, 32> handled;
    attributePass(found, configuration, nullptr, &handled);
    // Removals go into the configuration's own list and not into the tables, which other
    // configurations may share and into which `found` still points. keyPathPass() tests each rule
    // against that list and so skips these.
    for (const int rule : handled)
        if (!configuration.isRemoved(rule))
            configuration.m_removed.append(rule);
    keyPathPass(found, configuration, nullptr);
    plainKeyPass(found, nullptr);
}

QStringList MZRJSONMappable::mzr_attributeMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                                    const MZRJSONMappingConfiguration& configuration)
{
    QStringList handled;
    attributePass(scan(dictionary, configuration), configuration, &handled, nullptr);
    return handled;
}

QStringList
MZRJSONMappable::mzr_attributesToPropertyMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                                   const MZRJSONMappingConfiguration& configuration)
{
    QStringList stored;
    // A fresh scan, so rules the caller removed after the attribute pass are left out.
    keyPathPass(scan(dictionary, configuration), configuration, &stored);
    return stored;
}

// Works from a list of key paths instead of a configuration. A list taken from allAttributes()
// must be taken before handled rules are removed: removed rules drop out of it, and their keys
// would then count as plain.
QStringList
MZRJSONMappable::mzr_genericAttributesToPropertyMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                                          const QStringList& ignoreAttributes)
{
    // Views into the strings of `ignoreAttributes`, which outlives this call. Only first
    // components count: "address.city" keeps the whole key "address" out.
    QVarLengthArray<QStringView, 128> ignoredKeys;
    for (const QString& keyPath : ignoreAttributes) {
        const qsizetype dot = keyPath.indexOf(u'.');
        ignoredKeys.append(dot < 0 ? QStringView(keyPath) : QStringView(keyPath).left(dot));
    }
    const MZRJSONPropertyTable& table = mzr_propertyTable();
    QStringList stored;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString key = it.key();
        const MZRJSONProperty* property = table.find(key);
        if (!property || !property->plainKey)
            continue;
        if (std::find(ignoredKeys.cbegin(), ignoredKeys.cend(), QStringView(key)) != ignoredKeys.cend())
            continue;
        const QJsonValue value = it.value();
        if (!mzr_isValidJSONData(value))
            continue;
        // The value travels as a QJsonValue inside a QVariant, which convert() unpacks;
        // setJSONValue is not used on this route.
        if (property->setValue(*this, QVariant::fromValue(value)))
            stored.append(key);
    }
    return stored;
}
