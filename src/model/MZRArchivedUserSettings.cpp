#include "MZRArchivedUserSettings.h"

#include "MZRDateAddition.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/Clock.h"
#include "foundation/KeyedArchive.h"

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

const QString kSelectedStoreKey = QStringLiteral("MZRUserDefaultsSelectedStoreKey");
const QString kTemporaryStoreKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreKey");
const QString kTemporaryStoreTimestampKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreTimestampKey");
const QString kUserProfileKey = QStringLiteral("MZRUserDefaultsUserProfileKey");
const QString kOldLoginNameKey = QStringLiteral("UserLoginName");
const QString kOldUserIdKey = QStringLiteral("UserID");
const QString kOldIsBooksellerKey = QStringLiteral("UserIsBookseller");

constexpr double kTemporaryStoreLifetime = 3600.0;

} // namespace

std::shared_ptr<MZRStoreInfo> MZRArchivedUserSettings::selectedMainStore() const
{
    return KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(defaults().dataForKey(kSelectedStoreKey));
}

void MZRArchivedUserSettings::setSelectedMainStore(const std::shared_ptr<const MZRStoreInfo>& store) const
{
    if (store) {
        defaults().setObject(kSelectedStoreKey, KeyedArchiver::archivedDataWithRootObject(*store));
        if (selectedTemporaryStore())
            setSelectedTemporaryStore(nullptr);
    } else {
        defaults().removeObjectForKey(kSelectedStoreKey);
    }
    defaults().synchronize();
}

std::shared_ptr<MZRStoreInfo> MZRArchivedUserSettings::selectedTemporaryStore() const
{
    const QDateTime stamp = defaults().dateForKey(kTemporaryStoreTimestampKey);
    if (stamp.isValid() && mzr_isTimeIntervalPassed(stamp, kTemporaryStoreLifetime)) {
        defaults().removeObjectForKey(kTemporaryStoreKey);
        defaults().removeObjectForKey(kTemporaryStoreTimestampKey);
        return nullptr;
    }
    const QByteArray data = defaults().dataForKey(kTemporaryStoreKey);
    if (data.isEmpty())
        return nullptr;
    auto store = KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(data);
    if (store)
        defaults().setObject(kTemporaryStoreTimestampKey, platform::Clock::current().now());
    return store;
}

void MZRArchivedUserSettings::setSelectedTemporaryStore(const std::shared_ptr<const MZRStoreInfo>& store) const
{
    if (store) {
        defaults().setObject(kTemporaryStoreKey, KeyedArchiver::archivedDataWithRootObject(*store));
        defaults().setObject(kTemporaryStoreTimestampKey, platform::Clock::current().now());
    } else {
        defaults().removeObjectForKey(kTemporaryStoreKey);
        defaults().removeObjectForKey(kTemporaryStoreTimestampKey);
    }
    defaults().synchronize();
}

std::shared_ptr<MZRUserProfile> MZRArchivedUserSettings::userProfile() const
{
    const QByteArray data = defaults().dataForKey(kUserProfileKey);
    if (!data.isEmpty())
        return KeyedUnarchiver::unarchiveObjectOfClass<MZRUserProfile>(data);
    const QVariant oldLoginName = defaults().objectForKey(kOldLoginNameKey);
    if (oldLoginName.typeId() != QMetaType::QString)
        return nullptr;
    auto profile = std::make_shared<MZRUserProfile>();
    profile->setUserId(defaults().stringForKey(kOldUserIdKey));
    profile->setLoginName(oldLoginName.toString());
    profile->setIsBookseller(defaults().boolForKey(kOldIsBooksellerKey));
    setUserProfile(profile);
    defaults().removeObjectForKey(kOldUserIdKey);
    defaults().removeObjectForKey(kOldLoginNameKey);
    defaults().removeObjectForKey(kOldIsBooksellerKey);
    defaults().synchronize();
    return profile;
}

void MZRArchivedUserSettings::setUserProfile(const std::shared_ptr<const MZRUserProfile>& profile) const
{
    if (profile)
        defaults().setObject(kUserProfileKey, KeyedArchiver::archivedDataWithRootObject(*profile));
    else
        defaults().removeObjectForKey(kUserProfileKey);
    defaults().synchronize();
}
