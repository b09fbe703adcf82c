/*
 * Turns the module array of an inspiration answer into typed module objects in page order. One
 * pass over the array picks the class by identifier first and by "type" only for the remaining
 * entries, while counting the favourite modules it has placed. Those counts, compared with the
 * number of favourites in storage, decide where an entry to all favourites goes and, after the
 * pass, whether the category headers stay.
 */
#include "MZRInspirationConfiguration.h"

#include "MZRFavorites.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRModelEnvironment.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"

#include <algorithm>

namespace {

// More favourites of a kind than this are reached through one entry after the third.
constexpr int kShownFavorites = 3;

} // namespace

std::shared_ptr<MZRInspirationModule> MZRInspirationConfiguration::allFavoritesModuleWithIdentifier(const QString& identifier)
{
    // Filled by hand rather than from JSON, so apart from type and identifier the module keeps its
    // defaults, an empty title among them.
    auto module = std::make_shared<MZRInspirationModule>();
    module->setType(MZRInspirationModuleTypeAllFavorites);
    module->setIdentifier(identifier);
    return module;
}

std::shared_ptr<MZRInspirationConfiguration>
MZRInspirationConfiguration::inspirationConfigurationWithIdentifier(const QString& identifier,
                                                                    const QJsonArray& modulesJSONArray)
{
    auto configuration = std::make_shared<MZRInspirationConfiguration>();
    configuration->m_identifier = identifier;

    const MZRFavorites favorites;
    const MZRFavoriteList stored = favorites.mzr_favorites();
    // Counted from storage, not from the array: the array holds just the favourites chosen for
    // display and cannot tell whether more exist.
    const auto storedCategories = qsizetype(favoritesWithType(stored, MZRFavoriteTypeCategory).size());
    const auto storedBooksellers = qsizetype(favoritesWithType(stored, MZRFavoriteTypeBookseller).size());
    int categoryModules = 0;
    int booksellerModules = 0;
    // Every header of the favourite categories: an answer may repeat it, and none may stay
    // above an empty group.
    MZRInspirationModuleList groupModules;
    MZRInspirationModuleList modules;

    for (const QJsonValue& value : modulesJSONArray) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        const QString moduleIdentifier = object.value(QLatin1String("identifier")).toString();
        if (moduleIdentifier == kMZRInspirationModuleIdentifierFavoriteCategory) {
            auto module = MZRInspirationModule::mzr_objectWithJSONDictionary(object);
            // Replaces whatever the mapping set. The clamp comes before the cast because -1 would
            // otherwise turn into 18446744073709551615; a missing or non-numeric value gives 0.
            module->setShopType(quint64(std::max<qint64>(0, object.value(QLatin1String("shopType")).toInteger())));
            modules.push_back(module);
            // Testing for equality adds the entry once, directly behind the third module. With 5
            // stored categories the count reaches 3, 5 > 3 holds and the entry follows; with
            // exactly 3 stored there is nothing more to reach and none is added.
            if (++categoryModules == kShownFavorites && storedCategories > kShownFavorites)
                modules.push_back(allFavoritesModuleWithIdentifier(kMZRInspirationModuleIdentifierAllFavoritesCategory));
        } else if (moduleIdentifier == kMZRInspirationModuleIdentifierFavoriteBookseller) {
            // Built field by field because the bookseller's id arrives under "navigationsId",
            // whereas the reviews class maps its reviewer id from "reviewerId".
            auto module = std::make_shared<MZRInspirationModuleReviews>();
            module->setReviewerId(mzr_descriptionOfJSONValue(object.value(QLatin1String("navigationsId"))));
            module->setTitle(object.value(QLatin1String("title")).toString());
            module->setType(MZRInspirationModuleTypeFavoriteBookseller);
            module->setIdentifier(kMZRInspirationModuleIdentifierFavoriteBookseller);
            modules.push_back(module);
            if (++booksellerModules == kShownFavorites && storedBooksellers > kShownFavorites)
                modules.push_back(
                    allFavoritesModuleWithIdentifier(kMZRInspirationModuleIdentifierAllFavoritesBookseller));
        } else if (moduleIdentifier == kMZRInspirationModuleIdentifierFavoriteCategoriesGroup) {
            auto module = MZRInspirationModule::mzr_objectWithJSONDictionary(object);
            // Until the user has changed the favourites, the header keeps the title the backend
            // sent and has no image.
            if (favorites.mzr_userChangedFavorites()) {
                module->setTitle(platform::localizedString(QStringLiteral("inspiration_my_favorite_categories")));
                module->setImage(MZRModelEnvironment::imageNamed(QStringLiteral("fav_heart")));
            }
            groupModules.push_back(module);
            modules.push_back(module);
        } else {
            const QJsonValue type = object.value(QLatin1String("type"));
            std::shared_ptr<MZRInspirationModule> module;
            // The class matters as much as the type: the category ids of a carousel and the
            // address and reviewer id of a reviews module are mapped by the subclass tables alone.
            if (type == QLatin1String("carousel"))
                module = MZRInspirationModuleCarousel::mzr_objectWithJSONDictionary(object);
            else if (type == QLatin1String("reviews"))
                module = MZRInspirationModuleReviews::mzr_objectWithJSONDictionary(object);
            else
                module = MZRInspirationModule::mzr_objectWithJSONDictionary(object);
            if (module->type() != MZRInspirationModuleTypeNone)
                modules.push_back(module);
            else // the backend may offer modules this version does not know: not a failure
                MZR_LOG(QStringLiteral("unknown module type %1 of module \"%2\": left out")
                            .arg(type.isString()      ? QStringLiteral("\"%1\"").arg(type.toString())
                                 : type.isUndefined() ? QStringLiteral("(none)")
                                                      : mzr_descriptionOfJSONValue(type),
                                 moduleIdentifier));
        }
    }
    // Decided after the loop, since a header normally stands ahead of its categories and their
    // number is not known when it is read. The lists share the same objects, so erasing compares
    // pointers and removes exactly the collected headers.
    if (categoryModules == 0)
        for (const auto& groupModule : groupModules)
            std::erase(modules, groupModule);
    configuration->m_modules = std::move(modules);
    return configuration;
}
