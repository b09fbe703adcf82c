#pragma once

// The one way backend JSON becomes model objects. A model class derives from
// MZRJSONObject<Self>, lists its settable properties in a static table
// (`jsonPropertyTable()`), and overrides mzr_updatePropertiesWithJSONDictionary to add
// its rules (built once per class) to the configuration before handing over to the
// machinery here.

#include "MZRJSONMappingConfiguration.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

class MZRJSONMappable;

// The value at a dot-separated key path. Objects are descended; an array maps the rest
// of the path over its elements (null where an element has nothing). Undefined when
// nothing is there.
QJsonValue mzr_valueForKeyPath(const QJsonObject& dictionary, QStringView keyPath);

// A JSON value as "%@" prints it: text as it is, numbers in their shortest form,
// booleans as 1 and 0, arrays and objects as compact JSON.
QString mzr_descriptionOfJSONValue(const QJsonValue& value);

// Numbers as the model keeps them: a QVariant holding qint64 or double (or bool), invalid
// for nil.
namespace mzr_number {
// An integer when the JSON number has no fraction, else a double; invalid for non-numbers.
QVariant fromJSON(const QJsonValue& value);
bool isNumber(const QVariant& value);
// The integer value, fractions cut off toward zero; 0 for nil, for non-numbers and for
// numbers no integer holds (1e300, NaN), which are damaged.
qint64 integerValue(const QVariant& value);
// The decimal text of a number, as the services take an id; empty (refused by them) for
// anything else.
QString integerText(const QVariant& value);
} // namespace mzr_number

// How a mapped value goes into a property of type T. The value is either the raw JSON
// (a QJsonValue) or what a transform made of it (a value of type T). Values that do not
// fit the property are refused, so a text never lands in a number property.
namespace mzr_json {

// A model number into an arithmetic property; refused when it is no number.
template <typename T> bool convertNumber(const QVariant& number, T& out)
{
    if (!mzr_number::isNumber(number))
        return false;
    if constexpr (std::is_integral_v<T>)
        out = static_cast<T>(mzr_number::integerValue(number));
    else
        out = static_cast<T>(number.toDouble());
    return true;
}

template <typename T> bool convert(const QVariant& value, T& out)
{
    if (value.metaType() == QMetaType::fromType<T>()) {
        out = *static_cast<const T*>(value.constData());
        return true;
    }
    const bool isJSON = value.metaType() == QMetaType::fromType<QJsonValue>();
    const QJsonValue json
        = isJSON ? *static_cast<const QJsonValue*>(value.constData()) : QJsonValue(QJsonValue::Undefined);
    if constexpr (std::is_same_v<T, QString>) {
        if (!json.isString())
            return false;
        out = json.toString();
        return true;
    } else if constexpr (std::is_same_v<T, QVariant>) {
        const QVariant number = isJSON ? (json.isBool() ? QVariant(json.toBool()) : mzr_number::fromJSON(json)) : value;
        if (!mzr_number::isNumber(number))
            return false;
        out = number;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (json.isBool() || json.isDouble()) {
            out = json.isBool() ? json.toBool() : json.toDouble() != 0.0;
            return true;
        }
        if (!isJSON && mzr_number::isNumber(value)) {
            out = value.toBool();
            return true;
        }
        return false;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return convertNumber(isJSON ? mzr_number::fromJSON(json) : value, out);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!json.isArray())
            return false;
        QStringList list;
        for (const QJsonValue& element : json.toArray()) {
            if (!element.isString())
                return false;
            list.append(element.toString());
        }
        out = list;
        return true;
    } else if constexpr (std::is_same_v<T, QVariantList>) {
        if (!json.isArray())
            return false;
        out = json.toArray().toVariantList();
        return true;
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        if (!json.isObject())
            return false;
        out = json.toObject();
        return true;
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        if (!json.isArray())
            return false;
        out = json.toArray();
        return true;
    } else {
        // Dates, URLs and model objects only come from transforms and class mappings.
        return false;
    }
}

