#include "MZRInspirationFavoritesMerge.h"

#include "MZRInspirationModule.h"

#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace {

// The position is the favourite type.
const QStringList& placeholderIdentifiers()
{
    static const QStringList identifiers{kMZRInspirationModuleIdentifierFavoriteBookseller,
                                         kMZRInspirationModuleIdentifierFavoriteCategory,
                                         kMZRInspirationModuleIdentifierFavoriteSearch};
    return identifiers;
}

} // namespace

QJsonArray insertFavoritesFromStorage(const MZRFavorites& storage, const QJsonArray& modules)
{
    QJsonArray result = modules;
    // Read once; only the seeding below changes what is stored.
    std::optional<MZRFavoriteList> all;
    while (true) {
        qsizetype position = -1;
        for (qsizetype i = 0; i < result.size() && position < 0; ++i) {
            const QJsonObject module = result.at(i).toObject();
            if (module.value(QLatin1String("type")) == QLatin1String("placeholder")
                && placeholderIdentifiers().contains(module.value(QLatin1String("identifier")).toString()))
                position = i;
        }
        if (position < 0)
            return result;

        const QJsonObject placeholder = result.takeAt(position).toObject();
        const auto type = quint64(placeholderIdentifiers().indexOf(placeholder.value(QLatin1String("identifier")).toString()));
        if (!all)
            all = storage.mzr_favorites();
        MZRFavoriteList favorites = favoritesWithType(*all, type);
        const QJsonArray defaults = placeholder.value(QLatin1String("defaults")).toArray();
        // Only the defaults of the placeholder's own type: one of another type would be
        // stored behind that type's back and show up, unasked, on the next start.
        if (!storage.mzr_userChangedFavorites() && favorites.empty() && !defaults.isEmpty()) {
            MZRFavoriteList seeds = favoritesWithType(MZRFavorite::mzr_arrayOfObjectsWithJSONArray(defaults), type);
            std::reverse(seeds.begin(), seeds.end());
            storage.mzr_addFavorites(seeds);
            storage.mzr_resetUserChangedFavoritesFlag();
            all = storage.mzr_favorites();
            favorites = favoritesWithType(*all, type);
        }
        qsizetype at = position;
        for (std::size_t i = 0; i < favorites.size() && i < 3; ++i) {
            // Types without a module form (none are stored today) are left out.
            const QJsonObject dictionary = favorites[i]->inspirationDictionaryRepresentation();
            if (!dictionary.isEmpty())
                result.insert(at++, dictionary);
        }
    }
}

QJsonValue insertFavoritesIntoInspirationRawData(const QJsonValue& response)
{
    if (!response.isObject())
        return response;
    QJsonObject merged = response.toObject();
    if (merged.contains(kMZRInspiorationIdentifierBooks))
        merged.insert(kMZRInspiorationIdentifierBooks,
                      insertFavoritesFromStorage(MZRFavorites(), merged.value(kMZRInspiorationIdentifierBooks).toArray()));
    return merged;
}
