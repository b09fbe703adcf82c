/*
 * Holds a store's data and moves it between three forms: backend JSON, the keyed archive and the
 * object's own fields. The archive code walks one key list and reaches the text fields by name
 * through a lookup table, while the store number is handled apart because it is a QVariant and not
 * a text. JSON goes through the property table and the German key rules. The main and temporary
 * store are kept in the archived user settings, so the static methods hold no state themselves.
 */
#include "MZRStoreInfo.h"

#include "MZRArchivedUserSettings.h"
#include "MZRCommonJSONMappingBlocks.h"

namespace {
const QString kStoreIdKey = QStringLiteral("storeId");
}

// The store id must stay first: encoding and decoding skip the first entry with mid(1) and treat
// the rest as texts. A new text field needs an entry here and in field(), otherwise it is not
// archived or its value is lost.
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

// Finds the member for a text key through a table of member pointers, which is shared by all
// stores and applied to this one. The result points into the object and is valid only as long as
// the object lives. The store id has no entry, so its key gives null like an unknown one.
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
    // Unknown keys are ignored without any signal, and so is the store id, which has its own
    // setter.
    if (QString* target = field(key))
        *target = value;
}

QString MZRStoreInfo::valueForKey(const QString& key) const
{
    // The cast only lets this const method share the lookup with the setter; the field is read and
    // never written. An unknown key gives a null text.
    const QString* source = const_cast<MZRStoreInfo*>(this)->field(key);
    return source ? *source : QString();
}

bool MZRStoreInfo::isSameStore(const MZRStoreInfo& other) const
{
    // Both ids must be valid first, so two stores without a number are not the same store, and a
    // store without one is not even the same as itself. Comparing as integers makes the QVariant's
    // stored number type irrelevant.
    return m_storeId.isValid() && other.m_storeId.isValid()
        && mzr_number::integerValue(m_storeId) == mzr_number::integerValue(other.m_storeId);
}

QString MZRStoreInfo::centerNameOrAddress() const
{
    // The test is for null, not for empty, so an addition that is present but empty still selects
    // this form. Both texts go into one arg() call, which leaves a "%2" inside the city name
    // untouched. City "Bern" with addition "Bahnhof" gives "Bern Bahnhof"; without an addition and
    // with address "Gasse 1" it gives "Bern, Gasse 1".
    if (!m_nameAddition.isNull())
        return QStringLiteral("%1 %2").arg(m_city, m_nameAddition);
    return QStringLiteral("%1, %2").arg(m_city, m_address);
}

void MZRStoreInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Written as a number, apart from the texts, and decode() reads it back the same way. The key
    // names are part of the archive format, so renaming one cuts off the values already stored
    // under it.
    coder.encodeNumber(kStoreIdKey, m_storeId);
    for (const QString& key : serializationKeys().mid(1))
        coder.encodeString(key, valueForKey(key));
}

// Mirrors encodeWithCoder() key by key, going through the same list so that the two can't drift
// apart. It always returns a new store, even when the archive held no usable values.
std::shared_ptr<MZRStoreInfo> MZRStoreInfo::decode(platform::KeyedUnarchiver& coder)
{
    auto store = std::make_shared<MZRStoreInfo>();
    store->m_storeId = coder.decodeNumber(kStoreIdKey);
    for (const QString& key : serializationKeys().mid(1))
        store->setValueForKey(key, coder.decodeString(key));
    return store;
}

std::shared_ptr<MZRStoreInfo> MZRStoreInfo::mainStore() { return MZRArchivedUserSettings().selectedMainStore(); }

void MZRStoreInfo::setMainStore(const std::shared_ptr<const MZRStoreInfo>& store)
{
    MZRArchivedUserSettings().setSelectedMainStore(store);
}

std::shared_ptr<MZRStoreInfo> MZRStoreInfo::selectedStore()
{
    // The temporary store is asked for first, so it hides the main store for as long as the
    // settings return one. The result is null when neither is there.
    if (auto temporary = MZRArchivedUserSettings().selectedTemporaryStore())
        return temporary;
    return mainStore();
}

const MZRJSONPropertyTable& MZRStoreInfo::jsonPropertyTable()
{
    using S = MZRStoreInfo;
    // Lists the same names as serializationKeys(), but serves the JSON mapping only; a field added
    // here is not archived by that alone.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&S::m_storeId>(kStoreIdKey),
        mzr_jsonProperty<&S::m_name>(QStringLiteral("name")),
        mzr_jsonProperty<&S::m_nameAddition>(QStringLiteral("nameAddition")),
        mzr_jsonProperty<&S::m_postalCode>(QStringLiteral("postalCode")),
        mzr_jsonProperty<&S::m_city>(QStringLiteral("city")),
        mzr_jsonProperty<&S::m_address>(QStringLiteral("address")),
        mzr_jsonProperty<&S::m_countryCode>(QStringLiteral("countryCode")),
        mzr_jsonProperty<&S::m_email>(QStringLiteral("email")),
        mzr_jsonProperty<&S::m_phone>(QStringLiteral("phone")),
        mzr_jsonProperty<&S::m_fax>(QStringLiteral("fax")),
        mzr_jsonProperty<&S::m_openingHours>(QStringLiteral("openingHours")),
    };
    return table;
}

void MZRStoreInfo::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                          MZRJSONMappingConfiguration& configuration)
{
    // Built once and shared by all stores. The name, email and fax have no rule because no
    // different backend key is needed for them.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("sapFilialnummer"), kStoreIdKey);
        c.addMappingFromAttributeKeyPath(QStringLiteral("namenszusatz"), QStringLiteral("nameAddition"));
        // Postal codes arrive as numbers too.
        c.addMappingFromAttributeKeyPath(QStringLiteral("plz"), QStringLiteral("postalCode"),
                                         MZRCommonJSONMappingBlocks::toStringMappingBlock());
        // The targets on the right must match the names in the property table exactly, as they are
        // plain strings that the compiler can't check.
        c.addMappingFromAttributeKeyPath(QStringLiteral("stadt"), QStringLiteral("city"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("strasse"), QStringLiteral("address"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("laenderIso"), QStringLiteral("countryCode"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("tele"), QStringLiteral("phone"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("oeffnungszeiten"), QStringLiteral("openingHours"));
        return c;
    }();
    // Added before the base class call, which does the actual mapping with the configuration it
    // receives.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
