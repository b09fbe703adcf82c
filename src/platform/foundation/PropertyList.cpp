/*
 * Turns property list XML into QVariant trees and back. Reading first tries PlainReader, a scanner
 * over the raw bytes; when it returns an invalid value, Reader starts over from the first byte and
 * supplies the error text. Both build leaves through scalarValue. Writing walks the tree
 * recursively into a QXmlStreamWriter. A file can also be read ahead: readFileAhead registers a
 * pending read under its path, and the next readFile for that path takes it out and uses its
 * result, with a mutex guarding the registry between threads.
 */
#include "foundation/PropertyList.h"

#include "foundation/FileSaveQueue.h"
#include "foundation/MadeAhead.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cctype>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Both readers recurse once per nested dict or array, so this bounds their stack use. The root
// value has depth 0: a value at depth 256 is still read, one at 257 fails.
constexpr int kMaxDepth = 256;

// A leaf element's value from its tag and text; an invalid QVariant and `why` otherwise.
QVariant scalarValue(QStringView tag, const QString& text, QString* why)
{
    if (tag == u"string")
        return text;
    if (tag == u"integer") {
        bool ok = false;
        // Numbers out of range clear ok just as malformed ones do: 9223372036854775808, one past
        // the largest qint64, is reported as bad and does not wrap.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (ok)
            return value;
        *why = QStringLiteral("bad <integer> %1").arg(text);
        return {};
    }
    if (tag == u"real") {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok)
            return value;
        *why = QStringLiteral("bad <real> %1").arg(text);
        return {};
    }
    if (tag == u"date") {
        QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        // Dates leave here in UTC whatever offset they were written with:
        // 2024-01-01T12:00:00+02:00 becomes 10:00 UTC. Qt takes a text without an offset as local
        // time.
        if (value.isValid())
            return value.toUTC();
        *why = QStringLiteral("bad <date> %1").arg(text);
        return {};
    }
    if (tag == u"data") {
        QString compact = text;
        // Base64 in a property list is often wrapped and indented. The strict decoding below stops
        // at any character outside the alphabet, so white space has to go first.
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        auto decoded = QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return *decoded;
        *why = QStringLiteral("bad <data>");
        return {};
    }
    *why = QStringLiteral("unknown element <%1>").arg(tag);
    return {};
}

// The complete reader, built on QXmlStreamReader. An invalid QVariant means failure at each level
// of the recursion, and a caller that gets one returns at once without adding a message of its
// own.
class Reader {
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    QVariant readDocument()
    {
        // Each path through the body returns, so it runs at most once, for the root element.
        // Getting past the loop means that no start element was found, either because the input is
        // malformed or because it holds none.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"plist")
                return fail(QStringLiteral("root element is not <plist>"));
            if (!m_xml.readNextStartElement())
                return fail(QStringLiteral("empty <plist>"));
            QVariant value = readValue(0);
            if (!value.isValid())
                return {};
            return value;
        }
        return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("no <plist> element"));
    }

    QString error() const { return m_error; }

