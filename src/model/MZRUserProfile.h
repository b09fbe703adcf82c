#pragma once

#include "foundation/KeyedArchive.h"

#include <QString>

// The logged-in user: login name, bookseller or not, and the customer's user id as the
// token answer gave it.
class MZRUserProfile : public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRUserProfile");

    const QString& userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }
    const QString& loginName() const { return m_loginName; }
    void setLoginName(const QString& loginName) { m_loginName = loginName; }
    bool isBookseller() const { return m_isBookseller; }
    void setIsBookseller(bool isBookseller) { m_isBookseller = isBookseller; }

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRUserProfile> decode(platform::KeyedUnarchiver& coder);

private:
    QString m_userId;
    QString m_loginName;
    bool m_isBookseller = false;
};
