// The inspiration answer as the page takes it: the user's favourites merged into the
// placeholders (storing a placeholder's defaults on a first start), then every
// configuration built with its modules. A second load of the same answer, with the
// favourites the first one stored, merges to the same modules.
#include "FuzzSupport.h"

#include "MZRFavorites.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationFavoritesMerge.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRJSONReader.h"

#include "foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

using platform::UserDefaults;

namespace {

void useConfigurations(const QJsonValue& merged)
{
    const QJsonObject members = merged.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const auto configuration = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier(it.key(), it.value().toArray());
        if (!configuration)
            continue;
        bool categoryShown = false;
        bool groupShown = false;
        for (const auto& module : configuration->modules()) {
            fuzz::check(module != nullptr, "a configuration holds modules");
            // The favourites' modules are kept whatever their type; any other needs a known one.
            const bool favourites = module->identifier() == kMZRInspirationModuleIdentifierFavoriteCategory
                || module->identifier() == kMZRInspirationModuleIdentifierFavoriteBookseller
                || module->identifier() == kMZRInspirationModuleIdentifierFavoriteCategoriesGroup
                || module->identifier() == kMZRInspirationModuleIdentifierAllFavoritesCategory
                || module->identifier() == kMZRInspirationModuleIdentifierAllFavoritesBookseller;
            fuzz::check(favourites || module->type() != MZRInspirationModuleTypeNone, "a module of no known type is left out",
                        module->identifier());
            categoryShown = categoryShown || module->identifier() == kMZRInspirationModuleIdentifierFavoriteCategory;
            groupShown = groupShown || module->identifier() == kMZRInspirationModuleIdentifierFavoriteCategoriesGroup;
            (void)module->isFavoritesModule();
            for (const auto& element : module->subElements()) {
                fuzz::check(element != nullptr, "a module holds its entries");
                (void)element->title();
            }
            if (const auto* reviews = dynamic_cast<const MZRInspirationModuleReviews*>(module.get()))
                (void)reviews->url();
        }
        fuzz::check(!groupShown || categoryShown, "the favourite categories' header comes only with a favourite category");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A first start: no favourites stored.
    UserDefaults::setStandardUserDefaults(std::make_shared<UserDefaults>());
    const QJsonValue answer = MZRJSONReader::valueWithData(fuzz::bytes(data, size));
    const QJsonValue merged = insertFavoritesIntoInspirationRawData(answer.isObject() ? answer : QJsonValue(QJsonValue::Undefined));
    fuzz::check(merged.isObject() == answer.isObject(), "an answer stays an answer, a missing one missing");
    useConfigurations(merged);

    const QJsonValue again = insertFavoritesIntoInspirationRawData(answer.isObject() ? answer : QJsonValue(QJsonValue::Undefined));
    fuzz::check(again == merged, "a second load merges the favourites the first one stored to the same modules",
                QString::fromUtf8(QJsonDocument(merged.toObject()).toJson(QJsonDocument::Compact)) + QStringLiteral(" / ")
                    + QString::fromUtf8(QJsonDocument(again.toObject()).toJson(QJsonDocument::Compact)));
    return 0;
}
