#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The display date of the app: the day only, in the medium style of the device's locale
// ("12.03.2024" in German), in local time. An invalid date gives the empty text.
QString mzr_dateString(const QDateTime& date);

// The pattern behind mzr_dateString for a locale: its short date with a four-digit year.
QString mzr_displayDateFormat(const QLocale& locale);
