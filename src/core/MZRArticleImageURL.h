#pragma once

#include <QJsonObject>
#include <QString>

// The URL text of an article image from its image JSON ("urlPrefix", "imageprefixid",
// "ordering", "encodedTitel", "platzhalter") in a size code (3 covers, 7 gallery images):
// <urlPrefix><imageprefixid>-<ordering, 2 digits>-<size, 2 digits>/<encodedTitel>.jpg
// A null text when the article has only a placeholder or a part is missing.
QString mzr_imageURLWithImageJSON(const QJsonObject& imageJSON, quint64 size);
