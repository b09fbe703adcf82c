#pragma once

#include "MZRJSONMapping.h"

#include "foundation/KeyedArchive.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// One of the retailer's stores: address, contact data and opening hours. Two stores
// are the same store when their `storeId` numbers are equal.
class MZRStoreInfo : public MZRJSONObject<MZRStoreInfo>, public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRStoreInfo");

    // The user's main store, from the settings; none when not chosen.
    static std::shared_ptr<MZRStoreInfo> mainStore();
    // Stores the main store (nil removes it) and drops a temporary store.
    static void setMainStore(const std::shared_ptr<const MZRStoreInfo>& store);
    // The store for availability: the temporary store while it is valid, else the main store.
    static std::shared_ptr<MZRStoreInfo> selectedStore();

    // The archive keys, in order.
    static const QStringList& serializationKeys();

    // The store's number (an integer), invalid when unknown.
    const QVariant& storeId() const { return m_storeId; }
    const QString& name() const { return m_name; }
    const QString& nameAddition() const { return m_nameAddition; }
    const QString& postalCode() const { return m_postalCode; }
    const QString& city() const { return m_city; }
    const QString& address() const { return m_address; }
    const QString& countryCode() const { return m_countryCode; }
    const QString& email() const { return m_email; }
    const QString& phone() const { return m_phone; }
    const QString& fax() const { return m_fax; }
    const QString& openingHours() const { return m_openingHours; }

    // Values come from the backend's answers and from archives; these set them.
    void setStoreId(const QVariant& storeId) { m_storeId = storeId; }
    void setValueForKey(const QString& key, const QString& value);
    QString valueForKey(const QString& key) const;

    bool isSameStore(const MZRStoreInfo& other) const;

    // "<city> <addition>" when there is a name addition, else "<city>, <street>".
    QString centerNameOrAddress() const;

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRStoreInfo> decode(platform::KeyedUnarchiver& coder);

private:
    QString* field(const QString& key);

    QVariant m_storeId;
    QString m_name;
    QString m_nameAddition;
    QString m_postalCode;
    QString m_city;
    QString m_address;
    QString m_countryCode;
    QString m_email;
    QString m_phone;
    QString m_fax;
    QString m_openingHours;
};
