#include "MZRDisplayDateFormat.h"

#include <QRegularExpression>

QString mzr_displayDateFormat(const QLocale& locale)
{
    // Qt has no medium style; the short one with the full year reads the same in our languages.
    QString format = locale.dateFormat(QLocale::ShortFormat);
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
    static const QLocale locale = QLocale::system();
    static const QString format = mzr_displayDateFormat(locale);
    return locale.toString(date.toLocalTime().date(), format);
}