// The raw JSON value straight into a property of type T, as convert() would take it from
// a QVariant, without the QVariant. `text` holds the value already read when it is a text.
template <typename T> bool convertJSON(const QJsonValue& json, QString& text, T& out)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!json.isString())
            return false;
        out = std::move(text);
        return true;
    } else if constexpr (std::is_same_v<T, QVariant>) {
        const QVariant number = json.isBool() ? QVariant(json.toBool()) : mzr_number::fromJSON(json);
        if (!mzr_number::isNumber(number))
            return false;
        out = number;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.isBool() && !json.isDouble())
            return false;
        out = json.isBool() ? json.toBool() : json.toDouble() != 0.0;
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return convertNumber(mzr_number::fromJSON(json), out);
    } else {
        return json.isString() ? convert(QVariant(std::move(text)), out) : convert(QVariant::fromValue(json), out);
    }
}

} // namespace mzr_json

// One settable property of a model class: its name and how a value goes into it.
struct MZRJSONProperty {
    QString name;
    bool (*setValue)(MZRJSONMappable& object, const QVariant& value) = nullptr;
    // False: only explicit rules fill the property, never a top-level key of its name.
    bool plainKey = true;
    // The raw JSON value (a text already read into `text`), without a QVariant between.
    bool (*setJSONValue)(MZRJSONMappable& object, const QJsonValue& value, QString& text) = nullptr;
};

namespace mzr_json {
// Whether a raw value is usable (MZRJSONMappable::mzr_isValidJSONData); a text is read once
// into `text`, for the test and for the property.
bool usableRawValue(const QJsonValue& value, QString* text);
// The raw value into the property: straight from the JSON where the property can.
bool setRawValue(MZRJSONMappable& object, const MZRJSONProperty& property, const QJsonValue& value, QString& text);
} // namespace mzr_json

// The settable properties of one model class, built once per class.
class MZRJSONPropertyTable {
public:
    MZRJSONPropertyTable(std::initializer_list<MZRJSONProperty> properties);
    const MZRJSONProperty* find(const QString& name) const;
    QStringList names() const { return m_properties.keys(); }

private:
    QHash<QString, MZRJSONProperty> m_properties;
};

namespace mzr_json::detail {
template <typename> struct MemberTraits;
template <typename Object, typename Type> struct MemberTraits<Type Object::*> {
    using ObjectType = Object;
    using ValueType = Type;
};
template <typename> struct SetterTraits;
template <typename Object, typename Argument> struct SetterTraits<void (Object::*)(Argument)> {
    using ObjectType = Object;
    using ValueType = std::remove_cvref_t<Argument>;
};
} // namespace mzr_json::detail

// A table entry for a data member: mzr_jsonProperty<&MZRShopArticle::m_titel>("titel").
template <auto Member> MZRJSONProperty mzr_jsonProperty(const QString& name, bool plainKey = true)
{
    using Traits = mzr_json::detail::MemberTraits<decltype(Member)>;
    return {name,
            [](MZRJSONMappable& object, const QVariant& value) {
                typename Traits::ValueType converted{};
                if (!mzr_json::convert(value, converted))
                    return false;
                static_cast<typename Traits::ObjectType&>(object).*Member = std::move(converted);
                return true;
            },
            plainKey,
            [](MZRJSONMappable& object, const QJsonValue& value, QString& text) {
                typename Traits::ValueType converted{};
                if (!mzr_json::convertJSON(value, text, converted))
                    return false;
                static_cast<typename Traits::ObjectType&>(object).*Member = std::move(converted);
                return true;
            }};
}

