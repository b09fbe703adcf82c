/*
 * Keeps the chosen stores, the user's profile and the scan results in the user defaults, archived
 * as bytes under fixed keys. Setters write or remove their key and then save. Reading can write
 * too: the temporary store's getter drops an expired store or renews its time stamp, and the
 * profile's getter moves an old-style profile into the archive. Store reads go through two caches
 * of decoded objects, which instances of the class share.
 */
#include "MZRArchivedUserSettings.h"

#include "MZRDateAddition.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/Clock.h"
#include "foundation/KeyedArchive.h"
#include "foundation/UserDefaults.h"

#include <algorithm>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

const QString kSelectedStoreKey = QStringLiteral("MZRUserDefaultsSelectedStoreKey");
const QString kTemporaryStoreKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreKey");
const QString kTemporaryStoreTimestampKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreTimestampKey");
const QString kUserProfileKey = QStringLiteral("MZRUserDefaultsUserProfileKey");
const QString kScanResultsKey = QStringLiteral("MZRUserDefaultsScanResultsKey");
const QString kScanResultsLastUpdateKey = QStringLiteral("MZRUserDefaultsScanResultsLastUpdateKey");
const QString kOldLoginNameKey = QStringLiteral("UserLoginName");
const QString kOldUserIdKey = QStringLiteral("UserID");
const QString kOldIsBooksellerKey = QStringLiteral("UserIsBookseller");

// Checked by every start; one that does not read is taken from the last good copy.
[[maybe_unused]] const bool kArchivesDeclared = platform::UserDefaults::declareArchivedKeys(
    {kSelectedStoreKey, kTemporaryStoreKey, kUserProfileKey, kScanResultsKey});

constexpr double kTemporaryStoreLifetime = 3600.0;
constexpr qint64 kTemporaryStoreStampStep = 60;

// List rows ask for the selected store several times each, and decoding its archive is
// dear: each archive read is decoded once, until the stored bytes change. Callers get a
// copy of their own, as from a decoding.
class DecodedStore {
public:
    std::shared_ptr<MZRStoreInfo> storeOf(const QByteArray& data)
    {
        if (data.isEmpty())
            return nullptr;
        // A decoding that gave nothing is not remembered: m_store stays null, so the next call
        // tries the same bytes again.
        if (!m_store || data != m_data) {
            m_store = KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(data);
            m_data = data;
        }
        return m_store ? std::make_shared<MZRStoreInfo>(*m_store) : nullptr;
    }

private:
    QByteArray m_data;
    std::shared_ptr<const MZRStoreInfo> m_store;
};

// One cache for each of the two keys: with a single one, reading the stores in turn would decode
// on every switch.
DecodedStore& decodedMainStore()
{
    static DecodedStore decoded;
    return decoded;
}

DecodedStore& decodedTemporaryStore()
{
    static DecodedStore decoded;
    return decoded;
}

} // namespace

std::shared_ptr<MZRStoreInfo> MZRArchivedUserSettings::selectedMainStore() const
{
    return decodedMainStore().storeOf(defaults().dataForKey(kSelectedStoreKey));
}

void MZRArchivedUserSettings::setSelectedMainStore(const std::shared_ptr<const MZRStoreInfo>& store) const
{
    if (store) {
        defaults().setObject(kSelectedStoreKey, KeyedArchiver::archivedDataWithRootObject(*store));
        // The getter clears an expired store by itself, so only one still in force needs the
        // setter. Choosing no main store leaves the temporary one alone.
        if (selectedTemporaryStore())
            setSelectedTemporaryStore(nullptr);
    } else {
        defaults().removeObjectForKey(kSelectedStoreKey);
    }
    defaults().save();
}

std::shared_ptr<MZRStoreInfo> MZRArchivedUserSettings::selectedTemporaryStore() const
{
    const QDateTime stamp = defaults().dateForKey(kTemporaryStoreTimestampKey);
    // A missing stamp does not count as expired: a store found without one is returned and gets
    // its stamp below.
    if (stamp.isValid() && mzr_isTimeIntervalPassed(stamp, kTemporaryStoreLifetime)) {
        defaults().removeObjectForKey(kTemporaryStoreKey);
        defaults().removeObjectForKey(kTemporaryStoreTimestampKey);
        return nullptr;
    }
    auto store = decodedTemporaryStore().storeOf(defaults().dataForKey(kTemporaryStoreKey));
    // The hour slides with each reading, to the minute: rows read the store many times a
    // scroll step, and each new stamp would write the whole settings file again.
    const QDateTime now = platform::Clock::current().now();
    // With a stamp of 10:00:00, a read at 10:00:40 writes nothing and one at 10:01:05 moves the
    // stamp to 10:01:05. If the read at 10:00:40 was the last, the store runs out at 11:00:00, not
    // at 11:00:40.
    if (store && (!stamp.isValid() || stamp.secsTo(now) >= kTemporaryStoreStampStep))
        defaults().setObject(kTemporaryStoreTimestampKey, now);
    return store;
}

