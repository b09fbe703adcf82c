#pragma once

#include <QString>

// Posted by any screen for a feature this version lacks, with the feature's title under
// the user-info key "title".
inline const QString MZRNotImplementedNotification = QStringLiteral("MZRNotImplementedNotification");
