/*
 * Creates a carousel module from JSON and extends the common module table by its two category ids.
 */
#include "MZRInspirationModuleCarousel.h"

std::shared_ptr<MZRInspirationModuleCarousel>
MZRInspirationModuleCarousel::mzr_objectWithJSONDictionary(const QJsonObject& dictionary)
{
    // The object must be a carousel from the start: the update call reaches the table through the
    // virtual mzr_propertyTable(), which then yields the one with the category ids.
    auto module = std::make_shared<MZRInspirationModuleCarousel>();
    MZRJSONMappingConfiguration configuration;
    module->mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
    return module;
}

const MZRJSONPropertyTable& MZRInspirationModuleCarousel::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        MZR_INSPIRATION_MODULE_PROPERTIES,
        mzr_jsonProperty<&MZRInspirationModuleCarousel::m_navigationsId>(QStringLiteral("navigationsId")),
        mzr_jsonProperty<&MZRInspirationModuleCarousel::m_carouselItemsNavigationsId>(
            QStringLiteral("carouselItemsNavigationsId")),
    };
    return table;
}
