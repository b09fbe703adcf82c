#include "TestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MZRStoreInfo> store(qint64 id, const QString& city = QStringLiteral("Münster"))
{
    auto s = std::make_shared<MZRStoreInfo>();
    s->setStoreId(id);
    s->setValueForKey("city", city);
    return s;
}

const QString kTemporaryKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreKey");
const QString kStampKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreTimestampKey");

} // namespace

TEST(ArchivedUserSettings, TemporaryStoreSlidesItsHourOnEveryReading)
{
    testsupport::TemporaryHome home(true);
    MZRArchivedUserSettings settings;
    settings.setSelectedTemporaryStore(store(7));

    home.clock().advance(3599);
    auto read = settings.selectedTemporaryStore();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->storeId().toLongLong(), 7);
    EXPECT_EQ(home.defaults().dateForKey(kStampKey), home.clock().now()) << "reading moves the stamp to now";

    home.clock().advance(3600);
    EXPECT_FALSE(settings.selectedTemporaryStore());
    EXPECT_FALSE(home.defaults().containsPersistentKey(kTemporaryKey));
    EXPECT_FALSE(home.defaults().containsPersistentKey(kStampKey));
}

TEST(ArchivedUserSettings, TemporaryStoreStampedInTheFutureExpiresToo)
{
    testsupport::TemporaryHome home(true);
    MZRArchivedUserSettings settings;
    settings.setSelectedTemporaryStore(store(7));
    home.defaults().setObject(kStampKey, home.clock().now().addSecs(3600));
    EXPECT_FALSE(settings.selectedTemporaryStore());
}

TEST(ArchivedUserSettings, MainStoreClearsAValidTemporaryStore)
{
    testsupport::TemporaryHome home(true);
    MZRArchivedUserSettings settings;
    settings.setSelectedMainStore(store(1));
    EXPECT_EQ(home.defaults().persistentDomain().size(), 1) << "nothing else changes without a temporary store";

    settings.setSelectedTemporaryStore(store(2));
    settings.setSelectedMainStore(store(3));
    EXPECT_FALSE(settings.selectedTemporaryStore());
    ASSERT_TRUE(settings.selectedMainStore());
    EXPECT_EQ(settings.selectedMainStore()->storeId().toLongLong(), 3);

    settings.setSelectedMainStore(nullptr);
    EXPECT_FALSE(settings.selectedMainStore());
}

TEST(ArchivedUserSettings, ProfileOfOlderVersionsIsMigratedOnce)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("UserLoginName", QStringLiteral("anna@example.org"));
    home.defaults().setObject("UserID", QStringLiteral("4711"));
    home.defaults().setBool("UserIsBookseller", true);

    MZRArchivedUserSettings settings;
    const auto profile = settings.userProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->loginName(), "anna@example.org");
    EXPECT_EQ(profile->userId(), "4711");
    EXPECT_TRUE(profile->isBookseller());
    EXPECT_EQ(home.defaults().persistentDomain().keys(), QStringList{"MZRUserDefaultsUserProfileKey"});

    home.relaunch();
    const auto again = MZRArchivedUserSettings().userProfile();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->loginName(), "anna@example.org");
}

TEST(ArchivedUserSettings, NoMigrationWithoutTheOldLoginName)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("UserID", QStringLiteral("4711"));
    EXPECT_FALSE(MZRArchivedUserSettings().userProfile());
    EXPECT_TRUE(home.defaults().containsPersistentKey("UserID"));
}

TEST(ArchivedUserSettings, DamagedArchivesReadAsAbsent)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("MZRUserDefaultsUserProfileKey", QByteArray("bplist00 damaged"));
    home.defaults().setObject("MZRUserDefaultsSelectedStoreKey", QByteArray("\x00\x01", 2));
    MZRArchivedUserSettings settings;
    EXPECT_FALSE(settings.userProfile());
    EXPECT_FALSE(settings.selectedMainStore());
    // A profile archive where a store is expected is refused as well.
    MZRUserProfile profile;
    home.defaults().setObject("MZRUserDefaultsSelectedStoreKey", platform::KeyedArchiver::archivedDataWithRootObject(profile));
    EXPECT_FALSE(settings.selectedMainStore());
}

TEST(ArchivedUserSettings, ScanResultsKeepEachArticleOnceAtItsFirstPlace)
{
    testsupport::TemporaryHome home;
    MZRArchivedUserSettings settings;
    const auto first = MZRShopArticle::createWithArticleId(42, "9783000000001", QString(), "Erster");
    const auto other = MZRShopArticle::createWithArticleId(7, "9783000000002", QString(), "Anderer");
    const auto again = MZRShopArticle::createWithArticleId(42.0, "9783000000001", QString(), "Wieder");
    settings.setScanResults({first, other, again});
    const auto read = settings.scanResults();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->titel(), "Erster");
    EXPECT_EQ(read[1]->titel(), "Anderer");

    settings.setScanResults({});
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRUserDefaultsScanResultsKey"));
    EXPECT_TRUE(settings.scanResults().empty());
}
