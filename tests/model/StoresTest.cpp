/*
 * Maps store and region records from JSON fixtures to model objects and checks the results field
 * by field. One mapped store also goes through the keyed archive, which links the JSON mapping to
 * the stored form. The selection test keeps a main and a temporary store in the settings of a
 * temporary home and moves its clock to switch between them.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRStoreInfo.h"
#include "MZRStoreRegionInfo.h"

#include <gtest/gtest.h>

TEST(StoreMapping, StoreRecords)
{
    const auto stores = MZRStoreInfo::mzr_arrayOfObjectsWithJSONArray(
        modeltest::fixtureObject("stores-search.json").value("inhalte").toArray());
    // An assertion that ends the test is needed here, because the lines below index up to
    // stores[2].
    ASSERT_EQ(stores.size(), 3u);
    const auto& simple = *stores[0];
    EXPECT_EQ(simple.storeId().toLongLong(), 123);
    EXPECT_EQ(simple.name(), "Buchhandlung am Markt");
    EXPECT_EQ(simple.postalCode(), "12345") << "a numeric postal code becomes text";
    EXPECT_EQ(simple.city(), "Musterstadt");
    // Fields without a value in the record must stay null; centerNameOrAddress depends on it, as
    // an empty name addition would select the other form.
    for (const char* key : {"nameAddition", "address", "countryCode", "email", "phone", "fax", "openingHours"})
        EXPECT_TRUE(simple.valueForKey(key).isNull()) << key;
    // The address is null and the separator is still written, so the text ends in a comma and a
    // space.
    EXPECT_EQ(simple.centerNameOrAddress(), "Musterstadt, ");

    const auto& full = *stores[1];
    EXPECT_EQ(full.postalCode(), "48143");
    EXPECT_EQ(full.phone(), "0251 123456");
    EXPECT_EQ(full.fax(), "0251 123457");
    EXPECT_EQ(full.countryCode(), "DE");
    // This record has a name addition, so it follows the city after a space and the address is
    // left out.
    EXPECT_EQ(full.centerNameOrAddress(), QStringLiteral("M\u00fcnster im Einkaufszentrum Mitte"));
    EXPECT_EQ(stores[2]->centerNameOrAddress(), QStringLiteral("Z\u00fcrich, Seestrasse 5"));
}

TEST(StoreMapping, MappedStoreSurvivesTheArchiveWithoutFax)
{
    const auto store = MZRStoreInfo::mzr_arrayOfObjectsWithJSONArray(
        modeltest::fixtureObject("stores-search.json").value("inhalte").toArray())[2];
    const auto copy = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(
        platform::KeyedArchiver::archivedDataWithRootObject(*store));
    ASSERT_TRUE(copy);
    for (const QString& key : MZRStoreInfo::serializationKeys().mid(1))
        EXPECT_EQ(copy->valueForKey(key), store->valueForKey(key)) << key.toStdString();
    // Checked separately because a null and an empty QString compare equal in the loop.
    EXPECT_TRUE(copy->fax().isNull());
    EXPECT_TRUE(copy->isSameStore(*store));
}

TEST(StoreMapping, SelectedStoreIsTheTemporaryOneWhileValid)
{
    testsupport::TemporaryHome home(true);
    const auto stores = MZRStoreInfo::mzr_arrayOfObjectsWithJSONArray(
        modeltest::fixtureObject("stores-search.json").value("inhalte").toArray());
    // Before any store is set the result is null, so callers have to test it.
    EXPECT_FALSE(MZRStoreInfo::selectedStore());
    MZRStoreInfo::setMainStore(stores[0]);
    // The temporary store takes precedence over the main store without replacing it: 4711 is
    // selected now, and 123 is still stored underneath.
    MZRArchivedUserSettings().setSelectedTemporaryStore(stores[1]);
    EXPECT_EQ(MZRStoreInfo::selectedStore()->storeId().toLongLong(), 4711);
    // Moving the clock on by 3600 ends the temporary selection, and the main store 123 answers
    // again without another call to set it.
    home.clock().advance(3600);
    EXPECT_EQ(MZRStoreInfo::selectedStore()->storeId().toLongLong(), 123);
    EXPECT_EQ(MZRStoreInfo::mainStore()->storeId().toLongLong(), 123);
}

TEST(StoreRegionMapping, RegionRecords)
{
    const QJsonArray records = modeltest::fixtureObject("stores-regions.json").value("inhalte").toArray();
    const auto regions = MZRStoreRegionInfo::mzr_arrayOfObjectsWithJSONArray(records);
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[0]->regionId().toInt(), 5);
    EXPECT_EQ(regions[0]->countryIdentifier(), "DE");
    EXPECT_EQ(regions[0]->name(), "Nordrhein-Westfalen");
    EXPECT_EQ(regions[0]->numberOfStores().toInt(), 3);

    // toObject gives a separate object, so the change below leaves the fixture records as they
    // are.
    QJsonObject misnamed = records[0].toObject();
    // take removes the value from "regioId" and returns it, so the same value now stands under
    // "regionId" alone.
    misnamed.insert("regionId", misnamed.take("regioId"));
    const auto region = MZRStoreRegionInfo::mzr_objectWithJSONDictionary(misnamed);
    EXPECT_FALSE(region->regionId().isValid()) << "only \"regioId\" names the region";
    // A missing id does not stop the mapping; the other fields are still filled.
    EXPECT_EQ(region->name(), "Nordrhein-Westfalen");
}
