#include "MZRFavorites.h"

#include "foundation/Clock.h"
#include "foundation/KeyedArchive.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <utility>

const QString kMZRUserDefaultsFavoritesKey = QStringLiteral("kMZRUserDefaultsFavoritesKey");
const QString kMZRUserDefaultsFavoritesModifiedKey = QStringLiteral("kMZRUserDefaultsFavoritesModifiedKey");
const QString kMZRUserDefaultsFavoritesLastModificationDateKey
    = QStringLiteral("kMZRUserDefaultsFavoritesLastModificationDateKey");

namespace {
// Checked by every start; damaged favourites are taken from the last good copy.
[[maybe_unused]] const bool kArchiveDeclared = platform::UserDefaults::declareArchivedKeys({kMZRUserDefaultsFavoritesKey});
} // namespace

MZRFavoriteList favoritesWithType(const MZRFavoriteList& favorites, quint64 type)
{
    MZRFavoriteList result;
    for (const auto& favorite : favorites)
        if (favorite && favorite->type() == type)
            result.push_back(favorite);
    return result;
}

namespace {

// The stored list as decoded from `data`, kept until other data is asked about: the list is
// read several times between two changes (the inspiration's merge and each of its
// configurations, every screen with a heart). Keyed by the bytes alone, so whoever writes
// the key, the next read decodes again. Main thread only, as the defaults are.
const MZRFavoriteList& decodedFavorites(const QByteArray& data)
{
    struct Decoded {
        QByteArray data;
        MZRFavoriteList favorites;
    };
    static Decoded decoded;
    if (decoded.data.isNull() || decoded.data != data) {
        MZRFavoriteList result;
        for (auto& favorite : platform::KeyedUnarchiver::unarchiveArrayOfClass<MZRFavorite>(data)) {
            const bool known = std::any_of(result.cbegin(), result.cend(),
                                           [&favorite](const auto& other) { return other->isEqualToFavorite(favorite.get()); });
            if (!known)
                result.push_back(std::move(favorite));
        }
        decoded = {data, std::move(result)};
    }
    return decoded.favorites;
}

} // namespace

MZRFavoriteList MZRFavorites::stored() const
{
    // Copies of their own, as a decode of their own gave callers before.
    MZRFavoriteList result;
    for (const auto& favorite : decodedFavorites(m_defaults.dataForKey(kMZRUserDefaultsFavoritesKey)))
        result.push_back(std::make_shared<MZRFavorite>(*favorite));
    return result;
}

void MZRFavorites::store(const MZRFavoriteList& favorites) const
{
    m_defaults.setObject(kMZRUserDefaultsFavoritesKey, platform::KeyedArchiver::archivedDataWithRootObjects(favorites));
    m_defaults.setBool(kMZRUserDefaultsFavoritesModifiedKey, true);
}

MZRFavoriteList MZRFavorites::mzr_favorites() const
{
    MZRFavoriteList favorites = stored();
    // Newest first; favourites stamped in the same instant come in reverse order of storing.
    std::reverse(favorites.begin(), favorites.end());
    std::stable_sort(favorites.begin(), favorites.end(),
                     [](const auto& a, const auto& b) { return a->dateAdded() > b->dateAdded(); });
    return favorites;
}

bool MZRFavorites::mzr_containsFavorite(const MZRFavorite& favorite) const
{
    const MZRFavoriteList& favorites = decodedFavorites(m_defaults.dataForKey(kMZRUserDefaultsFavoritesKey));
    return std::any_of(favorites.cbegin(), favorites.cend(),
                       [&favorite](const auto& other) { return other->isEqualToFavorite(&favorite); });
}

MZRFavoriteList MZRFavorites::mzr_favoritesOfType(quint64 type) const { return favoritesWithType(mzr_favorites(), type); }

void MZRFavorites::mzr_addFavorite(const std::shared_ptr<MZRFavorite>& favorite) const { mzr_addFavorites({favorite}); }

void MZRFavorites::mzr_addFavorites(const MZRFavoriteList& added) const
{
    MZRFavoriteList favorites;
    bool read = false;
    QDateTime lastAdded;
    for (const auto& favorite : added) {
        if (!favorite)
            continue;
        if (!std::exchange(read, true))
            favorites = stored();
        favorite->setDateAdded(platform::Clock::current().now());
        lastAdded = favorite->dateAdded();
        if (std::none_of(favorites.cbegin(), favorites.cend(),
                         [&favorite](const auto& other) { return other->isEqualToFavorite(favorite.get()); }))
            favorites.push_back(favorite);
    }
    if (!read)
        return;
    store(favorites);
    setMzr_lastFavoritesModificationDate(lastAdded);
}

void MZRFavorites::mzr_removeFavorite(const std::shared_ptr<MZRFavorite>& favorite) const
{
    MZRFavoriteList favorites = stored();
    std::erase_if(favorites, [&favorite](const auto& other) { return other->isEqualToFavorite(favorite.get()); });
    store(favorites);
    setMzr_lastFavoritesModificationDate(platform::Clock::current().now());
}

bool MZRFavorites::mzr_userChangedFavorites() const { return m_defaults.boolForKey(kMZRUserDefaultsFavoritesModifiedKey); }

void MZRFavorites::mzr_resetUserChangedFavoritesFlag() const
{
    m_defaults.setBool(kMZRUserDefaultsFavoritesModifiedKey, false);
}

void MZRFavorites::mzr_resetAllFavorites() const
{
    m_defaults.removeObjectForKey(kMZRUserDefaultsFavoritesKey);
    mzr_resetUserChangedFavoritesFlag();
    setMzr_lastFavoritesModificationDate(platform::Clock::current().now());
}

QDateTime MZRFavorites::mzr_lastFavoritesModificationDate() const
{
    return m_defaults.dateForKey(kMZRUserDefaultsFavoritesLastModificationDateKey);
}

void MZRFavorites::setMzr_lastFavoritesModificationDate(const QDateTime& date) const
{
    m_defaults.setObject(kMZRUserDefaultsFavoritesLastModificationDateKey, date);
}
