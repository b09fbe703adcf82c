/*
 * Maps one section of the inspiration page from JSON and defines the identifiers by which modules
 * are recognised. Plain values go through the property table, while "type" and "subElements" need
 * converting and are handled by blocks that write the members directly. The update method
 * registers those blocks in the configuration and then leaves the mapping to the base class.
 * Subclasses that inherit this update method get both blocks and add their own keys through their
 * tables.
 */
#include "MZRInspirationModule.h"

#include <atomic>

#include <QJsonArray>

const QString MZRInspirationConfigurationIndentifier = QStringLiteral("inspiration_buch");
const QString kMZRInspiorationIdentifierBooks = QStringLiteral("inspiration_buch");
const QString kMZRInspirationModuleIdentifierBestseller = QStringLiteral("modul_bestseller");
const QString kMZRInspirationModuleIdentifierRecommendations = QStringLiteral("modul_recommendations");
const QString kMZRInspirationModuleIdentifierFavoriteSearch = QStringLiteral("modul_favorite_search");
const QString kMZRInspirationModuleIdentifierFavoriteCategory = QStringLiteral("modul_favorite_category");
const QString kMZRInspirationModuleIdentifierFavoriteBookseller = QStringLiteral("modul_favorite_bookseller");
const QString kMZRInspirationModuleIdentifierFavoriteCategoriesGroup = QStringLiteral("group_categories");
const QString kMZRInspirationModuleIdentifierBooksellerGroup = QStringLiteral("group_bookseller");
const QString kMZRInspirationModuleIdentifierAllFavoritesCategory = QStringLiteral("all_favorites_category");
const QString kMZRInspirationModuleIdentifierAllFavoritesBookseller = QStringLiteral("all_favorites_bookseller");

quint64 MZRInspirationModule::nextSerialId()
{
    // Atomic, so modules created on different threads still get different numbers. The first one
    // is 1, which leaves 0 free as a value no new module receives.
    static std::atomic<quint64> last{0};
    return ++last;
}

// A prefix test: "modul_favorite_search" matches, but "all_favorites_category" and
// "group_categories" do not.
bool MZRInspirationModule::isFavoritesModule() const { return m_identifier.startsWith(QLatin1String("modul_favorite")); }

MZRJSONMappingConfiguration::AttributeBlock MZRInspirationModule::moduleTypeMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        // The types for favourite booksellers and for the all-favourites entry have no text here;
        // MZRInspirationConfiguration sets them itself.
        static const std::pair<const char*, MZRInspirationModuleType> types[] = {
            {"carousel", MZRInspirationModuleTypeCarousel},
            {"title_only", MZRInspirationModuleTypeTitleOnly},
            {"reviews", MZRInspirationModuleTypeReviews},
            {"articles", MZRInspirationModuleTypeArticles},
            {"category_collection", MZRInspirationModuleTypeCategoryCollection},
            {"sortiment", MZRInspirationModuleTypeSortiment},
            {"group_header", MZRInspirationModuleTypeGroupHeader},
            {"morvin_next", MZRInspirationModuleTypeMorvinNext},
        };
        // The cast is unchecked, so the block may only be registered for objects that are modules.
        auto& module = static_cast<MZRInspirationModule&>(object);
        // Reset first, so that a text without a match, or a value that is no string, ends as 0
        // instead of keeping an earlier type. "reviews" gives 3, "placeholder" gives 0.
        module.m_type = MZRInspirationModuleTypeNone;
        for (const auto& [text, type] : types)
            if (value.isString() && value.toString() == QLatin1String(text))
                module.m_type = type;
    };
}

MZRJSONMappingConfiguration::AttributeBlock MZRInspirationModule::subElementsMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        // Replaces the whole list; a value that is not an array counts as an empty one and clears
        // it.
        static_cast<MZRInspirationModule&>(object).m_subElements
            = MZRInspirationModuleSubElement::mzr_arrayOfObjectsWithJSONArray(value.toArray());
    };
}

const MZRJSONPropertyTable& MZRInspirationModule::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{MZR_INSPIRATION_MODULE_PROPERTIES};
    return table;
}

void MZRInspirationModule::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                                  MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.setMappingForAttributeKeyPath(QStringLiteral("type"), moduleTypeMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("subElements"), subElementsMappingBlock());
        return c;
    }();
    // Has to come before the base call, which does the mapping with this configuration. The
    // caller's object is changed by it.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
