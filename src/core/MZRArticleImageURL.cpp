#include "MZRArticleImageURL.h"

#include <QJsonValue>

namespace {

// Backend texts and numbers both appear here; anything else counts as missing.
QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

// At least two digits, as "%1".arg(number, 2, 10, '0') writes them (a minus sign counts
// as one of the two).
QString twoDigits(qint64 number)
{
    if (number >= 0 && number < 10) {
        const QChar digits[2] = {QLatin1Char('0'), QLatin1Char(char('0' + number))};
        return QString(digits, 2);
    }
    return QString::number(number);
}

} // namespace

QString mzr_imageURLWithImageJSON(const QJsonObject& imageJSON, quint64 size)
{
    const QJsonValue placeholder = imageJSON.value(QLatin1String("platzhalter"));
    if (placeholder.toBool() || (placeholder.isDouble() && placeholder.toDouble() != 0))
        return {};
    const QString prefix = textOf(imageJSON.value(QLatin1String("urlPrefix")));
    const QString imageId = textOf(imageJSON.value(QLatin1String("imageprefixid")));
    const QJsonValue ordering = imageJSON.value(QLatin1String("ordering"));
    const QString title = textOf(imageJSON.value(QLatin1String("encodedTitel")));
    if (prefix.isEmpty() || imageId.isEmpty() || title.isEmpty() || !ordering.isDouble())
        return {};
    // Concatenated, not QString::arg: the encoded title and prefix carry "%2F"-like
    // sequences. One allocation: a list of covers builds thousands of these.
    const QString orderingText = twoDigits(ordering.toInteger());
    const QString sizeText = twoDigits(qint64(size));
    QString url;
    url.reserve(prefix.size() + imageId.size() + orderingText.size() + sizeText.size() + title.size() + 7);
    url.append(prefix).append(imageId).append(u'-').append(orderingText).append(u'-').append(sizeText).append(u'/');
    url.append(title).append(QLatin1String(".jpg"));
    return url;
}
