#pragma once

#include "MZRFavorites.h"

#include <QJsonArray>
#include <QJsonValue>

// The user's favourites in place of the placeholders of an inspiration answer, before
// MZRInspirationConfiguration builds it. The inspiration service of the backend layer
// calls these with the answer it loaded.

// Replaces each placeholder module ({"type": "placeholder", "identifier": one of the
// favourite identifiers}) by the module forms of the newest three favourites of its
// type. While the user never changed favourites and none of that type is stored, the
// placeholder's "defaults" of its own type are stored first, in their order, leaving the
// flag clear.
QJsonArray insertFavoritesFromStorage(const MZRFavorites& storage, const QJsonArray& modules);

// The answer with the favourites merged into "inspiration_buch"; other members as they
// are. A missing answer (undefined) stays missing.
QJsonValue insertFavoritesIntoInspirationRawData(const QJsonValue& response);