private:
    QVariant fail(const QString& why)
    {
        // The parser's own error goes before `why`: readNextStartElement also returns false on
        // malformed XML, so a document broken off right after <plist> would otherwise be reported
        // as an empty one.
        if (m_error.isEmpty())
            m_error = m_xml.hasError() ? m_xml.errorString() : why;
        return {};
    }

    // Expects the reader on a start element; leaves it on that element's end.
    QVariant readValue(int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("nesting too deep"));
        const QStringView name = m_xml.name();
        if (name == u"dict") {
            QVariantMap map;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() != u"key")
                    return fail(QStringLiteral("<dict> entry without <key>"));
                const QString key = m_xml.readElementText();
                if (!m_xml.readNextStartElement())
                    return fail(QStringLiteral("<key> %1 without a value").arg(key));
                QVariant value = readValue(depth + 1);
                if (!value.isValid())
                    return {};
                // A repeated key replaces the earlier value, so the last one wins. QVariantMap
                // sorts by key, so the order of the entries in the file is not kept.
                map.insert(key, value);
            }
            // The loop ends both at </dict> and on a parse error, and only hasError tells them
            // apart. Without this test a truncated dictionary would pass as a complete one.
            return m_xml.hasError() ? fail({}) : QVariant(map);
        }
        if (name == u"array") {
            QVariantList list;
            while (m_xml.readNextStartElement()) {
                QVariant value = readValue(depth + 1);
                if (!value.isValid())
                    return {};
                list.append(value);
            }
            return m_xml.hasError() ? fail({}) : QVariant(list);
        }
        if (name == u"true" || name == u"false") {
            const bool value = name == u"true";
            m_xml.skipCurrentElement();
            return value;
        }
        // `name` is a view into the stream reader, valid only until it reads on, so the tag is
        // copied before readElementText moves it. That call also raises an error when the leaf
        // contains a child element.
        const QString tag = name.toString();
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail({});
        QString why;
        QVariant value = scalarValue(tag, text, &why);
        return value.isValid() ? value : fail(why);
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

// Reads the plain documents this app writes and bundles (UTF-8, the five named entities,
// comments only between elements) several times faster than the stream reader; anything
// else it declines, and the stream reader reads it, errors included. What it accepts, it
// reads as the stream reader would.
class PlainReader {
public:
    // Keeps pointers into the caller's bytes and copies nothing, so `xml` must outlive the reader.
    explicit PlainReader(const QByteArray& xml) : m_p(xml.constData()), m_end(xml.constData() + xml.size()) {}

    // An invalid QVariant when declined.
    QVariant readDocument()
    {
        // Has to come first: the later steps compare single bytes and convert text with fromUtf8,
        // which replaces malformed sequences without reporting them.
        if (!plainCharacters())
            return {};
        if (startsWith("<?xml") && !readDeclaration())
            return {};
        if (!skipMisc(true) || !startsWith("<plist"))
            return {};
        // Steps over "<plist". readAttributes then insists on white space or the terminator, so a
        // longer name such as <plists> is declined.
        m_p += 6;
        Attributes attributes;
        if (!readAttributes(">", &attributes))
            return {};
        if (!skipMisc(false))
            return {};
        QVariant value = readValue(0);
        if (!value.isValid() || !skipMisc(false) || !startsWith("</plist>"))
            return {};
        m_p += 8;
        if (!skipMisc(false) || m_p != m_end)
            return {};
        return value;
    }

private:
    // No control characters (so no CR to normalise, no UTF-16) and valid UTF-8.
    bool plainCharacters() const
    {
        bool ascii = true;
        for (const char* c = m_p; c != m_end; ++c) {
            const auto u = static_cast<unsigned char>(*c);
            if (u < 0x20 && u != '\t' && u != '\n')
                return false;
            ascii = ascii && u < 0x80;
        }
        if (ascii)
            return true;
        // Stateless, so that a sequence cut off at the end of the input counts as an error and is
        // not held back for a further call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(m_p, m_end - m_p));
        if (utf8.hasError() || decoded.startsWith(QChar::ByteOrderMark))
            return false;
        // These two code points have valid UTF-8 forms, but XML does not allow them in a document,
        // so the stream reader gets to report them.
        return !decoded.contains(QChar(0xFFFE)) && !decoded.contains(QChar(0xFFFF));
    }

    bool startsWith(const char* text) const
    {
        const qsizetype length = qsizetype(std::strlen(text));
        return m_end - m_p >= length && std::memcmp(m_p, text, size_t(length)) == 0;
    }

