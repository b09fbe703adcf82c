/*
 * Sends stores and user profiles through the keyed archiver and back, and checks how a store
 * builds its display text. The archive tests fill an object, unarchive a copy and compare the two,
 * with attention to values that were never set or are null.
 */
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

TEST(StoreInfo, ArchiveKeepsAllElevenValuesAndNil)
{
    MZRStoreInfo store;
    store.setStoreId(123);
    // The first key is skipped because the store id was set as a number above and must not be
    // replaced by text.
    for (const QString& key : MZRStoreInfo::serializationKeys().mid(1))
        store.setValueForKey(key, "value of " + key);
    // This has to follow the loop, which would otherwise overwrite the null fax with text.
    store.setValueForKey("fax", QString());

    const auto copy = KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(KeyedArchiver::archivedDataWithRootObject(store));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->storeId().toLongLong(), 123);
    for (const QString& key : MZRStoreInfo::serializationKeys().mid(1))
        EXPECT_EQ(copy->valueForKey(key), store.valueForKey(key)) << key.toStdString();
    // The comparison above cannot show this, since a null QString equals an empty one.
    EXPECT_TRUE(copy->fax().isNull());
    EXPECT_TRUE(copy->isSameStore(store));
}

TEST(StoreInfo, CenterNameOrAddress)
{
    MZRStoreInfo store;
    store.setValueForKey("city", "Hamburg");
    store.setValueForKey("address", "Jungfernstieg 1");
    // While the name addition is null, the text is city, comma and address; once it is set, the
    // addition replaces the address.
    EXPECT_EQ(store.centerNameOrAddress(), "Hamburg, Jungfernstieg 1");
    store.setValueForKey("nameAddition", "Europa Passage");
    EXPECT_EQ(store.centerNameOrAddress(), "Hamburg Europa Passage");
    store.setValueForKey("nameAddition", "");
    EXPECT_EQ(store.centerNameOrAddress(), "Hamburg ") << "an empty addition still takes the first form";
}

TEST(UserProfile, ArchiveRoundTripAndMissingKeys)
{
    MZRUserProfile profile;
    profile.setUserId("u1");
    profile.setLoginName("anna");
    profile.setIsBookseller(true);
    const auto copy = KeyedUnarchiver::unarchiveObjectOfClass<MZRUserProfile>(KeyedArchiver::archivedDataWithRootObject(profile));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->userId(), "u1");
    EXPECT_EQ(copy->loginName(), "anna");
    EXPECT_TRUE(copy->isBookseller());

    // A profile with nothing set must also survive the archive: its login name comes back null,
    // not empty, and the flag false.
    const auto empty = KeyedUnarchiver::unarchiveObjectOfClass<MZRUserProfile>(
        KeyedArchiver::archivedDataWithRootObject(MZRUserProfile()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->loginName().isNull());
    EXPECT_FALSE(empty->isBookseller());
}
