/*
 * Exercises the app's settings on top of the user defaults: registering the fallback values,
 * reading and writing through typed accessors, and the debug settings kept in a shared instance.
 * Each test creates a TemporaryHome first, and the settings objects then read and write its
 * defaults without being handed them. Fallbacks are looked up in the registration domain and saved
 * values in the persistent domain, so a test can tell which of the two a value went to.
 */
#include "TestSupport.h"

#include "MZRTestDebugSettings.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include <gtest/gtest.h>

TEST(UserSettings, RegistrationHasTheFixedPairsUnderTheConfigurationAndStoresTheVersion)
{
    testsupport::TemporaryHome home;
    // The first key is already among the 14 fixed pairs and replaces its value, the second is new,
    // so the total is 14 + 1 = 15 and not 16.
    MZRUserSettings::registerDefaultSettings(home.defaults(), {{"MZRUserDefaultsLayoutModeKey", 1}, {"SearchInputDelay", 0.7}});
    const QVariantMap registered = home.defaults().registrationDomain();
    EXPECT_EQ(registered.size(), 15) << "14 fixed pairs, one replaced, one added";
    MZRUserSettings settings;
    EXPECT_EQ(settings.layoutMode(), 1u) << "a configuration entry replaces the fixed value";
    EXPECT_EQ(settings.boksellerReviewsLayoutMode(), 1u);
    EXPECT_EQ(settings.searchInputDelay(), 0.7);
    EXPECT_TRUE(settings.transmitAnonymousUsageData());
    EXPECT_TRUE(settings.iPadSettingsSidepanelPinned());
    EXPECT_FALSE(settings.iPadSettingsSidepanelFilterOpen());
    EXPECT_EQ(settings.activeSortOptionIdentifierSearch(), "BestesErgebnis_desc");
    EXPECT_EQ(settings.activeSortOptionIdentifierCategory(), "Verkaufsrang_asc");
    EXPECT_EQ(settings.activeStoreLocatorSelection(), "MZRNextStoresActionKey");
    EXPECT_TRUE(home.defaults().stringForKey("UserAgent").endsWith(" " + MZRUtils::userAgent()));
    // The version is saved as a stored value and kept out of the registered fallbacks, so it
    // doesn't count towards the 15.
    EXPECT_FALSE(registered.contains("AppVersion"));
    EXPECT_EQ(home.defaults().persistentDomain().value("AppVersion").toString(), MZRUtils::appVersionString());
}

TEST(UserSettings, EmptyConfigurationLeavesLayoutModesZeroAndOne)
{
    testsupport::TemporaryHome home;
    MZRUserSettings::registerDefaultSettings(home.defaults(), {});
    EXPECT_EQ(home.defaults().registrationDomain().size(), 14);
    // The two layout modes have different fallbacks, 0 and 1. The 1 that layoutMode() returned in
    // the test above can therefore only come from the configuration.
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
    EXPECT_EQ(MZRUserSettings().boksellerReviewsLayoutMode(), 1u);
}

TEST(UserSettings, OldWishlistTabIsRewrittenOnceAndSaved)
{
    testsupport::TemporaryHome home;
    MZRUserSettings settings;
    // The old name stands at both ends of the list. Just the first one is replaced, the last one
    // stays.
    settings.setUserTabOrder({"MZRWishlistViewController", "MZRSearchViewController", "MZRWishlistViewController"});
    const QStringList expected{"MZRMyListsViewController", "MZRSearchViewController", "MZRWishlistViewController"};
    EXPECT_EQ(settings.userTabOrder(), expected);
    // The corrected list must also be what is stored, not merely what the getter hands out.
    EXPECT_EQ(home.defaults().stringArrayForKey("MZRUserDefaultsUserTabOrderKey"), expected);
}

TEST(UserSettings, NilSortOptionRemovesTheChoiceAndFallsBackToTheDefault)
{
    testsupport::TemporaryHome home;
    MZRUserSettings::registerDefaultSettings(home.defaults(), {});
    MZRUserSettings settings;
    settings.setActiveSortOptionIdentifierSearch("Preis_asc");
    EXPECT_EQ(settings.activeSortOptionIdentifierSearch(), "Preis_asc");
    settings.setActiveSortOptionIdentifierSearch(QString());
    EXPECT_EQ(settings.activeSortOptionIdentifierSearch(), "BestesErgebnis_desc");
}

TEST(UserSettings, ValuesAreStoredUnderTheirKeys)
{
    testsupport::TemporaryHome home;
    MZRUserSettings settings;
    settings.setIPadSettingsSidepanelFilterOpen(true);
    settings.setBoksellerReviewsLayoutMode(0);
    settings.setMorvinNextInfoDismissed(true);
    settings.setLastMorvinNextSearchTerm("Tolkien");
    // The raw keys are spelled out, odd spellings included. A round trip through setter and getter
    // would still pass if a key were renamed, while values saved under the old key would be lost.
    const QVariantMap stored = home.defaults().persistentDomain();
    EXPECT_TRUE(stored.value("MZRUserDefaultsiPadlSettingsSidepaneFilterOpenKey").toBool());
    EXPECT_EQ(stored.value("MZRUserDefaultsBooksellerReviewsLayoutModeKey").toInt(), 0);
    EXPECT_TRUE(stored.value("MZRUserDefaultsMorvinNextDismissedKey").toBool());
    EXPECT_EQ(stored.value("MZRUserDefaultsLastMorvinNextSearchTermKey").toString(), "Tolkien");
}

TEST(DebugSettings, StoredValuesSurviveALaunchAndSwitchesDoNot)
{
    testsupport::TemporaryHome home;
    // Dropping the shared instance makes the next sharedInstance() call come up with a new one.
    // The previous instance is put back in the last line.
    auto previous = MZRTestDebugSettings::setSharedInstance(nullptr);
    EXPECT_EQ(MZRTestDebugSettings::sharedInstance().backendEnvironment(), 0u);
    EXPECT_TRUE(MZRTestDebugSettings::sharedInstance().customBootstrapURLString().isNull());

    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(2);
    MZRTestDebugSettings::sharedInstance().setCustomBootstrapURLString("https://custom.example");
    MZRTestDebugSettings::sharedInstance().setUseShortLivedTokens(true);
    MZRTestDebugSettings::sharedInstance().setPromptNUTSURLs(true);
    EXPECT_EQ(home.defaults().persistentDomain().value("kMZRBackendEnvironmentPreverencesKey").toInt(), 2);

    home.relaunch();
    // The old instance has to go as well, or its values in memory would answer in place of the
    // stored ones.
    MZRTestDebugSettings::setSharedInstance(nullptr);
    MZRTestDebugSettings& relaunched = MZRTestDebugSettings::sharedInstance();
    EXPECT_EQ(relaunched.backendEnvironment(), 2u);
    EXPECT_EQ(relaunched.customBootstrapURLString(), "https://custom.example");
    EXPECT_FALSE(relaunched.useShortLivedTokens());
    EXPECT_FALSE(relaunched.promptNUTSURLs());

    // Live (0) set first thing at a launch, before anything read the stored environment.
    home.relaunch();
    MZRTestDebugSettings::setSharedInstance(nullptr);
    // The stored value is still 2 here. A setter that compared the new 0 with a field not loaded
    // yet, and so also 0, would see no change and leave the 2 in place.
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(0);
    EXPECT_EQ(MZRTestDebugSettings::sharedInstance().backendEnvironment(), 0u);
    EXPECT_EQ(home.defaults().persistentDomain().value("kMZRBackendEnvironmentPreverencesKey").toInt(), 0);
    MZRTestDebugSettings::setSharedInstance(previous);
}