    const char* find(const char* text) const
    {
        const QByteArrayView rest(m_p, m_end - m_p);
        const qsizetype at = rest.indexOf(QByteArrayView(text));
        return at < 0 ? nullptr : m_p + at;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    void skipSpace()
    {
        while (m_p != m_end && isSpace(*m_p))
            ++m_p;
    }

    // White space and comments; before the root element also one simple document type.
    bool skipMisc(bool beforeRoot)
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                m_p += 4;
                // XML forbids "--" inside a comment, so the first one found must belong to the
                // closing "-->"; <!-- a -- b --> is declined. The bounds test comes before
                // dashes[2] is read, as the input may end there.
                const char* dashes = find("--");
                if (!dashes || dashes + 2 == m_end || dashes[2] != '>')
                    return false;
                m_p = dashes + 3;
            } else if (beforeRoot && startsWith("<!DOCTYPE")) {
                if (!readDocumentType())
                    return false;
                // Allows one document type at most. A second one is left at the current position,
                // where readDocument expects "<plist" and declines.
                beforeRoot = false;
            } else {
                return true;
            }
        }
    }

    // <!DOCTYPE plist>, or with a PUBLIC or SYSTEM identifier; no internal subset.
    bool readDocumentType()
    {
        m_p += 9;
        const char* before = m_p;
        skipSpace();
        if (m_p == before || !startsWith("plist"))
            return false;
        m_p += 5;
        // Reads white space and one quoted identifier, leaving the position after the closing
        // quote. The white space is required, so the start is remembered and compared. strchr
        // would also match a zero byte, through the string's terminator, but plainCharacters has
        // already declined those.
        const auto literal = [this](bool publicId) {
            const char* start = m_p;
            skipSpace();
            if (m_p == start || m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            for (; m_p != m_end && *m_p != quote; ++m_p) {
                const auto c = static_cast<unsigned char>(*m_p);
                // Public identifiers as XML allows them; system ones as plain URLs.
                if (!std::isalnum(c) && !std::strchr(publicId ? " \n-'()+,./:=?;!*#@$_%" : "-._~:/?#@!$()*+,;=%", c))
                    return false;
            }
            if (m_p == m_end)
                return false;
            ++m_p;
            return true;
        };
        const char* keyword = m_p;
        skipSpace();
        // The comparison with `keyword` demands white space after the name. Without it, as in
        // "plistPUBLIC", control reaches the last branch and the document is declined for lack of
        // a '>'.
        if (m_p != keyword && startsWith("PUBLIC")) {
            m_p += 6;
            if (!literal(true) || !literal(false))
                return false;
        } else if (m_p != keyword && startsWith("SYSTEM")) {
            m_p += 6;
            if (!literal(false))
                return false;
        } else {
            m_p = keyword;
        }
        skipSpace();
        if (m_p == m_end || *m_p != '>')
            return false;
        ++m_p;
        return true;
    }

    using Attributes = QList<std::pair<QByteArrayView, QByteArrayView>>;

    // name="value" pairs, each name once, up to `terminator` ("?>" or ">").
    bool readAttributes(const char* terminator, Attributes* attributes)
    {
        // An element name must be followed by white space or by the end of the tag; this is what
        // rejects a longer name that merely starts with the expected one.
        if (m_p == m_end || (!isSpace(*m_p) && !startsWith(terminator)))
            return false;
        for (;;) {
            skipSpace();
            if (startsWith(terminator)) {
                m_p += std::strlen(terminator);
                return true;
            }
            const char* nameStart = m_p;
            while (m_p != m_end && (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '-' || *m_p == '_'))
                ++m_p;
            const QByteArrayView name(nameStart, m_p - nameStart);
            if (name.isEmpty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
                return false;
            // The order matters: the increment steps past '=' so that the tests after it look at
            // the opening quote, and each read is preceded by a check for the end. White space
            // around '=' is declined.
            if (m_p == m_end || *m_p != '=' || ++m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            const char* valueStart = m_p;
            while (m_p != m_end && *m_p != quote) {
                // A '<' is illegal in an attribute value, and '&' would need decoding, which these
                // views into the raw bytes cannot hold.
                if (*m_p == '<' || *m_p == '&')
                    return false;
                ++m_p;
            }
            if (m_p == m_end)
                return false;
            for (const auto& attribute : std::as_const(*attributes)) {
                if (attribute.first == name)
                    return false;
            }
            attributes->append({name, QByteArrayView(valueStart, m_p - valueStart)});
            ++m_p;
            // XML wants white space between attributes, so a="1"b="2" is declined here.
            if (m_p != m_end && !isSpace(*m_p) && !startsWith(terminator))
                return false;
        }
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes|no"?>, the last two optional.
    bool readDeclaration()
    {
        m_p += 5;
        Attributes attributes;
        if (!readAttributes("?>", &attributes) || attributes.isEmpty() || attributes[0].first != "version"
            || attributes[0].second != "1.0")
            return false;
        // `next` counts the attributes accepted in their required order. With version, standalone,
        // encoding, the encoding test fails at index 1, standalone moves `next` to 2, and 2 is not
        // the size of 3, so the declaration is declined. An unknown attribute stops the count in
        // the same way.
        qsizetype next = 1;
        if (next < attributes.size() && attributes[next].first == "encoding") {
            if (attributes[next].second.compare("utf-8", Qt::CaseInsensitive) != 0)
                return false;
            ++next;
        }
        if (next < attributes.size() && attributes[next].first == "standalone") {
            if (attributes[next].second != "yes" && attributes[next].second != "no")
                return false;
            ++next;
        }
        return next == attributes.size();
    }

    enum class Tag { Open, Empty };

    // "<name>" or "<name/>" (white space allowed before the end), no attributes.
    bool readStartTag(QByteArrayView* name, Tag* kind)
    {
        if (m_p == m_end || *m_p != '<')
            return false;
        const char* start = ++m_p;
        // Takes ASCII letters only. A digit, a prefix or an attribute leaves the position on
        // something other than "/>" or '>', and the tag is declined below.
        while (m_p != m_end && std::isalpha(static_cast<unsigned char>(*m_p)))
            ++m_p;
        *name = QByteArrayView(start, m_p - start);
        skipSpace();
        if (startsWith("/>")) {
            m_p += 2;
            *kind = Tag::Empty;
            return !name->isEmpty();
        }
        if (m_p == m_end || *m_p != '>')
            return false;
        ++m_p;
        *kind = Tag::Open;
        return !name->isEmpty();
    }

    bool readEndTag(QByteArrayView name)
    {
        // The 3 stands for "</" and ">", so </dict> needs 4 + 3 = 7 bytes. The length test comes
        // first and keeps the other reads inside the input. A failed match does not move the
        // position, so callers can use this to ask whether a container ends here.
        if (m_end - m_p < name.size() + 3 || m_p[0] != '<' || m_p[1] != '/'
            || std::memcmp(m_p + 2, name.data(), size_t(name.size())) != 0 || m_p[name.size() + 2] != '>')
            return false;
        m_p += name.size() + 3;
        return true;
    }

    // Character data up to the next "<", with the five named entities.
    bool readText(QString* text)
    {
        const char* start = m_p;
        bool entities = false;
        while (m_p != m_end && *m_p != '<') {
            entities = entities || *m_p == '&';
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        const QByteArrayView raw(start, m_p - start);
        // XML does not allow this sequence in character data. A CDATA section needs no test of its
        // own: it begins with '<', so the text stops before it and the caller finds no end tag.
        if (raw.contains("]]>"))
            return false;
        if (!entities) {
            *text = QString::fromUtf8(raw);
            return true;
        }
        QByteArray decoded;
        decoded.reserve(raw.size());
        static const struct {
            const char* name;
            char value;
        } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        // One pass, with decoded characters not looked at again: "&amp;lt;" gives '&' for its
        // first five bytes, then copies "lt;", ending as "&lt;". Copying byte by byte keeps UTF-8
        // intact, as '&' does not occur inside a multi-byte sequence.
        for (qsizetype i = 0; i < raw.size();) {
            if (raw[i] != '&') {
                decoded.append(raw[i++]);
                continue;
            }
            bool known = false;
            for (const auto& entity : kEntities) {
                if (raw.sliced(i).startsWith(QByteArrayView(entity.name))) {
                    decoded.append(entity.value);
                    i += qsizetype(std::strlen(entity.name));
                    known = true;
                    break;
                }
            }
            // Numeric references such as "&#13;" end up here too, so a document holding a carriage
            // return written by writeTextElement goes to the stream reader.
            if (!known)
                return false;
        }
        *text = QString::fromUtf8(decoded);
        return true;
    }

    // Expects the position on a start tag; leaves it after that element's end.
    QVariant readValue(int depth)
    {
        if (depth > kMaxDepth)
            return {};
        QByteArrayView name;
        Tag kind;
        if (!readStartTag(&name, &kind))
            return {};
        if (name == "dict") {
            QVariantMap map;
            if (kind == Tag::Empty)
                return map;
            for (;;) {
                if (!skipMisc(false))
                    return {};
                // Tried before the next key, which also covers <dict></dict>. When it does not
                // match, the position is still on the '<' that readStartTag expects.
                if (readEndTag(name))
                    return map;
                QByteArrayView keyTag;
                Tag keyKind;
                QString key;
                if (!readStartTag(&keyTag, &keyKind) || keyTag != "key" || keyKind != Tag::Open || !readText(&key)
                    || !readEndTag(keyTag) || !skipMisc(false))
                    return {};
                QVariant value = readValue(depth + 1);
                if (!value.isValid())
                    return {};
                map.insert(key, value);
            }
        }
        if (name == "array") {
            QVariantList list;
            if (kind == Tag::Empty)
                return list;
            for (;;) {
                if (!skipMisc(false))
                    return {};
                if (readEndTag(name))
                    return list;
                QVariant value = readValue(depth + 1);
                if (!value.isValid())
                    return {};
                list.append(value);
            }
        }
        // Only the empty form <true/> is taken here; <true></true> is left to the stream reader.
        if (name == "true" || name == "false")
            return kind == Tag::Empty ? QVariant(name == "true") : QVariant();
        QString text;
        if (kind == Tag::Open && (!readText(&text) || !readEndTag(name)))
            return {};
        // An empty element arrives with empty text, which suits <string/> but not <integer/>. The
        // reason is dropped: an invalid result makes PropertyList::read start over with Reader,
        // which produces the message.
        QString why;
        return scalarValue(QString::fromLatin1(name), text, &why);
    }

    const char* m_p;
    const char* m_end;
};

// A carriage return goes as a reference: a reader turns a raw one into a line feed.
void writeTextElement(QXmlStreamWriter& xml, const QString& tag, const QString& text)
{
    const QString storable = PropertyList::storableText(text);
    if (!storable.contains(u'\r')) {
        xml.writeTextElement(tag, storable);
        return;
    }
    xml.writeStartElement(tag);
    const QStringList lines = storable.split(u'\r');
    // One reference goes before each part except the first, so the references stand exactly where
    // the carriage returns were: "a\rb" becomes a, &#13;, b. A return at the end leaves an empty
    // last part, which adds its reference and no text.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!lines[i].isEmpty())
            xml.writeCharacters(lines[i]);
    }
    xml.writeEndElement();
}

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        // The map iterates in key order, so equal dictionaries are written with their entries in
        // the same order however they were filled.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeTextElement(xml, QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::QVariantList:
    // A QStringList is written as an array of strings and so reads back as a QVariantList.
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant& element : value.toList())
            writeValue(xml, element);
        xml.writeEndElement();
        break;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough for any finite double to read back as the same value.
        // The price is longer text: 0.1 is written as 0.10000000000000001.
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QDateTime:
        // Converted to UTC first so that the text ends in Z and means the same in any time zone.
        // Qt::ISODate has no milliseconds, so a date reads back in whole seconds.
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        break;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    // Types not listed above are stored as their string form and read back as strings.
    default:
        writeTextElement(xml, QStringLiteral("string"), value.toString());
        break;
    }
}

} // namespace

