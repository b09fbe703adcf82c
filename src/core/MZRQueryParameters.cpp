/*
 * Writes parameters into a URL's query and reads them back. Writing flattens the map into
 * key=value pairs, encodes them if asked and joins them behind the existing query. Reading splits
 * the still encoded query first and decodes each key and value afterwards, strictly, so that one
 * bad part is dropped without losing the rest.
 */
#include "MZRQueryParameters.h"

#include <QStringDecoder>

#include <optional>

namespace {

// Booleans as the backend's requests spell them ("werkArtikel" = "true"); numbers in
// their decimal form; text as it is.
QString describe(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// Tests the exact type, because a variant holding a plain string can also be converted to a string
// list.
bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding that reports bad escapes and bytes that are not UTF-8.
std::optional<QString> percentDecoded(const QString& text)
{
    // Works on bytes, as one character may span several escapes: "%C3%A4" yields two bytes that
    // only together decode to "ä".
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // An escape needs two more characters, so text ending in "%4" is rejected here, before
        // in[i + 2] is read.
        if (i + 2 >= in.size())
            return std::nullopt;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    // Stateless makes a character cut off at the end an error; otherwise the decoder would hold
    // its bytes back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return result;
}

} // namespace

// A valid variant of the null pointer type, so a key that is present without "=" differs from an
// absent key, whose lookup gives an invalid variant.
QVariant mzr_nullQueryValue() { return QVariant::fromValue(nullptr); }

QUrl mzr_URLByAddingParameters(const QUrl& url, const QVariantMap& parameters, bool encoding)
{
    if (parameters.isEmpty())
        return url;
    QStringList pairs;
    const auto addPair = [&pairs, encoding](const QString& key, const QVariant& element) {
        const QString value = describe(element);
        if (encoding)
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
        else
            pairs << key + u'=' + value;
    };
    // With a = [1, 2] and b = true, a URL whose query is "c=3" ends up with "c=3&a=1&a=2&b=true".
    // Keys already in the query are not replaced.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (isList(it.value())) {
            for (const QVariant& element : it.value().toList())
                addPair(it.key(), element);
        } else {
            addPair(it.key(), it.value());
        }
    }
    // Only the query is parsed again: a request's whole address cost twice as much.
    const QString query = url.query(QUrl::FullyEncoded);
    QUrl result(url);
    // StrictMode refuses malformed text instead of repairing it: without encoding, a value such as
    // "50%" makes the URL invalid, and the caller gets an empty one.
    result.setQuery(query.isEmpty() ? pairs.join(u'&') : query + u'&' + pairs.join(u'&'), QUrl::StrictMode);
    return result.isValid() ? result : QUrl();
}

QVariantMap mzr_queryParameter(const QUrl& url)
{
    QVariantMap result;
    if (!url.hasQuery())
        return result;
    // The encoded form keeps an escaped delimiter apart from a real one: "a=1%262" is one part
    // here and decodes to "1&2". A "+" stays a plus and is not read as a space.
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& part : query.split(u'&')) {
        const qsizetype equals = part.indexOf(u'=');
        const auto key = percentDecoded(equals < 0 ? part : part.left(equals));
        if (!key)
            continue;
        if (equals < 0) {
            result.insert(*key, mzr_nullQueryValue());
            continue;
        }
        const auto value = percentDecoded(part.mid(equals + 1));
        if (!value)
            continue;
        result.insert(*key, *value);
    }
    return result;
}

QUrl mzr_baseURL(const QUrl& url)
{
    // Port, user info, path and query are dropped, and an international host name stays in its
    // ASCII form.
    return QUrl(QStringLiteral("%1://%2").arg(url.scheme(), url.host(QUrl::FullyEncoded)));
}
