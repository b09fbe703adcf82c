#pragma once

#include <QString>

// Posted when the inspiration configurations were loaded (or failed to load); no user
// info on success.
inline const QString MZRInspirationLoadingFinishedNotification = QStringLiteral("MZRInspirationLoadingFinishedNotification");
// User-info key of the loading notifications: the error, present only on failure.
inline const QString MZRNotificationErrorKey = QStringLiteral("MZRNotificationErrorKey");