void MZRArchivedUserSettings::setSelectedTemporaryStore(const std::shared_ptr<const MZRStoreInfo>& store) const
{
    if (store) {
        defaults().setObject(kTemporaryStoreKey, KeyedArchiver::archivedDataWithRootObject(*store));
        // A fresh stamp has to go with the store, or one left from an earlier store could expire
        // it at its first reading.
        defaults().setObject(kTemporaryStoreTimestampKey, platform::Clock::current().now());
    } else {
        defaults().removeObjectForKey(kTemporaryStoreKey);
        defaults().removeObjectForKey(kTemporaryStoreTimestampKey);
    }
    defaults().save();
}

std::shared_ptr<MZRUserProfile> MZRArchivedUserSettings::userProfile() const
{
    // An archive that is there wins, even one that does not decode; the old keys are looked at
    // only when there is none.
    const QByteArray data = defaults().dataForKey(kUserProfileKey);
    if (!data.isEmpty())
        return KeyedUnarchiver::unarchiveObjectOfClass<MZRUserProfile>(data);
    const QVariant oldLoginName = defaults().objectForKey(kOldLoginNameKey);
    // The login name decides whether there is an old profile; without it the other two old keys
    // are ignored and left in place.
    if (oldLoginName.typeId() != QMetaType::QString)
        return nullptr;
    auto profile = std::make_shared<MZRUserProfile>();
    profile->setUserId(defaults().stringForKey(kOldUserIdKey));
    profile->setLoginName(oldLoginName.toString());
    profile->setIsBookseller(defaults().boolForKey(kOldIsBooksellerKey));
    // The archive is stored before the old keys go; the other way round, a stop in between could
    // lose the profile.
    setUserProfile(profile);
    defaults().removeObjectForKey(kOldUserIdKey);
    defaults().removeObjectForKey(kOldLoginNameKey);
    defaults().removeObjectForKey(kOldIsBooksellerKey);
    defaults().save();
    return profile;
}

void MZRArchivedUserSettings::setUserProfile(const std::shared_ptr<const MZRUserProfile>& profile) const
{
    if (profile)
        defaults().setObject(kUserProfileKey, KeyedArchiver::archivedDataWithRootObject(*profile));
    else
        defaults().removeObjectForKey(kUserProfileKey);
    defaults().save();
}

std::vector<std::shared_ptr<MZRShopArticle>> MZRArchivedUserSettings::scanResults() const
{
    std::vector<std::shared_ptr<MZRShopArticle>> unique;
    // Duplicates are dropped here and not on writing, so the stored array may still hold them.
    for (auto& article : KeyedUnarchiver::unarchiveArrayOfClass<MZRShopArticle>(defaults().dataForKey(kScanResultsKey))) {
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&article](const auto& kept) { return kept->isEqualToShopArticle(article); });
        if (!seen)
            unique.push_back(std::move(article));
    }
    return unique;
}

void MZRArchivedUserSettings::setScanResults(const std::vector<std::shared_ptr<MZRShopArticle>>& articles) const
{
    if (articles.empty())
        defaults().removeObjectForKey(kScanResultsKey);
    else
        defaults().setObject(kScanResultsKey, KeyedArchiver::archivedDataWithRootObjects(articles));
    defaults().save();
}

QDateTime MZRArchivedUserSettings::scanResultsLastUpdate() const { return defaults().dateForKey(kScanResultsLastUpdateKey); }

void MZRArchivedUserSettings::setScanResultsLastUpdate(const QDateTime& date) const
{
    // An invalid date is passed on as an empty QVariant, not as one holding an invalid QDateTime.
    // setScanResults does not touch this date, so it has to be set separately.
    defaults().setObject(kScanResultsLastUpdateKey, date.isValid() ? QVariant(date) : QVariant());
    defaults().save();
}
