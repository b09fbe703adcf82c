/*
 * Checks which fixed cell sizes a layout key selects on the phone and on the tablet, and that
 * unknown keys fall back to the book layout. A lookup depends on the device idiom at the moment of
 * the call, so the tests open an idiom scope before they ask for an info. The shop tests put one
 * step in front: a shop type is turned into a key by the settings of the loaded bootstrap, and
 * that key then goes through the same lookup. Until the bootstrap has loaded, the book layout is
 * the answer.
 */
#include "MZRArticleCollectionViewLayoutInfo.h"

#include "LocalBackend.h"
#include "TestSupport.h"

#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRTestDebugSettings.h"

#include "foundation/Device.h"
#include "net/NetworkAccess.h"

#include <gtest/gtest.h>

using platform::Device;
using Info = MZRArticleCollectionViewLayoutInfo;

namespace {

using testsupport::IdiomScope;

const char* idiomName(Device::Idiom idiom) { return idiom == Device::Idiom::Pad ? "tablet" : "phone"; }

} // namespace

TEST(ArticleLayoutInfo, SizesPerLayoutAndDevice)
{
    struct Case {
        QString key;
        Device::Idiom idiom;
        QSizeF detailPage, gridContent, defaultGrid, listCover, defaultList;
        bool outlines;
    };
    // Grid content is as wide as the detail image but taller: by 18 points for books and audio on
    // the phone, by 28 for games there, and by 20 in the tablet rows. The default list cell
    // depends on the device alone, and of the list covers only that of books grows on the tablet,
    // from 65 x 100 to 75 x 115.
    const Case cases[] = {
        {MZRLayoutKeyBooks, Device::Idiom::Phone, {90, 140}, {90, 158}, {100, 165}, {65, 100}, {320, 150}, false},
        {MZRLayoutKeyBooks, Device::Idiom::Pad, {140, 220}, {140, 240}, {160, 265}, {75, 115}, {384, 168}, false},
        {MZRLayoutKeyAudio, Device::Idiom::Phone, {90, 90}, {90, 108}, {100, 120}, {65, 65}, {320, 150}, false},
        // The list cover stays square and as small as on the phone.
        {MZRLayoutKeyAudio, Device::Idiom::Pad, {140, 140}, {140, 160}, {160, 185}, {65, 65}, {384, 168}, false},
        {MZRLayoutKeyGames, Device::Idiom::Phone, {90, 110}, {90, 138}, {100, 155}, {65, 88}, {320, 150}, true},
        {MZRLayoutKeyGames, Device::Idiom::Pad, {140, 190}, {140, 210}, {160, 255}, {65, 88}, {384, 168}, true},
    };
    for (const Case& c : cases) {
        IdiomScope idiom(c.idiom);
        const auto info = Info::layoutInfoForLayoutKey(c.key);
        ASSERT_TRUE(info) << c.key.toStdString();
        const std::string name = c.key.toStdString() + " on the " + idiomName(c.idiom);
        EXPECT_EQ(info->detailPageImageSize(), c.detailPage) << name;
        EXPECT_EQ(info->gridCellContentSize(), c.gridContent) << name;
        EXPECT_EQ(info->defaultGridCellSize(), c.defaultGrid) << name;
        EXPECT_EQ(info->listCellCoverImageSize(), c.listCover) << name;
        EXPECT_EQ(info->defaultListCellSize(), c.defaultList) << name;
        EXPECT_EQ(info->hasCollectionViewCellOutlines(), c.outlines) << name;
        EXPECT_EQ(info->collectionViewInsets(), QMarginsF()) << name;
    }
}

TEST(ArticleLayoutInfo, MoviesAndEveryUnknownKeyTakeTheBookLayout)
{
    // Without a key a grid would get cells 0 points high and show nothing.
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        // Copied by value and fetched again for each idiom, so that the fallbacks below are
        // compared by their sizes with the book layout of the same device.
        const Info book = *Info::layoutInfoForLayoutKey(MZRLayoutKeyBooks);
        // Keys match exactly: the upper-case games key and the audio key with a trailing space
        // both count as unknown. Null and empty strings are separate QString states, so both are
        // tried.
        for (const QString& key : {MZRLayoutKeyMovies, QString(), QString(""), QStringLiteral("grid"),
                                   QStringLiteral("LAYOUT_GAMES"), QStringLiteral("layout_audio ")}) {
            const auto info = Info::layoutInfoForLayoutKey(key);
            EXPECT_EQ(*info, book) << "\"" << key.toStdString() << "\" on the " << idiomName(idiom);
            EXPECT_GT(info->defaultGridCellSize().height(), 0);
        }
    }
}