QVariant PropertyList::read(const QByteArray& xml, QString* error)
{
    // On success `error` is cleared as well, so a message left from an earlier call with the same
    // string cannot be mistaken for a new failure.
    if (QVariant value = PlainReader(xml).readDocument(); value.isValid()) {
        if (error)
            error->clear();
        return value;
    }
    Reader reader(xml);
    QVariant value = reader.readDocument();
    if (error)
        *error = reader.error();
    return value;
}

namespace {

// Carries the message along with the value, since a read ahead may run on another thread, long
// before a caller supplies somewhere to put the error.
struct FileRead {
    QVariant value;
    QString error;
};

QVariant readFileNow(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return PropertyList::read(file.readAll(), error);
}

// Reads registered ahead and not yet claimed. The key is the path exactly as given, so another
// spelling of the same file does not find the entry.
struct FilesAhead {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<MadeAheadValue<FileRead>>> byPath;
};

FilesAhead& filesAhead()
{
    // Allocated on first use and never deleted, so the registry stays usable for calls made while
    // statics are being destroyed.
    static auto* const files = new FilesAhead;
    return *files;
}

} // namespace

QVariant PropertyList::readFile(const QString& path, QString* error)
{
    std::shared_ptr<MadeAheadValue<FileRead>> ahead;
    {
        FilesAhead& files = filesAhead();
        const std::lock_guard lock(files.mutex);
        // Removing the entry gives the result to one caller, as MadeAheadValue::take requires; a
        // later call reads the file anew. The lock ends with this block, before the possibly long
        // take below, so reads of other paths are not held up.
        ahead = files.byPath.take(path);
    }
    if (!ahead)
        return readFileNow(path, error);
    // Waits if the worker is reading the file right now, and reads it on this thread if the worker
    // has not begun. The result shows the file as it was when that read ran, which may be before
    // this call.
    FileRead read = ahead->take();
    if (error)
        *error = read.error;
    return read.value;
}

