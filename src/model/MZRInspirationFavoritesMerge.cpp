#include "MZRInspirationFavoritesMerge.h"

#include "MZRInspirationModule.h"

#include <QJsonObject>

#include <algorithm>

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
    const auto placeholderType = [](const QJsonValue& value) -> qsizetype {
        const QJsonObject module = value.toObject();
        if (module.value(QLatin1String("type")) != QLatin1String("placeholder"))
            return -1;
        return placeholderIdentifiers().indexOf(module.value(QLatin1String("identifier")).toString());
    };
    // Every placeholder seeds before any is replaced: a kind's placeholder ahead of the one
    // whose defaults seed it would otherwise stay empty on this start only.
    MZRFavoriteList all = storage.mzr_favorites();
    for (const QJsonValue& value : modules) {
        const qsizetype type = placeholderType(value);
        const QJsonArray defaults = value.toObject().value(QLatin1String("defaults")).toArray();
        if (type < 0 || storage.mzr_userChangedFavorites() || !favoritesWithType(all, quint64(type)).empty() || defaults.isEmpty())
            continue;
        // Only the defaults of the placeholder's own type: one of another type would be
        // stored behind that type's back and show up, unasked, on the next start.
        MZRFavoriteList seeds = favoritesWithType(MZRFavorite::mzr_arrayOfObjectsWithJSONArray(defaults), quint64(type));
        // A start that could not read the settings may lack the user's own favourites:
        // the defaults show for this run, and are not stored over what a later start
        // takes back.
        if (storage.startedWithoutStoredValues()) {
            all.insert(all.begin(), seeds.begin(), seeds.end());
            continue;
        }
        std::reverse(seeds.begin(), seeds.end());
        storage.mzr_addFavorites(seeds);
        storage.mzr_resetUserChangedFavoritesFlag();
        all = storage.mzr_favorites();
    }

    QJsonArray result;
    for (const QJsonValue& value : modules) {
        const qsizetype type = placeholderType(value);
        if (type < 0) {
            result.append(value);
            continue;
        }
        const MZRFavoriteList favorites = favoritesWithType(all, quint64(type));
        for (std::size_t i = 0; i < favorites.size() && i < 3; ++i) {
            // Types without a module form (none are stored today) are left out.
            const QJsonObject dictionary = favorites[i]->inspirationDictionaryRepresentation();
            if (!dictionary.isEmpty())
                result.append(dictionary);
        }
    }
    return result;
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
