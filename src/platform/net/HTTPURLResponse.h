#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <algorithm>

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
    QByteArray valueForHTTPHeaderField(QByteArrayView name) const
    {
        for (const auto& [key, value] : m_headerFields)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // The media type of Content-Type, without parameters, lower case.
    QByteArray mimeType() const
    {
        const QByteArray value = valueForHTTPHeaderField("Content-Type");
        const qsizetype parameters = value.indexOf(';');
        const QByteArrayView type = QByteArrayView(value).first(parameters < 0 ? value.size() : parameters).trimmed();
        // Most answers name it as it is wanted: then it is the field's own bytes, not a copy.
        const bool lowerCase = std::none_of(type.begin(), type.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (lowerCase && type.size() == value.size())
            return value;
        return lowerCase ? type.toByteArray() : type.toByteArray().toLower();
    }

private:
    QUrl m_url;
    int m_statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> m_headerFields;
};

} // namespace platform::net
