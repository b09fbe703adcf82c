/*
 * Maps a reviewer's profile from JSON and supplies a display name where the profile has none. The
 * rules translate the answer's keys into property names, and the table ties those names to
 * members. The default name is chosen lazily on the first read, which is why that getter changes
 * the object.
 */
#include "MZRReviewer.h"

#include "MZRJSONReader.h"

#include "foundation/LocalizedStrings.h"

QString MZRReviewer::name()
{
    // The default is stored, so later reads return the same text even if the bookseller flag
    // changes afterwards; the flag has to be set before the first read. An invalid flag reads as
    // false and gives the customer's default.
    if (m_name.isEmpty()) {
        const bool bookseller = m_isBookseller.toBool();
        m_name = platform::localizedString(bookseller ? QStringLiteral("article_detail_bookseller_default")
                                                      : QStringLiteral("article_detail_customer_default"),
                                           QString());
        m_isAnonymous = true;
    }
    return m_name;
}

const MZRJSONPropertyTable& MZRReviewer::jsonPropertyTable()
{
    using R = MZRReviewer;
    // Each target name in the rules below has its entry here; a new rule needs one too.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&R::m_reviewerId>(QStringLiteral("reviewerId")),
        mzr_jsonProperty<&R::m_customerId>(QStringLiteral("customerId")),
        mzr_jsonProperty<&R::m_name>(QStringLiteral("name")),
        mzr_jsonProperty<&R::m_email>(QStringLiteral("email")),
        mzr_jsonProperty<&R::m_profilImageUrl>(QStringLiteral("profilImageUrl")),
        mzr_jsonProperty<&R::m_storeId>(QStringLiteral("storeId")),
        mzr_jsonProperty<&R::m_city>(QStringLiteral("city")),
        mzr_jsonProperty<&R::m_department>(QStringLiteral("department")),
        mzr_jsonProperty<&R::m_favoriteAuthors>(QStringLiteral("favoriteAuthors")),
        mzr_jsonProperty<&R::m_favoriteArticleEANs>(QStringLiteral("favoriteArticleEANs")),
        mzr_jsonProperty<&R::m_isBookseller>(QStringLiteral("isBookseller")),
    };
    return table;
}

void MZRReviewer::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                         MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("identNr"), QStringLiteral("reviewerId"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("kundeId"), QStringLiteral("customerId"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("name"), QStringLiteral("name"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("email"), QStringLiteral("email"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("profilBildUrl"), QStringLiteral("profilImageUrl"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("filialId"), QStringLiteral("storeId"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("ort"), QStringLiteral("city"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("abteilung"), QStringLiteral("department"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("lieblingsAutoren"), QStringLiteral("favoriteAuthors"));
        c.addMappingFromAttributeKeyPath(
            QStringLiteral("topTitel"), QStringLiteral("favoriteArticleEANs"),
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
                // Without an object there are no members to walk, and the property is mapped as
                // null.
                if (!value.isObject())
                    return mzr_JSONNull();
                QVariantList identifiers;
                // Walking the QJsonObject itself would give the members sorted by name. With "b"
                // holding identifier 2 written before "a" holding identifier 1, the result is 2,
                // 1.
                for (const auto& [name, title] : MZRJSONReader::membersInDocumentOrder(value.toObject())) {
                    // A member that is no object turns into an empty one here, so its identifier
                    // is undefined and it is skipped.
                    const QJsonValue identifier = title.toObject().value(QLatin1String("identifier"));
                    if (!identifier.isUndefined() && !identifier.isNull())
                        identifiers.append(identifier.toVariant());
                }
                return identifiers;
            });
        c.addMappingFromAttributeKeyPath(QStringLiteral("buchHaendler"), QStringLiteral("isBookseller"));
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
