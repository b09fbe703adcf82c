#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// An error value: a string domain, a code and user info. A default-constructed Error
// stands for "no error", so completions take one Error and test it with `if (error)`.
class Error {
public:
    Error() = default;
    Error(QString domain, int code, QVariantMap userInfo = {})
        : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo)) {}

    static inline const QString LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
    static inline const QString UnderlyingErrorKey = QStringLiteral("NSUnderlyingError");
    static inline const QString LocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");

    bool isNull() const { return m_domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    // The description from the user info, else a generic "<domain> error <code>".
    QString localizedDescription() const;

    bool operator==(const Error& other) const
    {
        return m_domain == other.m_domain && m_code == other.m_code && m_userInfo == other.m_userInfo;
    }

private:
    QString m_domain;
    int m_code = 0;
    QVariantMap m_userInfo;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Error)
