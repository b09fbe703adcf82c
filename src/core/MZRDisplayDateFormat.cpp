/*
 * Turns dates into text for display, taking the day or time in the local zone. mzr_dateString and
 * the weekday form of mzr_verboseDateString follow the app's locale, while the two clock forms use
 * the C locale with fixed patterns. Only mzr_dateString keeps state between calls: the pattern it
 * last derived through mzr_displayDateFormat.
 */
#include "MZRDisplayDateFormat.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"

#include <QRegularExpression>

using platform::appLocale;

QString mzr_displayDateFormat(const QLocale& locale)
{
    // Qt has no medium style; the short one with the full year reads the same in our languages.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The whole run of y is replaced at once, so "dd.MM.yy" becomes "dd.MM.yyyy"; a pattern that
    // already has four stays untouched.
    if (!format.contains(QStringLiteral("yyyy"))) {
        static const QRegularExpression shortYear(QStringLiteral("y+"));
        format.replace(shortYear, QStringLiteral("yyyy"));
    }
    return format;
}

QString mzr_dateString(const QDateTime& date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    const QLocale locale = appLocale();
    static QString formatLocale;
    static QString format;
    // The locale's name is the cache key, so a change of the app's language rebuilds the pattern
    // on the next call; the empty pattern forces the first build.
    if (locale.name() != formatLocale || format.isEmpty()) {
        formatLocale = locale.name();
        format = mzr_displayDateFormat(locale);
    }
    return locale.toString(date.toLocalTime().date(), format);
}

QString mzr_verboseDateString(const QDateTime& date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    static const char* const relativeDays[] = {"generic_date_today", "generic_date_yesterday",
                                               "generic_date_day_before_yesterday"};
    const QDate day = date.toLocalTime().date();
    // Counted in calendar days, not in spans of 24 hours: 23:50 seen at 00:10 the next morning is
    // 1, yesterday. Tomorrow gives -1 and falls through to the full date. The bound 3 must stay
    // equal to the length of relativeDays, which this number indexes.
    const qint64 daysAgo = day.daysTo(platform::Clock::current().now().toLocalTime().date());
    if (daysAgo >= 0 && daysAgo < 3)
        return platform::localizedString(QLatin1String(relativeDays[daysAgo]));
    return appLocale().toString(day, QStringLiteral("dddd, dd.MM.yyyy"));
}

QString mzr_dateTimeString(const QDateTime& date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("dd.MM.yyyy, HH:mm"));
}

QString mzr_timeString(const QDateTime& date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("HH:mm:ss"));
}
