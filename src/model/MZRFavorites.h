#pragma once

#include "MZRFavorite.h"

#include "foundation/UserDefaults.h"

// User-defaults keys of the favourites (each holds its own name).
extern const QString kMZRUserDefaultsFavoritesKey;
extern const QString kMZRUserDefaultsFavoritesModifiedKey;
extern const QString kMZRUserDefaultsFavoritesLastModificationDateKey;

// The user's favourites in the user defaults: one archive of all of them, a flag that
// the user changed them, and the time of the last change. Local only.
class MZRFavorites {
public:
    MZRFavorites() : m_defaults(platform::UserDefaults::standardUserDefaults()) {}
    explicit MZRFavorites(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    // Newest first; empty when none are stored or the archive cannot be read.
    MZRFavoriteList mzr_favorites() const;
    MZRFavoriteList mzr_favoritesOfType(quint64 type) const;
    // Whether an equal favourite is stored. Asked before every appearance of a screen
    // with a heart, so it answers from a decoded copy kept until the stored data changes.
    bool mzr_containsFavorite(const MZRFavorite& favorite) const;
    // Stamps the favourite with now; an equal stored one stays as it was. Sets the flag.
    void mzr_addFavorite(const std::shared_ptr<MZRFavorite>& favorite) const;
    // The same as adding each in turn, with one read and one write of the stored list.
    void mzr_addFavorites(const MZRFavoriteList& favorites) const;
    // Sets the flag even when nothing was stored.
    void mzr_removeFavorite(const std::shared_ptr<MZRFavorite>& favorite) const;
    bool mzr_userChangedFavorites() const;
    void mzr_resetUserChangedFavoritesFlag() const;
    // Removes every favourite, clears the flag and stamps the change.
    void mzr_resetAllFavorites() const;
    QDateTime mzr_lastFavoritesModificationDate() const;
    // Whether the settings this reads were out of reach at this start.
    bool startedWithoutStoredValues() const { return m_defaults.startedWithoutStoredValues(); }
    void setMzr_lastFavoritesModificationDate(const QDateTime& date) const;

private:
    MZRFavoriteList stored() const;
    void store(const MZRFavoriteList& favorites) const;

    platform::UserDefaults& m_defaults;
};

// The favourites of one type, in the list's order.
MZRFavoriteList favoritesWithType(const MZRFavoriteList& favorites, quint64 type);
