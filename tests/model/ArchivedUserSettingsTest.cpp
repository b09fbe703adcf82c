/*
 * Checks that stores, the user profile and scan results come back from the user defaults as they
 * were last written, and that expired, damaged or foreign data reads as absent. Each test makes a
 * temporary home first, which supplies the defaults and a clock; the settings object under test
 * then works on those defaults. Several tests write stored keys directly to imitate older data or
 * damage, and look at the keys afterwards to see what a reading moved, migrated or removed.
 */
#include "TestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::shared_ptr<MZRStoreInfo> store(qint64 id, const QString& city = QStringLiteral("Münster"))
{
    auto s = std::make_shared<MZRStoreInfo>();
    s->setStoreId(id);
    s->setValueForKey("city", city);
    return s;
}

// The keys as they stand in the stored settings. They are spelled out here so that a renamed key,
// which would lose what users have stored, makes a test fail.
const QString kTemporaryKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreKey");
const QString kStampKey = QStringLiteral("MZRUserDefaultsSelectedTemporaryStoreTimestampKey");

} // namespace

// A reading within the hour restarts it. The store is set at 0 s and read at 3599 s, which moves
// the stamp there; a reading 59 s later leaves the stamp alone, and one at 60 s moves it again.
// The hour that ends in the last block counts from that stamp.
TEST(ArchivedUserSettings, TemporaryStoreSlidesItsHourWithReadingsToTheMinute)
{
    testsupport::TemporaryHome home(true);
    MZRArchivedUserSettings settings;
    settings.setSelectedTemporaryStore(store(7));

    home.clock().advance(3599);
    auto read = settings.selectedTemporaryStore();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->storeId().toLongLong(), 7);
    EXPECT_EQ(home.defaults().dateForKey(kStampKey), home.clock().now()) << "reading moves the stamp to now";
    // To the minute: readings in between (rows read it many times a scroll step) write nothing.
    const QDateTime moved = home.clock().now();
    home.clock().advance(59);
    ASSERT_TRUE(settings.selectedTemporaryStore());
    EXPECT_EQ(home.defaults().dateForKey(kStampKey), moved);
    home.clock().advance(1);
    ASSERT_TRUE(settings.selectedTemporaryStore());
    EXPECT_EQ(home.defaults().dateForKey(kStampKey), home.clock().now());

    // Exactly 3600 s after the stamp already counts as expired. The reading that finds this also
    // removes the store and its stamp together.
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
    // A stamp an hour ahead has an age of -3600 s. A check for too old alone would keep the store
    // until the clock had caught up and another hour had passed.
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
    // Choosing a main store drops the valid temporary one; otherwise the earlier temporary choice
    // would still be read back.
    settings.setSelectedMainStore(store(3));
    EXPECT_FALSE(settings.selectedTemporaryStore());
    ASSERT_TRUE(settings.selectedMainStore());
    EXPECT_EQ(settings.selectedMainStore()->storeId().toLongLong(), 3);

    // Null removes the stored main store, and the next reading gives null rather than an empty
    // store.
    settings.setSelectedMainStore(nullptr);
    EXPECT_FALSE(settings.selectedMainStore());
}

