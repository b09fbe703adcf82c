#include "MZRJSONReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <variant>
#include <vector>

namespace {

// Where the reader keeps the order of an object's members, inside that object. The
// leading NUL keeps it apart from any name a backend gives a member.
const QString kMemberOrderKey = QStringLiteral(u"\u0000memberOrder");

using PathElement = std::variant<QString, qsizetype>;
using Path = std::vector<PathElement>;

struct OrderedObject {
    Path path;
    QStringList names;
};

// Walks JSON text that QJsonDocument has already accepted and notes, for every object
// that is the value of an ordered member name, where it is and its member names in
// text order. It relies on the text being valid and only guards against overrunning it.
class MemberOrderScan {
public:
    MemberOrderScan(const QByteArray& text, const QSet<QString>& names)
        : m_position(text.constData()), m_end(text.constData() + text.size()), m_names(names)
    {
    }

    std::vector<OrderedObject> run()
    {
        if (m_end - m_position >= 3 && QByteArrayView(m_position, 3) == "\xEF\xBB\xBF")
            m_position += 3;
        value(false);
        return std::move(m_found);
    }

private:
    bool atEnd() const { return m_position >= m_end; }

    void skipSpace()
    {
        while (!atEnd() && (*m_position == ' ' || *m_position == '\t' || *m_position == '\n' || *m_position == '\r'))
            ++m_position;
    }

    void value(bool recordOrder)
    {
        skipSpace();
        if (atEnd())
            return;
        switch (*m_position) {
        case '{':
            object(recordOrder);
            break;
        case '[':
            array();
            break;
        case '"':
            string();
            break;
        default: // numbers, true, false, null
            while (!atEnd() && *m_position != ',' && *m_position != ']' && *m_position != '}' && *m_position != ' '
                   && *m_position != '\t' && *m_position != '\n' && *m_position != '\r')
                ++m_position;
        }
    }

    void object(bool recordOrder)
    {
        ++m_position; // '{'
        OrderedObject ordered{m_path, {}};
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            if (*m_position == '}') {
                ++m_position;
                break;
            }
            if (*m_position == ',') {
                ++m_position;
                continue;
            }
            const QString name = string();
            skipSpace();
            if (atEnd() || *m_position != ':')
                return;
            ++m_position;
            if (recordOrder && !ordered.names.contains(name))
                ordered.names.append(name);
            m_path.emplace_back(name);
            value(m_names.contains(name));
            m_path.pop_back();
        }
        if (recordOrder)
            m_found.push_back(std::move(ordered));
    }

    void array()
    {
        ++m_position; // '['
        qsizetype index = 0;
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            if (*m_position == ']') {
                ++m_position;
                return;
            }
            if (*m_position == ',') {
                ++m_position;
                ++index;
                continue;
            }
            m_path.emplace_back(index);
            value(false);
            m_path.pop_back();
        }
    }

    QString string()
    {
        QString text;
        if (atEnd() || *m_position != '"')
            return text;
        ++m_position;
        const char* run = m_position;
        while (!atEnd() && *m_position != '"') {
            if (*m_position != '\\') {
                ++m_position;
                continue;
            }
            text += QString::fromUtf8(run, m_position - run);
            ++m_position;
            if (atEnd())
                return text;
            const char escaped = *m_position++;
            switch (escaped) {
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                if (m_end - m_position < 4)
                    return text;
                bool ok = false;
                // Surrogate halves come one by one and pair up in the UTF-16 text.
                text += QChar(char16_t(QByteArray(m_position, 4).toUShort(&ok, 16)));
                m_position += 4;
                break;
            }
            default: // '"', '\\', '/'
                text += QLatin1Char(escaped);
            }
            run = m_position;
        }
        text += QString::fromUtf8(run, m_position - run);
        if (!atEnd())
            ++m_position; // '"'
        return text;
    }

    const char* m_position;
    const char* m_end;
    const QSet<QString>& m_names;
    Path m_path;
    std::vector<OrderedObject> m_found;
};

// The value with the member order recorded in the object at `path`; unchanged where the
// path does not lead to an object (a later duplicate member replaced what was there).
QJsonValue withMemberOrder(const QJsonValue& value, const Path& path, std::size_t depth, const QStringList& names)
{
    if (depth == path.size()) {
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        object.insert(kMemberOrderKey, QJsonArray::fromStringList(names));
        return object;
    }
    if (const auto* name = std::get_if<QString>(&path[depth])) {
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        const auto member = object.find(*name);
        if (member == object.end())
            return value;
        *member = withMemberOrder(*member, path, depth + 1, names);
        return object;
    }
    const qsizetype index = std::get<qsizetype>(path[depth]);
    if (!value.isArray() || index >= value.toArray().size())
        return value;
    QJsonArray array = value.toArray();
    array[index] = withMemberOrder(array.at(index), path, depth + 1, names);
    return array;
}

} // namespace

const QList<QString>& MZRJSONReader::orderedMemberNames()
{
    // A reviewer's favourite titles, listed in the reviewer's own order.
    static const QList<QString> names{QStringLiteral("topTitel")};
    return names;
}

QJsonValue MZRJSONReader::valueWithData(const QByteArray& data, QJsonParseError* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (error)
        *error = parseError;
    if (parseError.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());

    // Most answers name no ordered member; they are not walked a second time. A name
    // written with escapes is missed here and keeps name order.
    static const QList<std::pair<QString, QByteArray>> quotedNames = [] {
        QList<std::pair<QString, QByteArray>> quoted;
        for (const QString& name : orderedMemberNames())
            quoted.append({name, '"' + name.toUtf8() + '"'});
        return quoted;
    }();
    QSet<QString> names;
    for (const auto& [name, quoted] : quotedNames)
        if (data.contains(quoted))
            names.insert(name);
    if (names.isEmpty())
        return value;
    for (const OrderedObject& ordered : MemberOrderScan(data, names).run())
        value = withMemberOrder(value, ordered.path, 0, ordered.names);
    return value;
}

QList<std::pair<QString, QJsonValue>> MZRJSONReader::membersInDocumentOrder(const QJsonObject& object)
{
    QList<std::pair<QString, QJsonValue>> members;
    QSet<QString> listed{kMemberOrderKey};
    for (const QJsonValue& name : object.value(kMemberOrderKey).toArray()) {
        const QString key = name.toString();
        if (listed.contains(key) || !object.contains(key))
            continue;
        listed.insert(key);
        members.append({key, object.value(key)});
    }
    for (auto member = object.constBegin(); member != object.constEnd(); ++member)
        if (!listed.contains(member.key()))
            members.append({member.key(), member.value()});
    return members;
}
