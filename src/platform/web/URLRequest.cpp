/*
 * Keeps a request's header fields in a list that the setter and the getter both search from the
 * front, ignoring the case of names.
 */
#include "web/URLRequest.h"

namespace platform::web {

URLRequest::URLRequest(QUrl url) : m_url(std::move(url)) {}

std::shared_ptr<const URLRequest> URLRequest::requestWithURL(const QUrl& url) { return std::make_shared<const URLRequest>(url); }

void URLRequest::setValueForHTTPHeaderField(const QByteArray& value, const QByteArray& field)
{
    for (auto& header : m_headers) {
        if (header.first.compare(field, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    // Reached only when no name matched: setting "Accept" and then "accept" leaves one entry,
    // still spelled "Accept".
    m_headers.append({field, value});
}

QByteArray URLRequest::valueForHTTPHeaderField(const QByteArray& field) const
{
    for (const auto& header : m_headers) {
        if (header.first.compare(field, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

} // namespace platform::web
