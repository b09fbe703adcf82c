#pragma once

#include <QDateTime>
#include <QString>

// True when `date` lies at least `interval` seconds away from now (the current clock),
// in the past or in the future. No date gives false; callers decide what that means.
bool mzr_isTimeIntervalPassed(const QDateTime& date, double interval);
// Same day, month and year in the local calendar and time zone.
bool mzr_isSameDayAsDate(const QDateTime& date, const QDateTime& other);

// HTTP dates, "Sun, 06 Nov 1994 08:49:37 GMT" (C locale, GMT).
QString mzr_httpDateString(const QDateTime& date);
// An invalid QDateTime when the text is not in that form.
QDateTime mzr_dateFromHTTPDateString(const QString& text);
// Milliseconds since 1970 (UTC); fractions of a second are kept. An invalid QDateTime for
// a number no clock holds (1e300, NaN).
QDateTime mzr_dateFromUNIXTimeStamp(double milliseconds);
// The platform clock's time of day, "HH:mm:ss" in local time, whatever the region settings.
QString mzr_timeString();
