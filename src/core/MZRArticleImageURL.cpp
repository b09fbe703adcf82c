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
    // Concatenated, not QString::arg: the encoded title and prefix carry "%2F"-like sequences.
    return prefix + imageId + QLatin1Char('-') + QStringLiteral("%1").arg(ordering.toInteger(), 2, 10, QLatin1Char('0'))
        + QLatin1Char('-') + QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0')) + QLatin1Char('/') + title
        + QStringLiteral(".jpg");
}
