#include "MZRDateAddition.h"

#include "foundation/Clock.h"
#include "foundation/VariantNumber.h"

#include <QLocale>

#include <cmath>

namespace {
const QString kHTTPDateFormat = QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'");
}

bool mzr_isTimeIntervalPassed(const QDateTime& date, double interval)
{
    if (!date.isValid())
        return false;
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
    QDateTime date = QLocale::c().toDateTime(text, kHTTPDateFormat);
    if (!date.isValid())
        return {};
    date.setTimeSpec(Qt::UTC); // the text is GMT: keep the wall time, not the local one
    return date;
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
