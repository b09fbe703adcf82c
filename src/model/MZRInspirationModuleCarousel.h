/*
 * Adds two category ids to the common module, kept as variants so that a missing id differs from
 * 0. Mapping from JSON runs through the inherited update method, which picks up the extra keys by
 * way of the overridden table accessor.
 */
#pragma once

#include "MZRInspirationModule.h"

// A cover carousel of the articles of one category.
class MZRInspirationModuleCarousel : public MZRInspirationModule {
public:
    // Numbers, invalid when unknown.
    const QVariant& navigationsId() const { return m_navigationsId; }
    void setNavigationsId(const QVariant& id) { m_navigationsId = id; }
    const QVariant& carouselItemsNavigationsId() const { return m_carouselItemsNavigationsId; }
    void setCarouselItemsNavigationsId(const QVariant& id) { m_carouselItemsNavigationsId = id; }

    // Hides the inherited factory of the same name, which is tied to the base class.
    static std::shared_ptr<MZRInspirationModuleCarousel> mzr_objectWithJSONDictionary(const QJsonObject& dictionary);
    static const MZRJSONPropertyTable& jsonPropertyTable();

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return jsonPropertyTable(); }

private:
    QVariant m_navigationsId;
    QVariant m_carouselItemsNavigationsId;
};
