#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

namespace platform::web {

// A page request: a URL and the header fields sent with it. Requests are handed around
// as shared, immutable objects; "the same request" means the same object, while two
// requests with equal contents are still two requests.
class URLRequest {
public:
    explicit URLRequest(QUrl url = QUrl());

    static std::shared_ptr<const URLRequest> requestWithURL(const QUrl& url);

    const QUrl& url() const { return m_url; }
    void setURL(const QUrl& url) { m_url = url; }

    // A field set again keeps its first place and takes the new value.
    void setValueForHTTPHeaderField(const QByteArray& value, const QByteArray& field);
    QByteArray valueForHTTPHeaderField(const QByteArray& field) const;
    const QList<QPair<QByteArray, QByteArray>>& allHTTPHeaderFields() const { return m_headers; }

    bool operator==(const URLRequest& other) const { return m_url == other.m_url && m_headers == other.m_headers; }

private:
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

using URLRequestPtr = std::shared_ptr<const URLRequest>;

} // namespace platform::web
