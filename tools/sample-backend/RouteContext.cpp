/*
 * Parses fixtures and sends JSON for route modules that handle arrays as well as objects.
 */
#include "RouteContext.h"
#include "SampleBackend.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplebackend {

QJsonValue RouteContext::fixtureJSON(const std::string& name) const
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(fixture(name)));
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    // Keeps a failed parse apart from a fixture that holds an empty array or object.
    return QJsonValue(QJsonValue::Undefined);
}

void sendJSON(httplib::Response& res, const QJsonValue& value, int status)
{
    res.status = status;
    // Any value but an array or object goes out as {}.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    res.set_content(document.toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

} // namespace samplebackend
