#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// Reads the JSON of backend answers. QJsonObject keeps its members sorted by name, which
// loses the order of the text; where that order carries meaning (the member names in
// orderedMemberNames(), such as a reviewer's "topTitel"), the reader keeps a record of it
// inside the object, and membersInDocumentOrder() gives the members back in that order.
class MZRJSONReader {
public:
    MZRJSONReader() = delete;

    // The document's array or object; undefined, with the parse error set, when the text
    // is no JSON document.
    static QJsonValue valueWithData(const QByteArray& data, QJsonParseError* error = nullptr);

    // The member names whose object values keep their members' order.
    static const QList<QString>& orderedMemberNames();

    // The object's members in the order of the text it was read from, each name once;
    // in name order when it was not read by this reader or not under an ordered name.
    static QList<std::pair<QString, QJsonValue>> membersInDocumentOrder(const QJsonObject& object);
};
