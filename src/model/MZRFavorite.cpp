/*
 * Builds favourites from direct values, JSON or a keyed archive, and writes them out as an
 * inspiration module or an archive. From JSON, the property table takes title and parameter
 * directly, while the rules in mzr_updatePropertiesWithJSONDictionary convert type, shop type and
 * the first sub-element. encodeWithCoder and decode have to stay in step, key for key.
 */
#include "MZRFavorite.h"

#include "MZRShopType.h"
#include "MZRStringAddition.h"

#include <QHash>
#include <QJsonArray>

#include <limits>

namespace {

// The type, shop type, title and parameter keys name both JSON fields and archive entries, so
// renaming one also cuts off values already archived under it.
const QString kTypeKey = QStringLiteral("type");
const QString kShopTypeKey = QStringLiteral("shopType");
const QString kTitleKey = QStringLiteral("title");
const QString kParameterKey = QStringLiteral("parameter");
const QString kDateAddedKey = QStringLiteral("dateAdded");
const QString kNavigationsIdKey = QStringLiteral("navigationsId");

// The integer value of the favourite's parameter; 0 when it does not start with a number.
qint64 navigationsId(const QString& parameter) { return mzr_integerValue(parameter); }

} // namespace

// The date is left null here; MZRFavorites stamps it when the favourite is added.
std::shared_ptr<MZRFavorite> MZRFavorite::favoriteWithType(quint64 type, const QString& title, quint64 shopType,
                                                           const QString& parameter)
{
    auto favorite = std::make_shared<MZRFavorite>();
    favorite->m_type = type;
    favorite->m_title = title;
    favorite->m_shopType = shopType;
    favorite->m_parameter = parameter;
    return favorite;
}

// With a null parameter this is false even for a favourite compared with itself; operator==
// compares addresses first and so still holds there.
bool MZRFavorite::isEqualToFavorite(const MZRFavorite* other) const
{
    return other && !m_parameter.isNull() && !other->m_parameter.isNull() && m_parameter == other->m_parameter
           && m_type == other->m_type;
}

// Uses the same two fields as isEqualToFavorite, so equal favourites hash alike. Different ones
// may collide: parameter "1" with type 11 and "11" with type 1 both give "111".
size_t MZRFavorite::hash() const { return qHash(m_parameter + QString::number(m_type)); }

QJsonObject MZRFavorite::inspirationDictionaryRepresentation()
{
    if (m_title.isNull())
        m_title = QString(QLatin1String(""));
    switch (m_type) {
    case MZRFavoriteTypeCategory:
        // A category nests its title and id in a single sub-element, where the "subElements" rule
        // below looks for them; a bookseller carries both at the top level.
        return {{QStringLiteral("identifier"), QStringLiteral("modul_favorite_category")},
                {QStringLiteral("type"), QStringLiteral("articles")},
                {QStringLiteral("subElements"),
                 QJsonArray{QJsonObject{{kTitleKey, m_title}, {kNavigationsIdKey, navigationsId(m_parameter)}}}},
                {kShopTypeKey, qint64(m_shopType)}};
    case MZRFavoriteTypeBookseller:
        return {{QStringLiteral("identifier"), QStringLiteral("modul_favorite_bookseller")},
                {QStringLiteral("type"), QStringLiteral("bookseller")},
                {kTitleKey, m_title},
                {kNavigationsIdKey, navigationsId(m_parameter)}};
    default:
        return {};
    }
}

const MZRJSONPropertyTable& MZRFavorite::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRFavorite::m_title>(kTitleKey),
        mzr_jsonProperty<&MZRFavorite::m_parameter>(kParameterKey),
    };
    return table;
}

void MZRFavorite::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                         MZRJSONMappingConfiguration& configuration)
{
    // Built once and shared by all favourites, so the blocks capture nothing and reach their
    // target through the object argument. The casts hold because these rules are added only for a
    // MZRFavorite.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.setMappingForAttributeKeyPath(kShopTypeKey, [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
            static_cast<MZRFavorite&>(object).m_shopType = MZRShopTypeFromString(value.toString());
        });
        c.setMappingForAttributeKeyPath(kTypeKey, [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
            // The position is the enum value: "bookseller" is 0 and "articles" is 1, so the order
            // has to follow MZRFavoriteType.
            static const QStringList types{QStringLiteral("bookseller"), QStringLiteral("articles")};
            const qsizetype index = types.indexOf(value.toString());
            // Not found is a type no favourite has.
            static_cast<MZRFavorite&>(object).m_type
                = index < 0 ? quint64(std::numeric_limits<qint64>::max()) : quint64(index);
        });
        c.setMappingForAttributeKeyPath(
            QStringLiteral("subElements"), [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
                // An empty or missing array gives an empty object here, and then neither parameter
                // nor title is touched.
                const QJsonObject first = value.toArray().first().toObject();
                auto& favorite = static_cast<MZRFavorite&>(object);
                if (first.contains(kNavigationsIdKey))
                    favorite.m_parameter = mzr_descriptionOfJSONValue(first.value(kNavigationsIdKey));
                if (first.value(kTitleKey).isString())
                    favorite.m_title = first.value(kTitleKey).toString();
            });
        return c;
    }();
    // The rules have to be in the configuration before the base call, which is handed it together
    // with the dictionary.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

void MZRFavorite::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Numbers are archived signed. The value for an unknown type is the largest qint64, so it
    // passes this cast unchanged.
    coder.encodeNumber(kTypeKey, QVariant::fromValue(qint64(m_type)));
    coder.encodeNumber(kShopTypeKey, QVariant::fromValue(qint64(m_shopType)));
    coder.encodeString(kTitleKey, m_title);
    coder.encodeString(kParameterKey, m_parameter);
    coder.encodeDate(kDateAddedKey, m_dateAdded);
}

std::shared_ptr<MZRFavorite> MZRFavorite::decode(platform::KeyedUnarchiver& coder)
{
    auto favorite = std::make_shared<MZRFavorite>();
    // A negative stored number becomes 0 instead of wrapping to a huge unsigned value; as a type,
    // 0 is a bookseller.
    favorite->m_type = quint64(std::max<qint64>(0, mzr_number::integerValue(coder.decodeNumber(kTypeKey))));
    favorite->m_shopType = quint64(std::max<qint64>(0, mzr_number::integerValue(coder.decodeNumber(kShopTypeKey))));
    favorite->m_title = coder.decodeString(kTitleKey);
    favorite->m_parameter = coder.decodeString(kParameterKey);
    favorite->m_dateAdded = coder.decodeDate(kDateAddedKey);
    return favorite;
}
