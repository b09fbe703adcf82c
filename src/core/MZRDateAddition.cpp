/*
 * Compares dates with each other and with the present, and converts them to and from HTTP text,
 * clock text and millisecond counts. The present is always read through platform::Clock. The
 * functions keep no state between calls; an invalid date makes both comparisons false, and
 * unreadable input makes both parsers return an invalid date.
 */
#include "MZRDateAddition.h"

#include "foundation/Clock.h"
#include "foundation/VariantNumber.h"

#include <QLocale>

#include <cmath>

namespace {
// The quoted GMT is literal text, not a conversion, so a date must be turned to UTC before it is
// written with this pattern.
const QString kHTTPDateFormat = QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'");
}

bool mzr_isTimeIntervalPassed(const QDateTime& date, double interval)
{
    if (!date.isValid())
        return false;
    // The distance has no sign: 90 seconds ahead and 90 seconds back both give 90000 ms, which
    // passes an interval of 90 but not one of 91.
    const qint64 distanceMs = std::llabs(platform::Clock::current().now().toMSecsSinceEpoch() - date.toMSecsSinceEpoch());
    return double(distanceMs) / 1000.0 >= interval;
}

bool mzr_isSameDayAsDate(const QDateTime& date, const QDateTime& other)
{
    if (!date.isValid() || !other.isValid())
        return false;
    return date.toLocalTime().date() == other.toLocalTime().date();
}

QString mzr_httpDateString(const QDateTime& date)
{
    return QLocale::c().toString(date.toUTC(), kHTTPDateFormat);
}

QDateTime mzr_dateFromHTTPDateString(const QString& text)
{
    // Day and time read apart and joined as UTC: read whole, the GMT wall time is taken as
    // a local one first, and one inside the local clock's spring-forward hour does not exist.
    static const qsizetype length = QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT").size();
    if (text.size() != length || !text.endsWith(QLatin1String(" GMT")) || text.at(16) != u' ')
        return {};
    // The checks above fix the offsets: 29 characters, with the day in the first 16, a space at
    // index 16 and the time in the 8 from index 17.
    const QDate day = QLocale::c().toDate(text.left(16), QStringLiteral("ddd, dd MMM yyyy"));
    const QTime time = QLocale::c().toTime(text.mid(17, 8), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time, Qt::UTC);
}

QDateTime mzr_dateFromUNIXTimeStamp(double milliseconds)
{
    const auto whole = platform::integerFromDouble(std::round(milliseconds));
    return whole ? QDateTime::fromMSecsSinceEpoch(*whole, Qt::UTC) : QDateTime();
}

QString mzr_timeString()
{
    return QLocale::c().toString(platform::Clock::current().now().toLocalTime(), QStringLiteral("HH:mm:ss"));
}
