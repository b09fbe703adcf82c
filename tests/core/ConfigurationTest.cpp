/*
 * Checks where MZRConfiguration takes each answer from: its own map, the loaded bootstrap
 * document, the debug settings or the device idiom, and what it gives when that source has
 * nothing. The fixture holds one constant configuration, and the tests change the things around
 * it, namely the bootstrap provider, the debug settings and the idiom. These are shared by the
 * whole process, so the fixture resets them after each test. The last test reads the bundled file
 * instead of the map.
 */
#include "TestSupport.h"

#include "MZRConfiguration.h"
#include "MZRTestDebugSettings.h"

#include "foundation/Device.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// The fields are public so that a test can change the answers while the object is already
// installed. An unknown service key gives an empty QUrl, the default of QHash::value.
class FakeBootstrap : public MZRBootstrapLookup {
public:
    QStringList sortOptions;
    QHash<QString, QUrl> services;
    QStringList sortOptionParameterValues() const override { return sortOptions; }
    QUrl URLForService(const QString& key) const override { return services.value(key); }
};

class ConfigurationTest : public ::testing::Test {
protected:
    // Clearing the instance makes the next sharedInstance() call build a new one, so no custom URL
    // or port set by an earlier test carries over.
    void SetUp() override { previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr); }
    void TearDown() override
    {
        // The installed function still points at a FakeBootstrap from the test body, which has
        // been destroyed by now, so the provider must go before anything asks for it.
        MZRConfiguration::setBootstrapProvider(nullptr);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::Device::setIdiom(platform::Device::Idiom::Phone);
    }
    // Keeps just the pointer, without taking ownership. The caller's object must outlive every
    // configuration call made in the test, and later changes to it are seen at once.
    void loadBootstrap(const FakeBootstrap* bootstrap)
    {
        MZRConfiguration::setBootstrapProvider([bootstrap] { return bootstrap; });
    }

    // Declared first, so it is in place before the other members are built and is removed after
    // them.
    testsupport::TemporaryHome home;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    // DefaultTabOrder_iPad and useFallbackBootstrap are left out on purpose of the tests that
    // check absent keys; adding them here would change what those tests show.
    const MZRConfiguration config{QVariantMap{
        {"BootstrapURLPath_Live", "https://live.example/boot"},
        {"BootstrapURLPath_Integration", "https://int.example/boot"},
        {"BootstrapURLPath_Static", "https://static.example/boot"},
        {"BootstrapURLPath_StaticLive", "https://staticlive.example/boot"},
        {"BootstrapURLPath_Local", "http://127.0.0.1:8642/rest/bootstrap"},
        {"SortOptions", QVariantList{"Preis_asc", "Titel_asc"}},
        {"DefaultTabOrder", QVariantList{"MZRSearchViewController"}},
        {"SortimentArticleBatchSize", 20},
        {"DefaultTimeout", 12.5},
        {"VUVITemplateURLs", QVariantMap{{"MZRShoppingCartViewController", "bootstrap://restShoppingCartServiceURL"},
                                         {"MZRHelpViewController", "https://shop.example/help"}}},
    }};
};

} // namespace

TEST_F(ConfigurationTest, BootstrapURLPerEnvironment)
{
    MZRTestDebugSettings::sharedInstance().setCustomBootstrapURLString("https://custom.example/boot");
    // Numbers 0 to 3 and 5 read the map, 4 reads the custom address from the debug settings, and 6
    // stands for a number without a backend, which gives an empty URL and not the live one.
    const QList<std::pair<unsigned, QString>> cases{
        {0, "https://live.example/boot"},          {1, "https://int.example/boot"},
        {2, "https://static.example/boot"},        {3, "https://staticlive.example/boot"},
        {4, "https://custom.example/boot"},        {5, "http://127.0.0.1:8642/rest/bootstrap"},
        {6, ""},
    };
    for (const auto& [environment, expected] : cases)
        EXPECT_EQ(config.bootstrapURLForEnvironment(environment).toString(), expected) << environment;

    // A port in the debug settings replaces just the port of the local address: 8642 becomes
    // 40123, while host and path stay.
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(40123);
    EXPECT_EQ(config.bootstrapURLForEnvironment(5).toString(), "http://127.0.0.1:40123/rest/bootstrap");
    // With the custom address emptied, environment 4 has no URL; it doesn't fall back to another
    // backend.
    MZRTestDebugSettings::sharedInstance().setCustomBootstrapURLString({});
    EXPECT_TRUE(config.bootstrapURLForEnvironment(4).isEmpty());
}

// The stored choice of a developer build; a value no build names is the live backend.
TEST_F(ConfigurationTest, TheStoredBackendEnvironmentIsOneThatExists)
{
    // 6 is the first number past the known ones. -3 matters because a plain cast to unsigned would
    // turn it into a huge value, so the range has to be checked for it as well.
    const struct {
        qint64 stored;
        unsigned read;
    } cases[] = {{1, 1}, {5, 5}, {6, 0}, {99, 0}, {-3, 0}};
    for (const auto& c : cases) {
        home.defaults().setInteger(QStringLiteral("kMZRBackendEnvironmentPreverencesKey"), c.stored);
        // The instance is dropped after the value is stored, so that the next one reads the store
        // afresh instead of answering from an earlier state.
        MZRTestDebugSettings::setSharedInstance(nullptr);
        EXPECT_EQ(MZRTestDebugSettings::sharedInstance().backendEnvironment(), c.read) << c.stored;
    }
}

