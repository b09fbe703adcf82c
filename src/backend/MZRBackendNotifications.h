#pragma once

#include <QString>

// Posted when the inspiration configurations were loaded (or failed to load); no user
// info on success.
inline const QString MZRInspirationLoadingFinishedNotification = QStringLiteral("MZRInspirationLoadingFinishedNotification");
// Posted at the end of a set-up that loaded a bootstrap, and when its load failed.
inline const QString MZRBackendLoadingFinishedNotification = QStringLiteral("MZRBackendLoadingFinishedNotification");
// Posted after every load of the category tree.
inline const QString MZRCategoryTreeLoadingFinishedNotification = QStringLiteral("MZRCategoryTreeLoadingFinishedNotification");
// User info of loading notifications: the result, and the error only when there is one.
inline const QString MZRNotificationResultsKey = QStringLiteral("MZRNotificationResultsKey");
inline const QString MZRNotificationErrorKey = QStringLiteral("MZRNotificationErrorKey");
