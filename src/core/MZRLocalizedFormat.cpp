/*
 * Rewrites the places of a localized format into QString::arg's numbered ones in a single pass,
 * and counts the distinct numbers so that the header's template can skip arg when there are none.
 */
#include "MZRLocalizedFormat.h"

#include <QSet>

QString mzr_qtFormatFromLocalizedFormat(const QString& format, int* places)
{
    QString result;
    result.reserve(format.size());
    // A set, because a place may repeat: "%1$@ and %1$@" needs one argument and counts as one.
    QSet<int> numbers;
    int next = 1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 == format.size()) {
            result += c;
            continue;
        }
        const QChar following = format.at(i + 1);
        if (following == u'%') {
            result += c;
            ++i;
        } else if (following == u'@') {
            // Only unnumbered places advance the counter: "%@ of %@" becomes "%1 of %2", while
            // "%2$@ of %@" becomes "%2 of %1".
            numbers.insert(next);
            result += QLatin1Char('%') + QString::number(next++);
            ++i;
        } else if (following.isDigit()) {
            qsizetype end = i + 1;
            while (end < format.size() && format.at(end).isDigit())
                ++end;
            const int number = QStringView(format).mid(i + 1, end - i - 1).toInt();
            numbers.insert(number);
            result += QLatin1Char('%') + QString::number(number);
            // "%2$@" names its argument; a plain "%2" is Qt's own.
            if (end + 1 < format.size() && format.at(end) == u'$' && format.at(end + 1) == u'@')
                end += 2;
            // Stops on the last character consumed, since the loop's own increment then moves on
            // to `end`.
            i = end - 1;
        } else {
            result += c;
        }
    }
    if (places)
        *places = static_cast<int>(numbers.size());
    return result;
}
