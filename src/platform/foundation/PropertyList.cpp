#include "foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform {

namespace {

constexpr int kMaxDepth = 256;

class Reader {
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    QVariant readDocument()
    {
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
                map.insert(key, value);
            }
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
        const QString tag = name.toString();
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail({});
        if (tag == u"string")
            return text;
        if (tag == u"integer") {
            bool ok = false;
            const qint64 value = text.trimmed().toLongLong(&ok);
            return ok ? QVariant(value) : fail(QStringLiteral("bad <integer> %1").arg(text));
        }
        if (tag == u"real") {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            return ok ? QVariant(value) : fail(QStringLiteral("bad <real> %1").arg(text));
        }
        if (tag == u"date") {
            QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!value.isValid())
                return fail(QStringLiteral("bad <date> %1").arg(text));
            return value.toUTC();
        }
        if (tag == u"data") {
            QString compact = text;
            compact.remove(QRegularExpression(QStringLiteral("\\s")));
            auto decoded = QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? QVariant(*decoded) : fail(QStringLiteral("bad <data>"));
        }
        return fail(QStringLiteral("unknown element <%1>").arg(tag));
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::QVariantList:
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
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QDateTime:
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        break;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    default:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        break;
    }
}

} // namespace

QVariant PropertyList::read(const QByteArray& xml, QString* error)
{
    Reader reader(xml);
    QVariant value = reader.readDocument();
    if (error)
        *error = reader.error();
    return value;
}

QVariant PropertyList::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return read(file.readAll(), error);
}

QByteArray PropertyList::write(const QVariant& value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool PropertyList::writeFile(const QString& path, const QVariant& value)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(write(value));
    return file.commit();
}

QVariant PropertyList::valueForKeyPath(const QVariant& root, const QString& keyPath)
{
    QVariant value = root;
    for (const QString& key : keyPath.split(u'.')) {
        if (value.typeId() != QMetaType::QVariantMap)
            return {};
        value = value.toMap().value(key);
    }
    return value;
}

} // namespace platform
