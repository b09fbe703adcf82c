#pragma once

#include <QString>

// The shop an article, category, favourite or inspiration module belongs to. Values
// above 9 can arrive from stored data; they name no shop.
enum MZRShopType : quint64 {
    MZRShopTypeNone = 0,
    MZRShopTypeBooks = 1,
    MZRShopTypeEBooks = 2,
    MZRShopTypeAudioBooks = 3,
    MZRShopTypeAudioBookDownloads = 4,
    MZRShopTypeMovies = 5,
    MZRShopTypeToys = 6,
    MZRShopTypeGames = 7,
    MZRShopTypeSoftware = 8,
    MZRShopTypeMusic = 9,
};

// The backend's identifiers of the shops (spelled "Identfier" in their names).
extern const QString MZRShopTypeIdentfierBooks;
extern const QString MZRShopTypeIdentfierEBooks;
extern const QString MZRShopTypeIdentfierAudioBooks;
extern const QString MZRShopTypeIdentfierAudioBookDownloads;
extern const QString MZRShopTypeIdentfierMovies;
extern const QString MZRShopTypeIdentfierToys;
extern const QString MZRShopTypeIdentfierGames;
extern const QString MZRShopTypeIdentfierSoftware;
extern const QString MZRShopTypeIdentfierMusic;

// The exact, case-sensitive identifiers first, then the older German shop names.
// MZRShopTypeNone when neither matches.
MZRShopType MZRShopTypeFromString(const QString& text);
// The older German shop names alone, compared after Unicode lower-casing, without
// trimming or normalisation.
MZRShopType MZRShopTypeFromString_old(const QString& text);
// The identifier of shops 1 to 9; a null text for every other value.
QString NSStringFromMZRShopType(MZRShopType shopType);