std::shared_ptr<MadeAhead> PropertyList::readFileAhead(const QString& path)
{
    // Opens nothing yet: the read runs when the returned work is made, for instance through
    // MadeAhead::startInTurn, or when readFile claims it. The path is captured by value because
    // the maker outlives this call.
    auto ahead = std::make_shared<MadeAheadValue<FileRead>>([path] {
        FileRead read;
        read.value = readFileNow(path, &read.error);
        return read;
    });
    FilesAhead& files = filesAhead();
    const std::lock_guard lock(files.mutex);
    // A second call for the same path replaces an unclaimed entry. Whoever holds the earlier work
    // can still make it, but readFile no longer finds it.
    files.byPath.insert(path, ahead);
    return ahead;
}

QByteArray PropertyList::write(const QVariant& value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    // A negative indent means tabs in Qt, here one per level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool PropertyList::writeFile(const QString& path, const QVariant& value, QFileDevice::Permissions permissions)
{
    return FileSaveQueue::writeWholeFile(path, write(value), permissions).saved;
}

// Replaces what XML 1.0 cannot hold by U+FFFD: control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and unpaired surrogates. Each replacement is one unit for one,
// so the length stays the same.
QString PropertyList::storableText(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < result.size() && QChar::isLowSurrogate(result[i + 1].unicode())) {
            // Steps over the low half; the loop's own increment steps over the high one. A valid
            // pair therefore never reaches the surrogate test below, which catches the unpaired
            // halves.
            ++i;
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

QVariant PropertyList::valueForKeyPath(const QVariant& root, const QString& keyPath)
{
    QVariant value = root;
    // Descends one dictionary per part: "a.b" looks up "a", then "b" inside it. A key that itself
    // contains a dot cannot be reached this way, and arrays cannot be indexed.
    for (const QString& key : keyPath.split(u'.')) {
        if (value.typeId() != QMetaType::QVariantMap)
            return {};
        // A missing key gives an invalid QVariant. If more parts follow, the type test above ends
        // the walk; if none do, that invalid value is the answer.
        value = value.toMap().value(key);
    }
    return value;
}

} // namespace platform
