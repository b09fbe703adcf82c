#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The display date of the app: the day only, in the medium style of the device's locale
// ("12.03.2024" in German), in local time. An invalid date gives the empty text.
QString mzr_dateString(const QDateTime& date);

// The pattern behind mzr_dateString for a locale: its short date with a four-digit year.
QString mzr_displayDateFormat(const QLocale& locale);

// The day of `date` for section headers: "Today", "Yesterday" or "The day before
// yesterday" (translated) for those days by the current clock, else the weekday and the
// date ("Monday, 02.03.2026"). An invalid date gives the empty text.
QString mzr_verboseDateString(const QDateTime& date);