TEST_F(ConfigurationTest, SortOptionsComeFromTheLoadedBootstrapUnlessItHasNone)
{
    EXPECT_EQ(config.sortOptions(), (QStringList{"Preis_asc", "Titel_asc"}));
    FakeBootstrap bootstrap;
    bootstrap.sortOptions = {"BestesErgebnis_desc", "Verkaufsrang_asc"};
    loadBootstrap(&bootstrap);
    EXPECT_EQ(config.sortOptions(), bootstrap.sortOptions);
    // The same bootstrap stays installed, now with an empty list. An empty list counts as none, so
    // the map's options return.
    bootstrap.sortOptions.clear();
    EXPECT_EQ(config.sortOptions(), (QStringList{"Preis_asc", "Titel_asc"}));
}

TEST_F(ConfigurationTest, BootstrapPageURLsResolveThroughTheDirectory)
{
    // The service key is the host part of the URL, and QUrl::host() would return it in lower case.
    // The lookup in FakeBootstrap is exact, so the key has to arrive with its capitals kept.
    const QUrl unresolved("bootstrap://restShoppingCartServiceURL");
    EXPECT_EQ(config.vuviTemplateURLForIdentifier("MZRShoppingCartViewController"), unresolved) << "no document loaded";

    FakeBootstrap bootstrap;
    loadBootstrap(&bootstrap);
    EXPECT_EQ(config.vuviTemplateURLForIdentifier("MZRShoppingCartViewController"), unresolved) << "service unknown";
    bootstrap.services.insert("restShoppingCartServiceURL", QUrl("https://shop.example/cart"));
    EXPECT_EQ(config.vuviTemplateURLForIdentifier("MZRShoppingCartViewController"), QUrl("https://shop.example/cart"));
    EXPECT_EQ(config.vuviTemplateURLForIdentifier("MZRHelpViewController"), QUrl("https://shop.example/help"));
    EXPECT_TRUE(config.vuviTemplateURLForIdentifier("MZRNoSuchViewController").isEmpty());
}

TEST_F(ConfigurationTest, TabletReadsOnlyItsOwnTabOrder)
{
    // The map has a phone order but none for the tablet. On Pad the answer must be an empty list
    // and not the phone's order.
    EXPECT_EQ(config.defaultTabOrder(), QStringList{"MZRSearchViewController"});
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    EXPECT_TRUE(config.defaultTabOrder().isEmpty());
}

TEST_F(ConfigurationTest, MissingFileAnswersNothing)
{
    const MZRConfiguration empty{QVariantMap()};
    EXPECT_TRUE(empty.bootstrapURLForEnvironment(0).isEmpty());
    EXPECT_EQ(empty.sortimentArticleBatchSize(), 0);
    EXPECT_EQ(empty.defaultTimeout(), 0.0);
    EXPECT_FALSE(empty.useFallbackBootstrap());
    EXPECT_FALSE(empty.objectForKeyPath("VUVITemplateURLs.MZRHelpViewController").isValid());
    EXPECT_EQ(config.sortimentArticleBatchSize(), 20);
    EXPECT_EQ(config.defaultTimeout(), 12.5);
    // These numbers don't fit an int, and converting such a double directly is undefined in C++.
    // The size has to be range-checked first and come out as 0, also when the number is stored as
    // text.
    for (const QVariant& damaged : {QVariant(1e300), QVariant(-1e300), QVariant(QStringLiteral("1e999"))})
        EXPECT_EQ(MZRConfiguration(QVariantMap{{"SortimentArticleBatchSize", damaged}}).sortimentArticleBatchSize(), 0)
            << damaged.toString().toStdString();
    EXPECT_EQ(config.objectForKeyPath("VUVITemplateURLs.MZRHelpViewController").toString(), "https://shop.example/help");
}

TEST_F(ConfigurationTest, BundledFileHasEveryKeyTheAppReads)
{
    // Without a map the constructor uses the bundled file.
    const MZRConfiguration bundled;
    // Just the presence of each key is checked, so a key with an empty value would still pass
    // here.
    for (const char* key : {"BootstrapURLPath_Live", "BootstrapURLPath_Integration", "BootstrapURLPath_Static",
                            "BootstrapURLPath_StaticLive", "BootstrapURLPath_Local", "useFallbackBootstrap", "Countries",
                            "SortimentArticleBatchSize", "DefaultTabOrder", "DefaultTabOrder_iPad", "SortOptions",
                            "VUVITemplateURLs", "DefaultTimeout", "MaxArticleHistoryItems",
                            "MaxReadingSampleHistoryItems", "SearchInputDelay", "OAuth2ClientID", "OAuth2ClientSecret", "TrustedServiceHosts",
                            "PageTrackingServerURL_DE", "PageTrackingServerURL_AT", "PageTrackingServerURL_CH",
                            "PageTrackingAccountId_DE", "PageTrackingAccountId_AT", "PageTrackingAccountId_CH",
                            "PageTrackingTestAccountId", "UsageEventURL"})
        EXPECT_TRUE(bundled.config().contains(key)) << key;
    // Stops at 3 because environment 4 takes its address from the debug settings. QUrl calls an
    // empty URL invalid, so a blank entry in the file fails too.
    for (unsigned environment = 0; environment <= 3; ++environment)
        EXPECT_TRUE(bundled.bootstrapURLForEnvironment(environment).isValid()) << environment;
}
