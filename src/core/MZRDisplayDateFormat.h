#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The display date of the app: the day only, in the medium style of the app's language
// ("12.03.2024" in German), whatever the machine's locale; a machine that speaks that
// language keeps its country's way. In local time; an invalid date gives the empty text.
QString mzr_dateString(const QDateTime& date);

// The pattern behind mzr_dateString for a locale: its short date with a four-digit year.
QString mzr_displayDateFormat(const QLocale& locale);

// The day of `date` for section headers: "Today", "Yesterday" or "The day before
// yesterday" (translated) for those days by the current clock, else the weekday in the
// app's locale and the date ("Montag, 02.03.2026"). An invalid date gives the empty text.
QString mzr_verboseDateString(const QDateTime& date);

// "05.03.2016, 14:07": fixed pattern, Western digits and a 24-hour clock whatever the
// user's locale, in local time. An invalid date gives the empty text.
QString mzr_dateTimeString(const QDateTime& date);
// "14:07:09", the same way.
QString mzr_timeString(const QDateTime& date);