// A table entry for a property with a setter of its own (one that also derives values).
template <auto Setter> MZRJSONProperty mzr_jsonSetterProperty(const QString& name, bool plainKey = true)
{
    using Traits = mzr_json::detail::SetterTraits<decltype(Setter)>;
    return {name,
            [](MZRJSONMappable& object, const QVariant& value) {
                typename Traits::ValueType converted{};
                if (!mzr_json::convert(value, converted))
                    return false;
                (static_cast<typename Traits::ObjectType&>(object).*Setter)(std::move(converted));
                return true;
            },
            plainKey,
            [](MZRJSONMappable& object, const QJsonValue& value, QString& text) {
                typename Traits::ValueType converted{};
                if (!mzr_json::convertJSON(value, text, converted))
                    return false;
                (static_cast<typename Traits::ObjectType&>(object).*Setter)(std::move(converted));
                return true;
            }};
}

// The mapping itself, shared by every model class.
class MZRJSONMappable {
public:
    virtual ~MZRJSONMappable() = default;

    // Maps `dictionary` into this object with the rules of `configuration` (which it
    // consumes). Models override it to register their rules first, then call this one.
    // Also used to update an existing object: only what the dictionary supplies changes.
    virtual void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                        MZRJSONMappingConfiguration& configuration);

    // Usable: not missing or null, arrays and objects not empty, text not blank.
    // Numbers, 0 and false included, are always usable.
    static bool mzr_isValidJSONData(const QJsonValue& value);

    // The three passes; each returns the key paths or keys it stored. The attribute pass
    // leaves removing what it handled to its caller.
    QStringList mzr_attributeMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                       const MZRJSONMappingConfiguration& configuration);
    QStringList mzr_attributesToPropertyMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                                  const MZRJSONMappingConfiguration& configuration);
    QStringList mzr_genericAttributesToPropertyMappingWithJSONDictionary(const QJsonObject& dictionary,
                                                                         const QStringList& ignoreAttributes);

    // Key-value coding of the mapped properties: false when the object has no settable
    // property of that name or the value does not fit it.
    bool mzr_setValueForKey(const QString& key, const QVariant& value);
    bool mzr_hasSettableProperty(const QString& key) const;

protected:
    virtual const MZRJSONPropertyTable& mzr_propertyTable() const = 0;

private:
    struct Scan;
    // One walk over the dictionary's keys: the rules under each key, and the plain keys.
    Scan scan(const QJsonObject& dictionary, const MZRJSONMappingConfiguration& configuration) const;
    void attributePass(const Scan& scan, const MZRJSONMappingConfiguration& configuration, QStringList* handledKeyPaths,
                       QVarLengthArray<int, 32>* handledRules);
    void keyPathPass(const Scan& scan, const MZRJSONMappingConfiguration& configuration, QStringList* storedKeyPaths);
    void plainKeyPass(const Scan& scan, QStringList* storedKeys);
};

// Base of every mapped model class: the typed entry points.
template <typename Derived> class MZRJSONObject : public MZRJSONMappable {
public:
    // A new object with the dictionary mapped into it; an empty dictionary gives an
    // object with nothing set.
    static std::shared_ptr<Derived> mzr_objectWithJSONDictionary(const QJsonObject& dictionary)
    {
        auto object = std::make_shared<Derived>();
        MZRJSONMappingConfiguration configuration;
        object->mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
        return object;
    }

    // One object per element, in order; elements that are not objects are left out.
    static std::vector<std::shared_ptr<Derived>> mzr_arrayOfObjectsWithJSONArray(const QJsonArray& array)
    {
        std::vector<std::shared_ptr<Derived>> objects;
        objects.reserve(array.size());
        for (const QJsonValue& element : array)
            if (element.isObject())
                objects.push_back(mzr_objectWithJSONDictionary(element.toObject()));
        return objects;
    }

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return Derived::jsonPropertyTable(); }
};

template <typename T> MZRJSONClass MZRJSONClass::of()
{
    MZRJSONClass objectClass;
    objectClass.objectWithJSONDictionary = [](const QJsonObject& dictionary) {
        return QVariant::fromValue(T::mzr_objectWithJSONDictionary(dictionary));
    };
    objectClass.arrayOfObjectsWithJSONArray
        = [](const QJsonArray& array) { return QVariant::fromValue(T::mzr_arrayOfObjectsWithJSONArray(array)); };
    return objectClass;
}