TEST(ArticleLayoutInfo, OneSharedInfoPerLayoutAndDevice)
{
    IdiomScope phone(Device::Idiom::Phone);
    const auto games = Info::layoutInfoForLayoutKey(MZRLayoutKeyGames);
    EXPECT_EQ(Info::layoutInfoForLayoutKey(QStringLiteral("layout_games")), games);
    EXPECT_NE(Info::layoutInfoForLayoutKey(MZRLayoutKeyAudio), games);
    {
        IdiomScope pad(Device::Idiom::Pad);
        const auto tabletGames = Info::layoutInfoForLayoutKey(MZRLayoutKeyGames);
        EXPECT_NE(tabletGames, games) << "a device class of its own";
        EXPECT_EQ(tabletGames->defaultGridCellSize(), QSizeF(160, 255));
        EXPECT_EQ(Info::layoutInfoForLayoutKey(MZRLayoutKeyGames), tabletGames);
    }
    // The phone lookup returns the very object from before, so the tablet lookup in between has
    // not replaced it.
    EXPECT_EQ(Info::layoutInfoForLayoutKey(MZRLayoutKeyGames), games) << "back on the phone";

    // A changed copy leaves the shared one alone.
    Info copy = *games;
    copy.setDefaultGridCellSize(QSizeF(1, 1));
    EXPECT_EQ(Info::layoutInfoForLayoutKey(MZRLayoutKeyGames)->defaultGridCellSize(), QSizeF(100, 155));
}

// The shop types' layouts as the local backend's bootstrap settings map them.
class ArticleLayoutInfoOfShops : public ::testing::Test {
protected:
    // Swapping in null hands back the debug settings in force, which are kept for TearDown. The
    // backend member is constructed before SetUp runs, so its port can be read here. The bootstrap
    // is reset so that the test starts with none loaded.
    void SetUp() override
    {
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
        MZRBootstrap::resetBootstrap();
    }
    void TearDown() override
    {
        MZRBootstrap::resetBootstrap();
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }
    // The completion sets the flag whatever its error says, so a finished load is not yet a
    // success. The result therefore also asks for an application bootstrap to be present.
    bool loadBootstrap()
    {
        bool loaded = false;
        MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
        return testsupport::runUntil([&loaded] { return loaded; }) && MZRBootstrap::applicationBootstrap();
    }

    // Declared before the backend, the home exists before it starts and outlasts it, as members
    // are destroyed in reverse order, after TearDown.
    testsupport::TemporaryHome home;
    testsupport::LocalBackend backend;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
};

TEST_F(ArticleLayoutInfoOfShops, TheBootstrapMappingNamesTheLayoutOfEachShop)
{
    IdiomScope phone(Device::Idiom::Phone);
    const auto book = Info::layoutInfoForLayoutKey(MZRLayoutKeyBooks);
    EXPECT_EQ(Info::categorylayoutforShopType(MZRShopTypeGames), book) << "before the bootstrap has loaded";

    ASSERT_TRUE(loadBootstrap());
    const auto settings = MZRBootstrap::applicationBootstrap()->applicationSettings();
    ASSERT_TRUE(settings);
    struct Case {
        MZRShopType shopType;
        QString key; // empty: no layout mapped
    };
    const Case cases[] = {
        {MZRShopTypeBooks, MZRLayoutKeyBooks},
        {MZRShopTypeAudioBooks, MZRLayoutKeyAudio},
        {MZRShopTypeGames, MZRLayoutKeyGames},
        {MZRShopTypeMovies, MZRLayoutKeyMovies},
        {MZRShopTypeSoftware, QString()},
        {MZRShopTypeNone, QString()},
    };
    for (const Case& c : cases) {
        const QString shop = NSStringFromMZRShopType(c.shopType);
        EXPECT_EQ(settings->layoutKeyForShopIdentifier(shop), c.key) << "shop " << shop.toStdString();
        // An unmapped shop yields an empty key and so the book layout. Movies do have a key, but
        // it leads to the same sizes.
        EXPECT_EQ(Info::categorylayoutforShopType(c.shopType), Info::layoutInfoForLayoutKey(c.key))
            << "shop " << shop.toStdString();
    }
    EXPECT_EQ(Info::categorylayoutforShopType(MZRShopTypeSoftware), book) << "the unmapped shop";
    EXPECT_EQ(Info::categorylayoutforShopType(MZRShopTypeGames)->defaultGridCellSize(), QSizeF(100, 155));
    EXPECT_EQ(Info::categorylayoutforShopType(MZRShopTypeAudioBooks)->defaultGridCellSize(), QSizeF(100, 120));

    // The category lookup is a template that needs no more than a shopType() method, so a local
    // struct will do. A bare nullptr gives it no type to deduce, hence the explicit argument
    // below.
    struct Category {
        MZRShopType type;
        MZRShopType shopType() const { return type; }
    };
    const Category games{MZRShopTypeGames};
    EXPECT_EQ(Info::categorylayoutforCategory(&games), Info::layoutInfoForLayoutKey(MZRLayoutKeyGames));
    EXPECT_EQ(Info::categorylayoutforCategory<Category>(nullptr), book) << "no category is shop type 0";
}