// The selected stores are read for every list row, so a reading may be kept; whatever
// wrote the stored store last, a reading shows that store, as the caller's own.
TEST(ArchivedUserSettings, AStoreReadAfterAnyChangeIsTheStoredOne)
{
    testsupport::TemporaryHome home(true);
    const QString mainKey = QStringLiteral("MZRUserDefaultsSelectedStoreKey");
    struct Change {
        const char* what;
        std::function<void(MZRArchivedUserSettings&)> change;
        qint64 mainId; // 0: none
        QString mainCity;
        qint64 temporaryId; // 0: none
    };
    // The rows run in order on one settings object and build on each other: the store written as
    // bytes in the fourth row is still the main store three rows later. A new row must name both
    // stores as they are after all rows before it.
    const std::vector<Change> changes = {
        {"main store set", [](auto& s) { s.setSelectedMainStore(store(1, "Aachen")); }, 1, "Aachen", 0},
        {"same store, other values",
         [](auto& s) { s.setSelectedMainStore(store(1, "Bonn")); }, 1, "Bonn", 0},
        {"written by another settings object",
         [](auto&) { MZRArchivedUserSettings().setSelectedMainStore(store(2, "Celle")); }, 2, "Celle", 0},
        {"stored bytes replaced",
         [&](auto&) {
             // Written past the settings object, so a kept reading has to notice by itself that
             // the stored bytes have changed.
             home.defaults().setObject(mainKey, platform::KeyedArchiver::archivedDataWithRootObject(*store(3, "Dessau")));
         },
         3, "Dessau", 0},
        {"temporary store set", [](auto& s) { s.setSelectedTemporaryStore(store(4, "Essen")); }, 3, "Dessau", 4},
        {"temporary store expired", [&](auto&) { home.clock().advance(3600); }, 3, "Dessau", 0},
        {"temporary store set again", [](auto& s) { s.setSelectedTemporaryStore(store(5, "Fulda")); }, 3, "Dessau", 5},
        {"main store set over it", [](auto& s) { s.setSelectedMainStore(store(6, "Gera")); }, 6, "Gera", 0},
        {"stored bytes damaged", [&](auto&) { home.defaults().setObject(mainKey, QByteArray("\x00\x01", 2)); }, 0, {}, 0},
        {"main store set after damage", [](auto& s) { s.setSelectedMainStore(store(6, "Gera")); }, 6, "Gera", 0},
        {"main store removed", [](auto& s) { s.setSelectedMainStore(nullptr); }, 0, {}, 0},
    };
    MZRArchivedUserSettings settings;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(settings);
        // The second reading would expose a kept store shared with the first reader: it would show
        // the changed city or the id 99 in place of the stored values.
        for (int reading = 0; reading < 2; ++reading) {
            const auto main = settings.selectedMainStore();
            ASSERT_EQ(bool(main), c.mainId != 0);
            if (main) {
                EXPECT_EQ(main->storeId().toLongLong(), c.mainId);
                EXPECT_EQ(main->city(), c.mainCity);
                // The reader's copy: changing it changes no later reading.
                main->setValueForKey("city", QStringLiteral("Changed by the reader"));
            }
            const auto temporary = settings.selectedTemporaryStore();
            ASSERT_EQ(bool(temporary), c.temporaryId != 0);
            if (temporary) {
                EXPECT_EQ(temporary->storeId().toLongLong(), c.temporaryId);
                temporary->setStoreId(99);
            }
        }
    }
}

// The first reading builds a profile from the three single keys, stores it as one archive and
// removes the old keys.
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

    // After the relaunch the new archive alone is left, so this reading cannot come from the old
    // keys.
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
    // A user id without a login name gives no profile, and it stays stored since no profile has
    // taken it over.
    EXPECT_TRUE(home.defaults().containsPersistentKey("UserID"));
}

TEST(ArchivedUserSettings, DamagedArchivesReadAsAbsent)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("MZRUserDefaultsUserProfileKey", QByteArray("bplist00 damaged"));
    // The length is given because the first byte is zero; without it the array would be empty and
    // damaged bytes would not be tested.
    home.defaults().setObject("MZRUserDefaultsSelectedStoreKey", QByteArray("\x00\x01", 2));
    MZRArchivedUserSettings settings;
    EXPECT_FALSE(settings.userProfile());
    EXPECT_FALSE(settings.selectedMainStore());
    // A profile archive where a store is expected is refused as well.
    MZRUserProfile profile;
    // This archive is intact but holds another class, so the class check on reading has to refuse
    // it.
    home.defaults().setObject("MZRUserDefaultsSelectedStoreKey", platform::KeyedArchiver::archivedDataWithRootObject(profile));
    EXPECT_FALSE(settings.selectedMainStore());
}

// The same article means the same id: 42 and 42.0 count as one, though one is made from an integer
// and the other from a floating point number. The first entry wins, with its title Erster and its
// place before article 7.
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

    // An empty list removes the key instead of storing an empty archive.
    settings.setScanResults({});
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRUserDefaultsScanResultsKey"));
    EXPECT_TRUE(settings.scanResults().empty());
}
