#pragma once

#include "MZRInspirationModuleSubElement.h"
#include "MZRJSONMapping.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

enum MZRInspirationModuleType : quint64 {
    MZRInspirationModuleTypeNone = 0,
    MZRInspirationModuleTypeCarousel = 1,
    MZRInspirationModuleTypeTitleOnly = 2,
    MZRInspirationModuleTypeReviews = 3,
    MZRInspirationModuleTypeFavoriteBookseller = 4,
    MZRInspirationModuleTypeArticles = 5,
    MZRInspirationModuleTypeCategoryCollection = 6,
    MZRInspirationModuleTypeSortiment = 7,
    MZRInspirationModuleTypeAllFavorites = 8,
    MZRInspirationModuleTypeGroupHeader = 9,
    MZRInspirationModuleTypeMorvinNext = 10,
};

extern const QString MZRInspirationConfigurationIndentifier; // "inspiration_buch"
extern const QString kMZRInspiorationIdentifierBooks; // "inspiration_buch"
extern const QString kMZRInspirationModuleIdentifierBestseller; // "modul_bestseller"
extern const QString kMZRInspirationModuleIdentifierRecommendations; // "modul_recommendations"
extern const QString kMZRInspirationModuleIdentifierFavoriteSearch; // "modul_favorite_search"
extern const QString kMZRInspirationModuleIdentifierFavoriteCategory; // "modul_favorite_category"
extern const QString kMZRInspirationModuleIdentifierFavoriteBookseller; // "modul_favorite_bookseller"
extern const QString kMZRInspirationModuleIdentifierFavoriteCategoriesGroup; // "group_categories"
extern const QString kMZRInspirationModuleIdentifierBooksellerGroup; // "group_bookseller"
extern const QString kMZRInspirationModuleIdentifierAllFavoritesCategory; // "all_favorites_category"
extern const QString kMZRInspirationModuleIdentifierAllFavoritesBookseller; // "all_favorites_bookseller"

// One section of the inspiration page, as the backend lays it out.
class MZRInspirationModule : public MZRJSONObject<MZRInspirationModule> {
public:
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The header image of the favourite-categories group; invalid otherwise.
    const QVariant& image() const { return m_image; }
    void setImage(const QVariant& image) { m_image = image; }
    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }
    const std::vector<std::shared_ptr<MZRInspirationModuleSubElement>>& subElements() const { return m_subElements; }
    void setSubElements(std::vector<std::shared_ptr<MZRInspirationModuleSubElement>> elements)
    {
        m_subElements = std::move(elements);
    }
    bool editable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    quint64 shopType() const { return m_shopType; }
    void setShopType(quint64 shopType) { m_shopType = shopType; }

    // Unique per module object for the whole run, unlike its address, which a later
    // module may take over once this one is gone.
    quint64 serialId() const { return m_serialId; }

    // The identifier begins with "modul_favorite".
    bool isFavoritesModule() const;

    // "type": the module type of its text (0 for anything unknown).
    static MZRJSONMappingConfiguration::AttributeBlock moduleTypeMappingBlock();
    // "subElements": the entries that map to an object.
    static MZRJSONMappingConfiguration::AttributeBlock subElementsMappingBlock();

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    static quint64 nextSerialId();

    quint64 m_serialId = nextSerialId();
    QString m_identifier;
    QString m_title;
    QVariant m_image;
    quint64 m_type = MZRInspirationModuleTypeNone;
    std::vector<std::shared_ptr<MZRInspirationModuleSubElement>> m_subElements;
    bool m_editable = false;
    quint64 m_shopType = 0;
};

// The table entries every module class has.
#define MZR_INSPIRATION_MODULE_PROPERTIES                                                                              \
    mzr_jsonSetterProperty<&MZRInspirationModule::setIdentifier>(QStringLiteral("identifier")),                        \
        mzr_jsonSetterProperty<&MZRInspirationModule::setTitle>(QStringLiteral("title")),                              \
        mzr_jsonSetterProperty<&MZRInspirationModule::setEditable>(QStringLiteral("editable")),                        \
        mzr_jsonSetterProperty<&MZRInspirationModule::setShopType>(QStringLiteral("shopType"))
