#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace platform::net {

// What came back for one request: status and header fields. Null when no answer came.
class HTTPURLResponse {
public:
    HTTPURLResponse() = default;
    HTTPURLResponse(QUrl url, int statusCode, QList<QPair<QByteArray, QByteArray>> headerFields)
        : m_url(std::move(url)), m_statusCode(statusCode), m_headerFields(std::move(headerFields)) {}

    bool isNull() const { return m_statusCode == 0; }
    const QUrl& url() const { return m_url; }
    int statusCode() const { return m_statusCode; }
    const QList<QPair<QByteArray, QByteArray>>& headerFields() const { return m_headerFields; }
    // Case-insensitive; empty when absent.
    QByteArray valueForHTTPHeaderField(const QByteArray& name) const
    {
        for (const auto& [key, value] : m_headerFields)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // The media type of Content-Type, without parameters, lower case.
    QByteArray mimeType() const { return valueForHTTPHeaderField("Content-Type").split(';').value(0).trimmed().toLower(); }

private:
    QUrl m_url;
    int m_statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> m_headerFields;
};

} // namespace platform::net
