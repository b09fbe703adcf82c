#include "MZRStoreInfo.h"

namespace {
const QString kStoreIdKey = QStringLiteral("storeId");
}

const QStringList& MZRStoreInfo::serializationKeys()
{
    static const QStringList keys{kStoreIdKey,
                                  QStringLiteral("name"),
                                  QStringLiteral("nameAddition"),
                                  QStringLiteral("postalCode"),
                                  QStringLiteral("city"),
                                  QStringLiteral("address"),
                                  QStringLiteral("countryCode"),
                                  QStringLiteral("email"),
                                  QStringLiteral("phone"),
                                  QStringLiteral("fax"),
                                  QStringLiteral("openingHours")};
    return keys;
}

QString* MZRStoreInfo::field(const QString& key)
{
    static const QHash<QString, QString MZRStoreInfo::*> fields{
        {QStringLiteral("name"), &MZRStoreInfo::m_name},
        {QStringLiteral("nameAddition"), &MZRStoreInfo::m_nameAddition},
        {QStringLiteral("postalCode"), &MZRStoreInfo::m_postalCode},
        {QStringLiteral("city"), &MZRStoreInfo::m_city},
        {QStringLiteral("address"), &MZRStoreInfo::m_address},
        {QStringLiteral("countryCode"), &MZRStoreInfo::m_countryCode},
        {QStringLiteral("email"), &MZRStoreInfo::m_email},
        {QStringLiteral("phone"), &MZRStoreInfo::m_phone},
        {QStringLiteral("fax"), &MZRStoreInfo::m_fax},
        {QStringLiteral("openingHours"), &MZRStoreInfo::m_openingHours},
    };
    auto found = fields.constFind(key);
    return found == fields.cend() ? nullptr : &(this->*(*found));
}

void MZRStoreInfo::setValueForKey(const QString& key, const QString& value)
{
    if (QString* target = field(key))
        *target = value;
}

QString MZRStoreInfo::valueForKey(const QString& key) const
{
    const QString* source = const_cast<MZRStoreInfo*>(this)->field(key);
    return source ? *source : QString();
}

bool MZRStoreInfo::isSameStore(const MZRStoreInfo& other) const
{
    return m_storeId.isValid() && other.m_storeId.isValid() && m_storeId.toLongLong() == other.m_storeId.toLongLong();
}

QString MZRStoreInfo::centerNameOrAddress() const
{
    if (!m_nameAddition.isNull())
        return QStringLiteral("%1 %2").arg(m_city, m_nameAddition);
    return QStringLiteral("%1, %2").arg(m_city, m_address);
}

void MZRStoreInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeNumber(kStoreIdKey, m_storeId);
    for (const QString& key : serializationKeys().mid(1))
        coder.encodeString(key, valueForKey(key));
}

std::shared_ptr<MZRStoreInfo> MZRStoreInfo::decode(platform::KeyedUnarchiver& coder)
{
    auto store = std::make_shared<MZRStoreInfo>();
    store->m_storeId = coder.decodeNumber(kStoreIdKey);
    for (const QString& key : serializationKeys().mid(1))
        store->setValueForKey(key, coder.decodeString(key));
    return store;
}
